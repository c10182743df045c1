/*
 * Shows and edits the line-of-sight values of the terrain effects chart, either per terrain symbol
 * (table TecSymbols) or per line type (table TecLineTypes). Each showing runs FormActivate, which
 * sizes the preview bitmaps, fills the list for the current mode and selects its first row. The
 * four number boxes are written back into the entry that CurrentEntry names only when that entry
 * is left: a row click, a mode switch, a search hit or either button first calls StoreTecValues
 * and then selects the new entry. The AGL colour goes into the entry as soon as it is chosen. Both
 * buttons close the window with 1, and "Set For All Selected" also copies the shown values into
 * every checked row.
 */
#include "game/forms/TGMETEC.h"

#include "core/Gen_colors.h"
#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "game/Tec_table.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "platform/TUpDown.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "state/Main_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

// The colour that fills the whole line preview before the line is drawn on it.
constexpr TColor PreviewGround = 32896;

// The index of the terrain set's highest zoom level, never below 0: 3 levels give 2, and 0 levels
// also give 0.
int LastTerrainLevel()
{
    return std::max(GetZoomLevelCount(TerrainSetKind) - 1, 0);
}

// Picks the table that holds the values for the mode. Line mode indexes it by line type, and
// symbol mode indexes it by symbol index.
std::vector<los_ter_struct>& TableOf(bool lines)
{
    return lines ? TecLineTypes : TecSymbols;
}

// Puts a caption label at y and the number box 18 pixels below it. The range -32000..32000 and the
// edit length of 6 both fit "-32000". The edit comes back through the reference and may be null.
QSpinBox* ValueBox(QWidget* parent, const char* name, const char* editName, const QString& caption, int y,
                   QLineEdit*& edit)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(270, y, 262, 16);
    QSpinBox* box = NamedNumberBox(parent, name, editName, -32000, 32000, edit);
    if (edit) edit->setMaxLength(6);
    box->setGeometry(270, y + 18, 90, 22);
    return box;
}

// Maps style codes 2..5 to dotted and dashed pens. Every other code, 1 included, gives a solid
// pen.
TPenStyle PenStyleOf(int style)
{
    switch (style) {
    case 2: return psDot;
    case 3: return psDashDot;
    case 4: return psDash;
    case 5: return psDashDotDot;
    default: return psSolid;
    }
}

}  // namespace

