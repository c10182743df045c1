/*
 * Edits one width and height per zoom level for unit symbols, then either creates a new unit set
 * (mode 1) or appends a symbol to the current set (mode 0). The first show runs FormActivate,
 * which calls LoadDefaultSizes: it tries the set's last symbol, then the terrain set's cell sizes,
 * then one 80 x 80 level, and clamps every value to 1..320. The level list, the two number boxes
 * and the 120 x 120 preview all follow CurrentLevel. The Updating flag keeps the programmatic
 * filling of the boxes from writing back into the level sizes. OK and Cancel end the dialog with
 * the result codes that OKBtnClick and CancelBtnClick choose.
 */
#include "symedit/forms/TUnitSymSize.h"

#include "core/Map_file.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "controls/TSymImageBox.h"
#include "symedit/forms/TUpDownBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

// Every stored size is held in 1..320. The spin controls allow 0, but Clamped stores 0 as 1.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 320;
// Background of the preview, seen around the cell and the symbol rectangles.
constexpr TColor kPreviewBack = 10340816;   // red 208, green 201, blue 157
// Fill colour of the terrain cell rectangle in the preview.
constexpr TColor kTerrainGreen = 0x008000;

// Shows the level 1-based; for example, LevelRow(0, 40, 30) gives "Zoom Level 1 Width: 40  Height:
// 30".
QString LevelRow(int level, int w, int h)
{
    return QStringLiteral("Zoom Level ") + QString::number(level + 1) + QStringLiteral(" Width: ") + QString::number(w) +
           QStringLiteral("  Height: ") + QString::number(h);
}

// For example, 0 becomes 1, 400 becomes 320, and 45 stays 45.
int Clamped(int v) { return std::clamp(v, kMinSize, kMaxSize); }

}  // namespace

