/*
 * Dialog that collects a grid kind and one cell size per zoom level for a new terrain set.
 * CellSizes is the model: the level list, the size edit and the preview are all redrawn from it,
 * and CurrentLevel picks the entry that the edit and the preview show. Updating stops the size
 * edit's change handler while ResetLevels rebuilds everything. OK calls ReleaseAllSymbolSets,
 * clears both set file names and asks CreateNewTerrainSet to build the set. The dialog ends with 1
 * when creation succeeds and with 2 otherwise.
 */
#include "symedit/forms/TCreateNewSet.h"

#include "core/Map_file.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "controls/TSymImageBox.h"
#include "symedit/forms/TUpDownBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Row text of the level list, numbered from one: level 0 with size 100 gives "Zoom Level 1 Cell
// Size: 100".
QString LevelRow(int level, int size)
{
    return QStringLiteral("Zoom Level ") + QString::number(level + 1) + QStringLiteral(" Cell Size: ") + QString::number(size);
}

}  // namespace

TCreateNewSet::TCreateNewSet(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CreateNewSet"));
    setWindowTitle(QStringLiteral("Create New Symbol Set"));
    // A tool window whose title bar offers only the system menu and the close box.
    setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(430, 300);

    StyleBox = new QGroupBox(QStringLiteral("Map Style"), this);
    StyleBox->setObjectName(QStringLiteral("StyleBox"));
    StyleBox->setGeometry(8, 8, 200, 96);
    GrdBtn = new QRadioButton(QStringLiteral("Grid"), StyleBox);
    GrdBtn->setObjectName(QStringLiteral("GrdBtn"));
    GrdBtn->setGeometry(10, 20, 180, 22);
    RadioButton1 = new QRadioButton(QStringLiteral("Vertical Hex"), StyleBox);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(10, 44, 180, 22);
    // Vertical Hex starts checked to match GridHexColumns, which ResetLevels sets and which
    // RadioButton1Click picks.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Horizontal Hex"), StyleBox);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(10, 68, 180, 22);

    LevelBox = new QListWidget(this);
    LevelBox->setObjectName(QStringLiteral("LevelBox"));
    LevelBox->setGeometry(8, 112, 200, 140);

    GroupBox3 = new QGroupBox(QStringLiteral("Hex Size"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(216, 8, 206, 70);
    Label2 = new QLabel(QStringLiteral("Zoom Level 1"), GroupBox3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(10, 20, 120, 20);
    // The "5" is only the starting text; FormActivate's ShowLevel replaces it with the size of
    // level 0.
    Z1EB = new QLineEdit(QStringLiteral("5"), GroupBox3);
    Z1EB->setObjectName(QStringLiteral("Z1EB"));
    Z1EB->setMaxLength(3);
    Z1EB->setGeometry(10, 42, 50, 22);
    // Z1EBChange reads the size back from UpDown1->Position(), not from the edit's text.
    UpDown1 = new TUpDownBox(Z1EB, 5, 320, 1, false, GroupBox3);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(62, 42, 18, 22);

    GroupBox4 = new QGroupBox(QStringLiteral("Actual Hex Size"), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(216, 82, 160, 170);
    VwZm1 = new QWidget(GroupBox4);
    VwZm1->setObjectName(QStringLiteral("VwZm1"));
    VwZm1->setGeometry(10, 22, 140, 140);
    // Image1 sits inside VwZm1, and DrawPreview moves it so that each size is centred.
    Image1 = new TSymImageBox(VwZm1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 10, 120, 120);

    btnAdd = new QPushButton(QStringLiteral("Add Zoom Level"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setGeometry(8, 260, 120, 28);
    btnDel = new QPushButton(QStringLiteral("Remove Zoom Level"), this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->setGeometry(132, 260, 130, 28);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(270, 260, 72, 28);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(348, 260, 74, 28);

    // The style buttons only change GridKind and redraw. Size edits write back into CellSizes, and
    // list clicks change which level is shown.
    connect(GrdBtn, &QRadioButton::clicked, this, [this] { GrdBtnClick(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(LevelBox, &QListWidget::itemClicked, this, [this] { LevelBoxClick(); });
    connect(Z1EB, &QLineEdit::textChanged, this, [this] { Z1EBChange(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Made for one use: the window starts from its defaults once (a later activation keeps what
    // the designer entered).
    FormActivate();
}

void TCreateNewSet::FormActivate()
{
    // The reset runs under Updating. ShowLevel then runs outside it, so setting Z1EB's text fires
    // Z1EBChange, which stores UpDown1's position into CellSizes[0].
    ResetLevels();
    LevelBox->setCurrentRow(0);
    ShowLevel(0);
}

void TCreateNewSet::ResetLevels()
{
    // While this is set, text changes made during the refill do not reach CellSizes.
    Updating = true;
    GridKind = GridHexColumns;
    CurrentLevel = 0;
    // A new set always starts with a single level of size 100.
    CellSizes = {100};
    FillLevelList();
    DrawPreview(0);
    Updating = false;
}

void TCreateNewSet::FillLevelList()
{
    // The list is rebuilt from CellSizes, so row i always shows level i.
    LevelBox->clear();
    for (int i = 0; i < static_cast<int>(CellSizes.size()); ++i) LevelBox->addItem(LevelRow(i, CellSizes[i]));
}

void TCreateNewSet::ShowLevel(int level)
{
    // An index outside the list, such as -1, leaves the label, edit and preview as they were.
    if (level < 0 || level >= static_cast<int>(CellSizes.size())) return;
    Label2->setText(QStringLiteral("Zoom Level: ") + QString::number(level + 1));
    // Setting the text fires Z1EBChange. Unless Updating is set, that handler stores the value and
    // redraws the preview.
    Z1EB->setText(QString::number(CellSizes[level]));
    DrawPreview(level);
}

void TCreateNewSet::DrawPreview(int level)
{
    if (level < 0 || level >= static_cast<int>(CellSizes.size())) return;
    const int s = CellSizes[level];
    // The picture is replaced by a new s by s, 24-bit bitmap, so its size follows the level's cell
    // size.
    TBitmap* pic = Image1->Picture();
    *pic = TBitmap(s, s, pf24bit);
    TCanvas* c = pic->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = TColor(0x008080)   /* olive */;
    c->FillRect(Rect(0, 0, s, s));
    // Square grids get only the filled square; both hex kinds also get the cell outline.
    if (IsHexGridKind(GridKind)) {
        // BuildCellOutline fills the shared CellOutlineSegments from the size and the kind, and
        // DrawCellOutlineSegments then draws those segments.
        BuildCellOutline(s, GridKind);
        c->Pen.Color = clBlack;
        c->Brush.Color = clBlack;
        DrawCellOutlineSegments(c, SymEditCurrentColor);
    }
    // Centres the picture in the 140-pixel VwZm1: a size of 100 lands at (20,20) and a size of 120
    // at (10,10).
    Image1->move((VwZm1->width() - s) / 2, (VwZm1->height() - s) / 2);
    Image1->update();
}

void TCreateNewSet::GrdBtnClick()
{
    // A style change keeps every cell size and only redraws the shown level.
    GridKind = GridSquares;
    DrawPreview(CurrentLevel);
}

void TCreateNewSet::RadioButton1Click()
{
    GridKind = GridHexColumns;
    DrawPreview(CurrentLevel);
}

void TCreateNewSet::RadioButton2Click()
{
    GridKind = GridHexRows;
    DrawPreview(CurrentLevel);
}

void TCreateNewSet::LevelBoxClick()
{
    // A click outside the rows gives -1, and the guard below then ignores it.
    const int row = LevelBox->currentRow();
    if (row < 0 || row >= static_cast<int>(CellSizes.size())) return;
    CurrentLevel = row;
    ShowLevel(row);
}

void TCreateNewSet::Z1EBChange()
{
    // Skips changes made by ResetLevels, and also changes made while there is no level to write
    // to.
    if (Updating || CellSizes.empty()) return;
    if (CurrentLevel < 0 || CurrentLevel >= static_cast<int>(CellSizes.size())) return;
    // The size comes from the up-down box's position, not from parsing the edit's text.
    CellSizes[CurrentLevel] = UpDown1->Position();
    DrawPreview(CurrentLevel);
    // Only this row's text is updated, so the list keeps its selection.
    if (QListWidgetItem* it = LevelBox->item(CurrentLevel)) it->setText(LevelRow(CurrentLevel, CellSizes[CurrentLevel]));
}

void TCreateNewSet::btnAddClick()
{
    // Each added level is 15 larger than the last one, capped at 120: 100 gives 115, 115 gives
    // 120, and 120 stays 120. back() needs a non-empty list, and btnDelClick never removes the
    // last level.
    const int size = std::min(CellSizes.back() + 15, 120);
    CellSizes.push_back(size);
    CurrentLevel = static_cast<int>(CellSizes.size()) - 1;
    LevelBox->addItem(LevelRow(CurrentLevel, size));
    // Setting the current row does not emit itemClicked, so the new level is shown explicitly
    // below.
    LevelBox->setCurrentRow(CurrentLevel);
    ShowLevel(CurrentLevel);
}

void TCreateNewSet::btnDelClick()
{
    const int row = LevelBox->currentRow();
    // The only remaining level cannot be removed, and a click with no row selected removes
    // nothing.
    if (CellSizes.size() <= 1 || row < 0 || row >= static_cast<int>(CellSizes.size())) return;
    CellSizes.erase(CellSizes.begin() + row);
    FillLevelList();
    // Whichever row was removed, the editor returns to level 0.
    CurrentLevel = 0;
    DrawPreview(0);
    LevelBox->setCurrentRow(0);
    ShowLevel(0);
}

void TCreateNewSet::OKBtnClick()
{
    // The result stays 2, the same as Cancel, unless CreateNewTerrainSet succeeds.
    int result = 2;
    if (!CellSizes.empty()) {
        // Every loaded set is released before the new one is built. SetsReleased tells the caller
        // this happened, even if creation then fails.
        ReleaseAllSymbolSets();
        SetsReleased = true;
        // Both file names are cleared so that neither still names a released set. The new set is
        // created with an empty name.
        TerrainSetFileName.clear();
        UnitSetFileName.clear();
        if (CreateNewTerrainSet(QString(), GridKind, CellSizes)) {
            result = 1;
        } else {
            // What could not be written is not kept as if it were a set.
            ReleaseAllSymbolSets();
            TerrainSetFileName.clear();
        }
    }
    done(result);
}

// Cancel leaves the loaded sets alone, which a failed OK does not.
void TCreateNewSet::CancelBtnClick() { done(2); }