// Builds a fixed-size layout with Symbols checked by default. Nothing is loaded here; the list and
// the values come from FormActivate on each showing.
TGMETEC::TGMETEC(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMETEC"));
    setWindowTitle(QStringLiteral("Terrain Effects"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(540, 376);

    auto* type = new QGroupBox(QStringLiteral("TEC Type:"), this);
    type->setGeometry(8, 4, 250, 48);
    rbSymMde = new QRadioButton(QStringLiteral("Symbols"), type);
    rbSymMde->setObjectName(QStringLiteral("rbSymMde"));
    rbSymMde->setGeometry(10, 20, 100, 22);
    rbSymMde->setChecked(true);
    rbLinMde = new QRadioButton(QStringLiteral("Line Types"), type);
    rbLinMde->setObjectName(QStringLiteral("rbLinMde"));
    rbLinMde->setGeometry(120, 20, 120, 22);
    SymList = new QListWidget(this);
    SymList->setObjectName(QStringLiteral("SymList"));
    SymList->setGeometry(8, 58, 250, 276);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setGeometry(8, 342, 250, 24);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(270, 8, 96, 96);
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);

    udBlkPts = ValueBox(this, "udBlkPts", "edBlkPts", QStringLiteral("Blocking Points (100 points blocks LOS)"), 110,
                        edBlkPts);
    udAGL = ValueBox(this, "udAGL", "edAGL", QStringLiteral("Terrain Height Above Ground (AGL)"), 156, edAGL);
    udSptBlk = ValueBox(this, "udSptBlk", "edSptBlk", QStringLiteral("% when spotting location"), 202, edSptBlk);
    udTrgBlk = ValueBox(this, "udTrgBlk", "edTrgBlk", QStringLiteral("% when target location"), 248, edTrgBlk);
    auto* colourLabel = new QLabel(QStringLiteral("AGL Display Color"), this);
    colourLabel->setGeometry(270, 300, 130, 16);
    imgAGLClr = new TSwatch(this, "imgAGLClr", 40, 22);
    imgAGLClr->move(400, 296);

    btnExit = new QPushButton(QStringLiteral("Ok"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setGeometry(270, 340, 80, 26);
    Button1 = new QPushButton(QStringLiteral("Set For All Selected"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(358, 340, 160, 26);

    connect(rbSymMde, &QRadioButton::clicked, this, &TGMETEC::rbSymMdeClick);
    connect(rbLinMde, &QRadioButton::clicked, this, &TGMETEC::rbLinMdeClick);
    // The list hands over the clicked row, not the item, because rows map to entries through
    // RowSymbols or directly.
    connect(SymList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { SymListClick(SymList->row(item)); });
    connect(FindEdit, &QLineEdit::textEdited, this, &TGMETEC::FindEditChange);
    connect(imgAGLClr, &TSwatch::Clicked, this, &TGMETEC::imgAGLClrClick);
    // Both buttons share one handler, and the sender tells "Ok" from "Set For All Selected".
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(btnExit); });
    connect(Button1, &QPushButton::clicked, this, [this] { btnExitClick(Button1); });
}

TGMETEC::~TGMETEC() = default;

void TGMETEC::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Runs on every showing. The two bitmaps are squares as wide as a cell at the highest zoom level,
// at least 1 pixel. GrowTecTable is called for both tables before the list can index into them.
void TGMETEC::FormActivate()
{
    int h = 0, w = 0;
    GetZoomCellSize(LastTerrainLevel(), h, w);
    const int side = std::max(w, 1);
    PreviewBitmap = TBitmap(side, side, pf24bit);
    Image1Picture = TBitmap(side, side, pf24bit);
    GrowTecTable(false);
    GrowTecTable(true);
    // Without line types the window is forced into Symbols mode and "Line Types" cannot be chosen.
    if (LineDefs.empty()) {
        rbLinMde->setChecked(false);
        rbSymMde->setChecked(true);
    }
    rbLinMde->setEnabled(!LineDefs.empty());
    LineMode = rbLinMde->isChecked();
    {
        // The blocker keeps this placeholder text from reaching FindEditChange, which would
        // otherwise jump to the first name containing "search".
        const QSignalBlocker quiet(FindEdit);
        FindEdit->setText(QStringLiteral("search"));
    }
    FillTecList();
    SelectTecEntry(0);
}

// In Symbols mode RowSymbols gets the symbol indices in display order, so row r stands for symbol
// RowSymbols[r], and the names come from symbol set 0. In Line Types mode RowSymbols stays empty
// and row r is line type r. Each refill starts every check box unchecked.
void TGMETEC::FillTecList()
{
    SymList->clear();
    RowSymbols.clear();
    QStringList names;
    if (!LineMode) {
        ListSymbolsInDisplayOrder(TerrainSetKind, 1, RowSymbols);
        for (std::int32_t s : RowSymbols) names << TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(s)].Name;
    } else {
        for (const linedefs_struct& d : LineDefs) names << d.LineName;
    }
    for (const QString& n : names) {
        auto* item = new QListWidgetItem(n, SymList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Null when no entry is selected (-1) or when the index lies beyond the mode's table. Every read
// and write of values goes through this check.
los_ter_struct* TGMETEC::Current()
{
    std::vector<los_ter_struct>& table = TableOf(LineMode);
    if (CurrentEntry < 0 || CurrentEntry >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(CurrentEntry)];
}

// A row out of range, such as row 0 of an empty list, leaves CurrentEntry at -1, so later stores
// do nothing. The values shown before are not stored here, so callers call StoreTecValues first.
void TGMETEC::SelectTecEntry(int row)
{
    if (row < 0 || row >= SymList->count()) {
        CurrentEntry = -1;
        return;
    }
    CurrentEntry = LineMode ? row : RowSymbols[static_cast<std::size_t>(row)];
    SymList->setCurrentRow(row);
    ShowTecValues();
    DrawTecPreview();
}

void TGMETEC::ShowTecValues()
{
    const los_ter_struct* e = Current();
    if (!e) return;
    udBlkPts->setValue(e->blockPoints);
    udAGL->setValue(e->heightAgl);
    udSptBlk->setValue(e->spotPercent);
    udTrgBlk->setValue(e->targetPercent);
    imgAGLClr->Fill(RGBToColor(e->red, e->green, e->blue));
}

// Writes back only the four numbers. The colour is already in the entry, because imgAGLClrClick
// writes it at once.
void TGMETEC::StoreTecValues()
{
    los_ter_struct* e = Current();
    if (!e) return;
    e->blockPoints = udBlkPts->value();
    e->heightAgl = udAGL->value();
    e->spotPercent = udSptBlk->value();
    e->targetPercent = udTrgBlk->value();
}

// DrawSymbolBitmap is handed a unique_ptr. The preview bitmap is therefore copied into one, drawn
// at the highest zoom level, and copied back.
void TGMETEC::DrawTecPreview()
{
    if (CurrentEntry < 0) return;
    if (!LineMode) {
        auto symbol = std::make_unique<TBitmap>(PreviewBitmap);
        DrawSymbolBitmap(TerrainSetKind, -1, CurrentEntry, LastTerrainLevel(), symbol);
        PreviewBitmap = *symbol;
        symbol.reset();
        Image1Picture = PreviewBitmap;
    } else if (CurrentEntry < static_cast<int>(LineDefs.size())) {
        const linedefs_struct& d = LineDefs[static_cast<std::size_t>(CurrentEntry)];
        const int level = LastTerrainLevel();
        // Picks the width for the highest level, or the last width listed if there are fewer
        // levels. For example, level 3 with 2 widths uses index 1. No widths gives 0, and then no
        // line is drawn.
        const int width = d.LineWidths.empty() ? 0 : d.LineWidths[std::min<std::size_t>(level, d.LineWidths.size() - 1)];
        DrawTecLinePreview(Image1Picture, static_cast<TColor>(d.LineColour), width, d.PenStyle);
    }
    ShowPicture();
}

void TGMETEC::ShowPicture()
{
    Image1->setPixmap(QPixmap::fromImage(Image1Picture.Image()));
}

void TGMETEC::SymListClick(int row)
{
    StoreTecValues();
    SelectTecEntry(row);
}

// The list is refilled and row 0 selected, because a row index means something different in each
// mode.
void TGMETEC::SwitchMode(bool lines)
{
    // The values shown belong to the entry of the mode being left.
    StoreTecValues();
    LineMode = lines;
    FillTecList();
    SelectTecEntry(0);
}

void TGMETEC::rbSymMdeClick() { SwitchMode(false); }

void TGMETEC::rbLinMdeClick() { SwitchMode(true); }

// A cancelled colour choice changes nothing. A chosen colour is split into its red, green and blue
// parts and stored at once.
void TGMETEC::imgAGLClrClick()
{
    los_ter_struct* e = Current();
    if (!e) return;
    TColor colour = RGBToColor(e->red, e->green, e->blue);
    if (!Dialogs::ChooseColour(colour, this)) return;
    imgAGLClr->Fill(colour);
    int r = 0, g = 0, b = 0;
    ColorToRGB(colour, r, g, b);
    e->red = static_cast<std::uint8_t>(r);
    e->green = static_cast<std::uint8_t>(g);
    e->blue = static_cast<std::uint8_t>(b);
}

// The copy is taken after StoreTecValues, so checked rows get the values on screen. Checked rows
// map to entries the same way as a selection, and rows beyond the table are skipped.
void TGMETEC::btnExitClick(QPushButton* sender)
{
    StoreTecValues();
    if (sender == Button1 && Current()) {
        const los_ter_struct shown = *Current();
        std::vector<los_ter_struct>& table = TableOf(LineMode);
        for (int row = 0; row < SymList->count(); ++row) {
            if (SymList->item(row)->checkState() != Qt::Checked) continue;
            const int entry = LineMode ? row : RowSymbols[static_cast<std::size_t>(row)];
            if (entry < 0 || entry >= static_cast<int>(table.size())) continue;
            los_ter_struct& e = table[static_cast<std::size_t>(entry)];
            e.blockPoints = shown.blockPoints;
            e.heightAgl = shown.heightAgl;
            e.spotPercent = shown.spotPercent;
            e.targetPercent = shown.targetPercent;
            e.red = shown.red;
            e.green = shown.green;
            e.blue = shown.blue;
        }
    }
    done(1);
}

// Empty text is ignored. With no match the selection stays, and with a match the shown values are
// stored before the jump.
void TGMETEC::FindEditChange(const QString& text)
{
    if (text.isEmpty()) return;
    for (int row = 0; row < SymList->count(); ++row)
        if (SymList->item(row)->text().contains(text, Qt::CaseInsensitive)) {
            StoreTecValues();
            SelectTecEntry(row);
            return;
        }
}

// The window lives on the stack, so it is destroyed when the modal loop returns.
void ShowTecEditor(QWidget* owner)
{
    TGMETEC window(owner);
    Dialogs::ShowModal(&window);
}

// Refused once CurrentTurn is 1 or more. Before that the window opens over the main window.
void MM_TerLOSClick(TMainForm* form)
{
    if (GameData.CurrentTurn >= 1) {
        MessageDlgEx(QStringLiteral("Edit TEC"), QStringLiteral("The TEC cannot be edited once a game has been started."),
                     QStringLiteral("mtConfirmation"), QStringLiteral("OK"));
        return;
    }
    ShowTecEditor(MainWindowWidget(form));
}

// Example for the wide case, width 5 on a 97-pixel image: y is 48 and below is 2, so k 0..4 draws
// rows 48, 49, 47, 46 and 45.
void DrawTecLinePreview(TBitmap& image, TColor colour, int width, int style)
{
    TCanvas* c = image.Canvas();
    c->Brush.Style = bsSolid;
    c->Brush.Color = PreviewGround;
    c->FillRect(Rect(0, 0, image.Width(), image.Height()));
    // Only the ground is left when style or width is 0 or less.
    if (style <= 0 || width <= 0) return;
    const int y = image.Height() / 2;
    c->Brush.Style = bsClear;
    c->Pen.Color = colour;
    c->Pen.Mode = pmCopy;
    // A solid pen, or any pen one pixel wide, is drawn as a single line of the full width.
    if (style == 1 || width == 1) {
        c->Pen.Style = PenStyleOf(style);
        c->Pen.Width = width;
        c->MoveTo(0, y);
        c->LineTo(image.Width(), y);
        return;
    }
    // A wide styled pen: parallel one-pixel lines, width / 2 of them from the centre row down.
    c->Pen.Style = PenStyleOf(style);
    c->Pen.Width = 1;
    const int below = width / 2;
    for (int k = 0; k < width; ++k) {
        const int row = k < below ? y + k : y - (k - below + 1);
        c->MoveTo(0, row);
        c->LineTo(image.Width(), row);
    }
}