TUnitSymSize::TUnitSymSize(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("UnitSymSize"));
    setWindowTitle(QStringLiteral("Set Symbol Size"));
    setWindowFlags(Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(470, 300);

    LevelBox = new QListWidget(this);
    LevelBox->setObjectName(QStringLiteral("LevelBox"));
    LevelBox->setGeometry(8, 8, 268, 200);

    GroupBox3 = new QGroupBox(QStringLiteral("Unit Symbol Size"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(284, 8, 180, 100);
    Label2 = new QLabel(QStringLiteral("Zoom Level 1"), GroupBox3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(10, 20, 170, 18);
    // Builds one number box with a vertical spin control bound to it; three characters are enough
    // for 320. The spin's own text handler is connected inside TUpDownBox's constructor, before
    // this dialog's textChanged handlers.
    auto box = [this](const char* name, int y, QLineEdit*& edit, TUpDownBox*& spin, QLabel*& label, const char* caption,
                      const char* labelName) {
        edit = new QLineEdit(QStringLiteral("0"), GroupBox3);
        edit->setObjectName(QLatin1String(name));
        edit->setMaxLength(3);
        edit->setGeometry(10, y, 50, 22);
        spin = new TUpDownBox(edit, 0, kMaxSize, 1, false, GroupBox3);
        spin->setGeometry(62, y, 18, 22);
        label = new QLabel(QLatin1String(caption), GroupBox3);
        label->setObjectName(QLatin1String(labelName));
        label->setGeometry(86, y, 80, 22);
    };
    box("Z1EB", 42, Z1EB, UpDown1, Label1, "Width", "Label1");
    box("Z2EB", 68, Z2EB, UpDown2, Label3, "Height", "Label3");
    // The box helper names only the edits and labels, so the spin controls are named here.
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown2->setObjectName(QStringLiteral("UpDown2"));

    GroupBox4 = new QGroupBox(QStringLiteral("Actual Size"), this);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setGeometry(284, 112, 140, 150);
    Image1 = new TSymImageBox(GroupBox4);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 22, 120, 120);
    // The preview bitmap is given the box's 120 x 120 size, which DrawPreview also expects.
    Image1->Picture()->SetSize(120, 120);

    btnAdd = new QPushButton(QStringLiteral("Add Zoom Level"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setGeometry(8, 216, 124, 28);
    btnDel = new QPushButton(QStringLiteral("Remove Zoom Level"), this);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnDel->setGeometry(136, 216, 140, 28);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(304, 266, 72, 28);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(384, 266, 80, 28);

    connect(LevelBox, &QListWidget::itemClicked, this, [this] { LevelBoxClick(); });
    // Qt calls slots in the order they were connected, so the spin control has already taken the
    // typed number when Z1EBChange or Z2EBChange reads Position().
    connect(Z1EB, &QLineEdit::textChanged, this, [this] { Z1EBChange(); });
    connect(Z2EB, &QLineEdit::textChanged, this, [this] { Z2EBChange(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

// The defaults load only on the first show; later shows keep the sizes the user has edited.
void TUnitSymSize::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) FormActivate();
}

// An invalid set index is reset to 0 in the global itself. Adding and removing levels is possible
// only in mode 1; in mode 0 the level count comes from the set.
void TUnitSymSize::FormActivate()
{
    activated_ = true;
    if (CurUnitSet < 0 || CurUnitSet >= static_cast<int>(UnitSymbolSets.size())) CurUnitSet = 0;
    btnAdd->setVisible(Mode == 1);
    btnDel->setVisible(Mode == 1);
    LoadDefaultSizes();
    // The window opens on the last level: label, boxes, preview and row agree.
    LevelBox->setCurrentRow(CurrentLevel);
    ShowLevel(CurrentLevel);
}

// Widths and Heights change only on success, so after a failure the next source in
// LoadDefaultSizes starts from the old values.
bool TUnitSymSize::SizesFromUnitSet()
{
    if (UnitSymbolSets.empty() || CurUnitSet < 0 || CurUnitSet >= static_cast<int>(UnitSymbolSets.size())) return false;
    std::vector<std::int32_t> w, h;
    if (GetLastSymbolSizes(CurUnitSet, w, h) <= 0 || w.empty()) return false;
    Widths = w;
    Heights = h;
    return true;
}

// One level per terrain zoom level, from the cell size. Note the height-first argument order of
// GetZoomCellSize. A missing or non-positive size becomes 30.
bool TUnitSymSize::SizesFromTerrainSet()
{
    if (!SetOfKind(TerrainSetKind)) return false;
    const int levels = GetZoomLevelCount(TerrainSetKind);
    if (levels <= 0) return false;
    Widths.clear();
    Heights.clear();
    for (int z = 0; z < levels; ++z) {
        int h = -1, w = -1;
        GetZoomCellSize(z, h, w);
        Widths.push_back(w > 0 ? w : 30);
        Heights.push_back(h > 0 ? h : 30);
    }
    return true;
}

// Updating stays set for the whole load, so changes to the boxes during the load do not count as
// edits.
void TUnitSymSize::LoadDefaultSizes()
{
    Updating = true;
    if (!SizesFromUnitSet() && !SizesFromTerrainSet()) {
        Widths = {80};
        Heights = {80};
    }
    for (std::int32_t& v : Widths) v = Clamped(v);
    for (std::int32_t& v : Heights) v = Clamped(v);
    // A new symbol takes one size per level of its set: other defaults are cut, or padded with
    // the last level's size.
    if (Mode == 0 && CurUnitSet >= 0 && CurUnitSet < static_cast<int>(UnitSymbolSets.size())) {
        const int levels = GetZoomLevelCount(UnitSetKind, CurUnitSet);
        if (levels > 0) {
            Widths.resize(levels, Widths.back());
            Heights.resize(levels, Heights.back());
        }
    }
    FillLevelList();
    // The last level becomes current, and FormActivate then selects its row.
    CurrentLevel = static_cast<int>(Widths.size()) - 1;
    DrawPreview(CurrentLevel);
    Updating = false;
}

void TUnitSymSize::FillLevelList()
{
    LevelBox->clear();
    for (int i = 0; i < static_cast<int>(Widths.size()); ++i) LevelBox->addItem(LevelRow(i, Widths[i], Heights[i]));
}

// SetPosition rewrites the box text, which fires the change handlers. Updating is restored to its
// earlier value, not cleared, so a call made during LoadDefaultSizes stays suppressed.
void TUnitSymSize::ShowLevel(int level)
{
    if (level < 0 || level >= static_cast<int>(Widths.size())) return;
    const bool was = Updating;
    Updating = true;   // filling the boxes changes no level
    Label2->setText(QStringLiteral("Zoom Level: ") + QString::number(level + 1));
    UpDown1->SetPosition(Widths[level]);
    UpDown2->SetPosition(Heights[level]);
    Updating = was;
    DrawPreview(level);
}

// The cell and the symbol are both centred in the 120 x 120 picture. A negative cell size becomes
// 60 x 60. The symbol is drawn first only when it is larger than the cell in both width and
// height. For example, with a 50 x 50 cell and an 80 x 80 symbol, white fills 20..100 and green
// 35..85 is drawn over it. With a 40 x 60 symbol, the green cell comes first, then white at (40,
// 30)-(80, 90).
void TUnitSymSize::DrawPreview(int level)
{
    if (level < 0 || level >= static_cast<int>(Widths.size())) return;
    TBitmap* pic = Image1->Picture();
    if (pic->Width() != 120 || pic->Height() != 120) pic->SetSize(120, 120);
    TCanvas* c = pic->Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = kPreviewBack;
    c->FillRect(Rect(0, 0, 120, 120));
    int ch = -1, cw = -1;
    GetZoomCellSize(level, ch, cw);
    if (cw < 0 || ch < 0) cw = ch = 60;
    const int uw = Widths[level], uh = Heights[level];
    const TRect cell = Rect((120 - cw) / 2, (120 - ch) / 2, (120 - cw) / 2 + cw, (120 - ch) / 2 + ch);
    const TRect unit = Rect((120 - uw) / 2, (120 - uh) / 2, (120 - uw) / 2 + uw, (120 - uh) / 2 + uh);
    const bool unitFirst = uh > ch && uw > cw;
    c->Brush.Color = unitFirst ? clWhite : kTerrainGreen;
    c->FillRect(unitFirst ? unit : cell);
    c->Brush.Color = unitFirst ? kTerrainGreen : clWhite;
    c->FillRect(unitFirst ? cell : unit);
    Image1->update();
}

// A row outside the size list is ignored; otherwise the row becomes the current level.
void TUnitSymSize::LevelBoxClick()
{
    const int row = LevelBox->currentRow();
    if (row < 0 || row >= static_cast<int>(Widths.size())) return;
    CurrentLevel = row;
    ShowLevel(row);
}

// Ignored while the boxes are being filled. The spin's position is clamped before it is stored.
// Typed text the spin rejects leaves its position unchanged: typing "350" stores the previous
// width again, and "0" stores 1. The preview and the row text then follow the new width.
void TUnitSymSize::Z1EBChange()
{
    if (Updating || Widths.empty() || CurrentLevel < 0 || CurrentLevel >= static_cast<int>(Widths.size())) return;
    Widths[CurrentLevel] = Clamped(UpDown1->Position());
    DrawPreview(CurrentLevel);
    if (QListWidgetItem* it = LevelBox->item(CurrentLevel)) it->setText(LevelRow(CurrentLevel, Widths[CurrentLevel], Heights[CurrentLevel]));
}

// Same rules as for the width, applied to the current level's height.
void TUnitSymSize::Z2EBChange()
{
    if (Updating || Heights.empty() || CurrentLevel < 0 || CurrentLevel >= static_cast<int>(Heights.size())) return;
    Heights[CurrentLevel] = Clamped(UpDown2->Position());
    DrawPreview(CurrentLevel);
    if (QListWidgetItem* it = LevelBox->item(CurrentLevel)) it->setText(LevelRow(CurrentLevel, Widths[CurrentLevel], Heights[CurrentLevel]));
}

// Available only in mode 1. The new level is 15 pixels larger than the last one in each direction,
// at most 120; for example, 110 x 40 gives 120 x 55. The new level becomes current.
void TUnitSymSize::btnAddClick()
{
    if (Mode != 1 || Widths.empty()) return;
    Widths.push_back(std::min(Widths.back() + 15, 120));
    Heights.push_back(std::min(Heights.back() + 15, 120));
    FillLevelList();
    CurrentLevel = static_cast<int>(Widths.size()) - 1;
    LevelBox->setCurrentRow(CurrentLevel);
    ShowLevel(CurrentLevel);
}

// At least one level is always kept. After a removal, the first level becomes current whichever
// row was removed.
void TUnitSymSize::btnDelClick()
{
    const int row = LevelBox->currentRow();
    if (Mode != 1 || Widths.size() <= 1 || row < 0 || row >= static_cast<int>(Widths.size())) return;
    Widths.erase(Widths.begin() + row);
    Heights.erase(Heights.begin() + row);
    FillLevelList();
    CurrentLevel = 0;
    LevelBox->setCurrentRow(0);
    ShowLevel(0);
}

// An empty size list gives -1. In mode 1, every open set is released and both file names are
// cleared before the new set is created; SetsReleased records this for the caller. In mode 0, the
// symbol is added with heights before widths, and the result is the index plus 1, so index 0 gives
// 1 and a failure gives -1.
void TUnitSymSize::OKBtnClick()
{
    if (Widths.empty()) {
        done(-1);
        return;
    }
    if (Mode == 1) {
        ReleaseAllSymbolSets();
        SetsReleased = true;
        TerrainSetFileName.clear();
        UnitSetFileName.clear();
        if (CreateNewUnitSet(Widths, Heights)) {
            done(1);
            return;
        }
        // The writer has said why; a set that was not written is not kept.
        ReleaseAllSymbolSets();
        UnitSetFileName.clear();
        done(-1);
        return;
    }
    const int index = AddSymbol(UnitSetKind, QStringLiteral("New Sym"), Heights, Widths, true);
    done(index < 0 ? -1 : index + 1);
}

void TUnitSymSize::CancelBtnClick() { done(-1); }
