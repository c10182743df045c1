/*
 * A dock panel that edits the map texts stored at one hex location of the current text layer. A
 * caller sets the location with SetTextPanelLocation and then calls SetupTextPanel, which fills
 * the font and anchor lists and picks the newest text there, creating one when the location has
 * none. Every edit works on the text that ShownText finds from CurrentLayer, TextLocation and
 * SelectedText, then sets MapModified and redraws. Font sizes and anchors are kept per zoom level,
 * and ZoomColumn chooses which level the size grid and orientation list edit. NewMapText takes
 * colour, style, font, sizes and anchors from the last text it created, which LastTextLayer,
 * LastTextLocation and LastTextIndex record.
 */
#include "mapedit/forms/TDsnPnl_Text.h"

#include "core/Layer_store.h"
#include "mapedit/Line_type_ops.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "state/Main_window.h"
#include "render/General_graphics.h"
#include "state/View_state.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Cleared by the destructor. The free functions at the end of the file do nothing while it is
// null.
TDsnPnl_Text* DsnPnl_Text = nullptr;

// Listed in OriCombo row order: a stored anchor value is a row here, and TextAnchorCodes at the
// same index gives the short code shown in the size grid.
const char* const TextAnchorNames[TextAnchorCount] = {"Lower Center", "Upper Center", "Lower Right",
                                                      "Upper Right",  "Upper Left",   "Lower Left",
                                                      "Center Left",  "Center Right", "Hex Center"};
const char* const TextAnchorCodes[TextAnchorCount] = {"LC", "UC", "LR", "UR", "UL", "LL", "CL", "CR", "HC"};

namespace {

// True only for a valid slot whose layer is of the text type.
bool IsTextLayer(int slot) { return IsValidLayerSlot(slot) && MapLayers[static_cast<std::size_t>(slot)].LayerType == LayerText; }

// The text at (layer, location, index) when the open map has it.
text_struct* TextAt(int layer, int location, int index)
{
    // Unlike ListAt, this never grows HexTextLists, so a location past the end of a short list
    // vector gives null instead of an empty list.
    if (!IsTextLayer(layer) || !IsValidHex(location) || index < 0) return nullptr;
    auto& lists = MapLayers[static_cast<std::size_t>(layer)].HexTextLists;
    if (static_cast<std::size_t>(location) >= lists.size()) return nullptr;
    auto& list = lists[static_cast<std::size_t>(location)];
    if (static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// The current layer's list at the location, the layer given one list per location first when it
// has fewer; null when the current layer is not a text layer or the location is not on the map.
map_text_type_struct* ListAt(int location)
{
    if (!IsTextLayer(CurrentLayer) || !IsValidHex(location)) return nullptr;
    auto& lists = MapLayers[static_cast<std::size_t>(CurrentLayer)].HexTextLists;
    // Only grows, never shrinks. For example, a layer with no lists on a 100-hex map gets 100
    // empty lists, so any valid location can be indexed.
    if (lists.size() < static_cast<std::size_t>(MapData.MapHexCount)) lists.resize(static_cast<std::size_t>(MapData.MapHexCount));
    return &lists[static_cast<std::size_t>(location)];
}

// Sets the object name as well as the caption, so the box can be found by name.
QCheckBox* StyleBox(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QCheckBox(QLatin1String(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The text edited lives at one location: only what its drawing reaches is redrawn.
void RedrawTextLocation(int location)
{
    // TextLocation -1, which means no location, or a location past the hex count falls back to
    // redrawing the whole map.
    if (location >= 0 && location < MapData.MapHexCount) RefreshMapLocations(MainForm, {location});
    else RefreshMap(MainForm);
}


}  // namespace

TDsnPnl_Text::TDsnPnl_Text(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Text"));
    setWindowTitle(QStringLiteral("Design: Map Text"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    QHBoxLayout* head = MakePanelHead(body, QStringLiteral("Design: Map Text"), DsnLbl, lblHotLayer, QLyrBtn);

    Txt_Pnl = new QWidget(body);
    Txt_Pnl->setObjectName(QStringLiteral("Txt_Pnl"));
    auto* g = new QGridLayout(Txt_Pnl);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    LocText = new QLineEdit(Txt_Pnl);
    LocText->setObjectName(QStringLiteral("LocText"));
    LocText->setMaxLength(80);
    FntCombo = new QComboBox(Txt_Pnl);
    FntCombo->setObjectName(QStringLiteral("FntCombo"));
    OriCombo = new QComboBox(Txt_Pnl);
    OriCombo->setObjectName(QStringLiteral("OriCombo"));
    imgTClr = new TSwatch(Txt_Pnl, "imgTClr", 40, 20);
    g->addWidget(new QLabel(QStringLiteral("Text:"), Txt_Pnl), 0, 0);
    g->addWidget(LocText, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Font"), Txt_Pnl), 1, 0);
    g->addWidget(FntCombo, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Orientation"), Txt_Pnl), 2, 0);
    g->addWidget(OriCombo, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Color:"), Txt_Pnl), 3, 0);
    g->addWidget(imgTClr, 3, 1, Qt::AlignLeft);

    auto* style = new QGroupBox(QStringLiteral("Style"), Txt_Pnl);
    auto* sh = new QGridLayout(style);
    sh->setContentsMargins(4, 4, 4, 4);
    TxtBld = StyleBox(style, "TxtBld", "Bold");
    TxtItl = StyleBox(style, "TxtItl", "Italic");
    TxtUnd = StyleBox(style, "TxtUnd", "Underline");
    sh->addWidget(TxtBld, 0, 0);
    sh->addWidget(TxtItl, 0, 1);
    sh->addWidget(TxtUnd, 1, 0);
    g->addWidget(style, 4, 0, 1, 2);

    auto* sizes = new QGroupBox(QStringLiteral("Font Size"), Txt_Pnl);
    auto* zv = new QVBoxLayout(sizes);
    zv->setContentsMargins(4, 4, 4, 4);
    // Two rows and no columns at first; ShowTextSizes adds one column per zoom level. Row 0 holds
    // the "Zm n" labels and row 1 holds each level's size and anchor code.
    FntGrd = new QTableWidget(2, 0, sizes);
    FntGrd->setObjectName(QStringLiteral("FntGrd"));
    FntGrd->horizontalHeader()->hide();
    FntGrd->verticalHeader()->hide();
    FntGrd->horizontalHeader()->setDefaultSectionSize(48);
    FntGrd->verticalHeader()->setDefaultSectionSize(20);
    FntGrd->setFixedHeight(46);
    FntGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FntGrd->setSelectionMode(QAbstractItemView::SingleSelection);
    FntGrd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ZmSzeUD = new TUpDown(sizes, "ZmSzeUD", QStringLiteral("Set font size"));
    auto* adjust = new QHBoxLayout;
    adjust->addWidget(new QLabel(QStringLiteral("Adjust Font Size"), sizes));
    adjust->addWidget(ZmSzeUD);
    adjust->addStretch(1);
    zv->addWidget(FntGrd);
    zv->addLayout(adjust);
    g->addWidget(sizes, 5, 0, 1, 2);

    RemveBtn = new QPushButton(QStringLiteral("Remove"), body);
    RemveBtn->setObjectName(QStringLiteral("RemveBtn"));

    v->addWidget(DsnLbl);
    v->addLayout(head);
    v->addWidget(Txt_Pnl);
    v->addWidget(RemveBtn);
    v->addStretch(1);
    setWidget(body);

    // textEdited fires only on typing, so the setText in ShowMapText does not write back into the
    // text.
    connect(LocText, &QLineEdit::textEdited, this, [this] { LocTextChange(); });
    connect(FntCombo, &QComboBox::activated, this, [this] { FntComboChange(); });
    connect(OriCombo, &QComboBox::activated, this, [this] { OriComboChange(); });
    connect(FntGrd, &QTableWidget::cellClicked, this, [this] { FntGrdClick(); });
    // A positive direction from the up-down means one size larger.
    connect(ZmSzeUD, &TUpDown::Click, this, [this](int direction) { ZmSzeUDClick(direction > 0); });
    connect(TxtBld, &QCheckBox::clicked, this, [this] { TxtBldClick(); });
    connect(TxtItl, &QCheckBox::clicked, this, [this] { TxtItlClick(); });
    connect(TxtUnd, &QCheckBox::clicked, this, [this] { TxtUndClick(); });
    connect(imgTClr, &TSwatch::Clicked, this, [this] { imgTClrClick(); });
    connect(RemveBtn, &QPushButton::clicked, this, [this] { RemveBtnClick(); });
    connect(QLyrBtn, &QPushButton::clicked, this, [this] { QLyrBtnClick(); });
    // FormCreate resets the location and the last-text memory before the panel is first used; the
    // panel then stays hidden until it is docked.
    FormCreate();
    hide();
}

TDsnPnl_Text::~TDsnPnl_Text()
{
    // Clears the global only if it still points to this panel.
    if (DsnPnl_Text == this) DsnPnl_Text = nullptr;
}

void TDsnPnl_Text::FormCreate()
{
    // -1 means no location and no previous text, so the first NewMapText uses its built-in
    // defaults.
    TextLocation = -1;
    LastTextLayer = -1;
    LastTextLocation = -1;
    LastTextIndex = -1;
}

// Null whenever the layer is not a text layer, the location is not on the map, or SelectedText is
// not an index in that location's list.
text_struct* TDsnPnl_Text::ShownText() { return TextAt(CurrentLayer, TextLocation, SelectedText); }

// ---- set-up and showing -----------------------------------------------------------------------

void TDsnPnl_Text::SetupTextPanel()
{
    {
        // Signals are blocked so refilling the lists does not reach the change handlers.
        const QSignalBlocker a(OriCombo), b(FntCombo);
        OriCombo->clear();
        for (const char* name : TextAnchorNames) OriCombo->addItem(QLatin1String(name));
        FntCombo->clear();
        FntCombo->addItems(MapFontNames);
    }
    // A location left from a larger map counts as none.
    map_text_type_struct* list = TextLocation >= 0 ? ListAt(TextLocation) : nullptr;
    // ListAt gives null for a non-text layer or an off-map location, and in that case the whole
    // panel is disabled.
    if (list) {
        Txt_Pnl->setEnabled(true);
        RemveBtn->setEnabled(true);
        // The newest text, the last in the list, is selected. An empty location gets a new text
        // straight away, so there is always something to edit, and the map counts as changed.
        if (!list->empty()) {
            SelectedText = static_cast<int>(list->size()) - 1;
        } else {
            SelectedText = NewMapText();
            MapModified = 1;
        }
        ShowMapText();
    } else {
        SelectedText = -1;
        Txt_Pnl->setEnabled(false);
        RemveBtn->setEnabled(false);
    }
    ZoomByLevel = 1;
    UpdateZoomControls(MainForm);
    RedrawTextLocation(TextLocation);
}

int TDsnPnl_Text::NewMapText()
{
    map_text_type_struct* list = ListAt(TextLocation);
    if (!list) return -1;
    text_struct t;
    t.TextRef = 63000;
    t.Text = QStringLiteral("New Text");
    t.TextColour = 0xFFFFFF;
    t.FontStyle = 0;
    t.FontName = QStringLiteral("Arial");
    const int levels = GetZoomLevelCount(TerrainSetKind);
    // Each vector holds one more slot than there are levels. With 4 levels the sizes become 8, 12,
    // 16, 20, the extra slot stays 0, and every anchor starts as HexCenterAnchor.
    t.FontSizes.assign(static_cast<std::size_t>(levels + 1), 0);
    t.TextAnchors.assign(static_cast<std::size_t>(levels + 1), HexCenterAnchor);
    for (int i = 0; i < levels; ++i) t.FontSizes[static_cast<std::size_t>(i)] = 8 + 4 * i;
    ExtendZoomList(t.FontSizes, 0);
    ExtendZoomList(t.TextAnchors, HexCenterAnchor);
    // The slot at ZoomLevel takes the base level's size and anchor. The edit handlers below keep
    // the same copy in step.
    if (BaseZoomLevel >= 0 && ZoomLevel >= 0) {
        t.FontSizes[static_cast<std::size_t>(ZoomLevel)] = t.FontSizes[static_cast<std::size_t>(BaseZoomLevel)];
        t.TextAnchors[static_cast<std::size_t>(ZoomLevel)] = t.TextAnchors[static_cast<std::size_t>(BaseZoomLevel)];
    }
    // When the last created text still exists, its look replaces the defaults. The sizes and
    // anchors are copied only up to the shorter of the two vectors.
    if (const text_struct* last = TextAt(LastTextLayer, LastTextLocation, LastTextIndex)) {
        t.TextColour = last->TextColour;
        t.FontStyle = last->FontStyle;
        t.FontName = last->FontName;
        for (std::size_t i = 0; i < std::min(t.FontSizes.size(), last->FontSizes.size()); ++i) t.FontSizes[i] = last->FontSizes[i];
        for (std::size_t i = 0; i < std::min(t.TextAnchors.size(), last->TextAnchors.size()); ++i) t.TextAnchors[i] = last->TextAnchors[i];
    }
    list->push_back(t);
    const int index = static_cast<int>(list->size()) - 1;
    // The new text becomes the model for the next one created.
    LastTextLayer = CurrentLayer;
    LastTextLocation = TextLocation;
    LastTextIndex = index;
    // ZoomPercent is given as a fraction, so 150 becomes 1.5.
    ScaleLineAndTextSizes(static_cast<float>(ZoomPercent * 0.01), BaseZoomLevel, ZoomLevel);
    return index;
}

int TDsnPnl_Text::FindFontIndex(const QString& name) const
{
    // A name not in the list falls back to Arial's row, and then to row 0 if Arial is missing too.
    int row = MapFontNames.indexOf(name);
    if (row < 0) row = MapFontNames.indexOf(QStringLiteral("Arial"));
    return row < 0 ? 0 : row;
}

void TDsnPnl_Text::ShowMapText()
{
    const text_struct* t = ShownText();
    if (!t) return;
    // Every text is shown starting at the base zoom level's column.
    ZoomColumn = BaseZoomLevel;
    {
        const QSignalBlocker a(TxtBld), b(TxtItl), c(TxtUnd), d(FntCombo), e(OriCombo), f(LocText);
        TxtBld->setChecked(t->FontStyle & TextBold);
        TxtItl->setChecked(t->FontStyle & TextItalic);
        TxtUnd->setChecked(t->FontStyle & TextUnderline);
        // A stored font this machine lacks shows under its own name, in a row after the list; the
        // text keeps it until another font is chosen.
        while (FntCombo->count() > MapFontNames.size()) FntCombo->removeItem(FntCombo->count() - 1);
        // A row left over from the previous text's missing font was removed just above, so at most
        // one extra row exists at a time.
        if (!t->FontName.isEmpty() && !MapFontNames.contains(t->FontName)) {
            FntCombo->addItem(t->FontName);
            FntCombo->setCurrentIndex(FntCombo->count() - 1);
        } else {
            FntCombo->setCurrentIndex(MapFontNames.isEmpty() ? -1 : FindFontIndex(t->FontName));
        }
        // An anchor outside 0 to TextAnchorCount-1, or a column past the vector, leaves the
        // orientation list with no selection.
        int anchor = -1;
        if (ZoomColumn >= 0 && static_cast<std::size_t>(ZoomColumn) < t->TextAnchors.size())
            anchor = t->TextAnchors[static_cast<std::size_t>(ZoomColumn)];
        OriCombo->setCurrentIndex(anchor >= 0 && anchor < TextAnchorCount ? anchor : -1);
        LocText->setText(t->Text);
    }
    imgTClr->Fill(static_cast<TColor>(t->TextColour));
    ShowTextSizes();
    SelectSizeCell();
}

void TDsnPnl_Text::ShowTextSizes()
{
    const text_struct* t = ShownText();
    // One column per zoom level. The extra slot NewMapText adds past the last level is never
    // shown.
    const int levels = GetZoomLevelCount(TerrainSetKind);
    const QSignalBlocker block(FntGrd);
    FntGrd->setColumnCount(levels);
    for (int i = 0; i < levels; ++i) {
        // Items are created the first time they are needed. Row 0 items are only enabled, not
        // selectable, so a click can select only a row 1 cell.
        auto cell = [this, i](int row) {
            QTableWidgetItem* item = FntGrd->item(row, i);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignCenter);
                if (row == 0) item->setFlags(Qt::ItemIsEnabled);
                FntGrd->setItem(row, i, item);
            }
            return item;
        };
        cell(0)->setText(QStringLiteral("Zm ") + QString::number(i + 1));
        QString text;
        // A size of 12 with anchor 8 shows "12 HC". With no text the cell is blank, and a bad
        // anchor leaves just the number and a space.
        if (t && static_cast<std::size_t>(i) < t->FontSizes.size()) {
            text = QString::number(t->FontSizes[static_cast<std::size_t>(i)]);
            const int anchor = static_cast<std::size_t>(i) < t->TextAnchors.size() ? t->TextAnchors[static_cast<std::size_t>(i)] : -1;
            text += QLatin1Char(' ');
            if (anchor >= 0 && anchor < TextAnchorCount) text += QLatin1String(TextAnchorCodes[anchor]);
        }
        cell(1)->setText(text);
    }
}

void TDsnPnl_Text::SelectSizeCell()
{
    // A column out of range leaves the grid's current cell as it was.
    if (ZoomColumn < 0 || ZoomColumn >= FntGrd->columnCount()) return;
    const QSignalBlocker block(FntGrd);
    FntGrd->setCurrentCell(1, ZoomColumn);
}

// ---- edits ---------------------------------------------------------------------------------------

void TDsnPnl_Text::LocTextChange()
{
    text_struct* t = ShownText();
    if (!t) return;
    // Written on each keystroke, and the location is redrawn each time.
    t->Text = LocText->text();
    MapModified = 1;
    RedrawTextLocation(TextLocation);
}

void TDsnPnl_Text::FntComboChange()
{
    text_struct* t = ShownText();
    const int row = FntCombo->currentIndex();
    // The extra row for a missing font sits at index MapFontNames.size() and is rejected, so the
    // text keeps its stored name.
    if (!t || row < 0 || row >= MapFontNames.size()) return;
    t->FontName = MapFontNames[row];
    MapModified = 1;
    RedrawTextLocation(TextLocation);
}

// Redraws only when the edit reached the slot that is drawn; otherwise only the grid row is
// refreshed.
void TDsnPnl_Text::ZoomSlotEdited(bool redraw)
{
    ShowTextSizes();
    SelectSizeCell();
    if (redraw) RedrawTextLocation(TextLocation);
}

void TDsnPnl_Text::OriComboChange()
{
    text_struct* t = ShownText();
    const int row = OriCombo->currentIndex();
    // A combo with no selection or no chosen column leaves the text unchanged.
    if (!t || row < 0 || ZoomColumn < 0) return;
    ExtendZoomList(t->TextAnchors, HexCenterAnchor);
    ExtendZoomList(t->FontSizes, 0);
    if (static_cast<std::size_t>(ZoomColumn) >= t->TextAnchors.size()) return;
    t->TextAnchors[static_cast<std::size_t>(ZoomColumn)] = row;
    MapModified = 1;
    // An edit to the base column is also written to the ZoomLevel slot, as NewMapText does, and
    // only then is the map redrawn.
    const bool base = ZoomColumn == BaseZoomLevel && ZoomLevel >= 0;
    if (base) t->TextAnchors[static_cast<std::size_t>(ZoomLevel)] = row;
    ZoomSlotEdited(base);
}

void TDsnPnl_Text::ZmSzeUDClick(bool up)
{
    text_struct* t = ShownText();
    if (!t || ZoomColumn < 0) return;
    ExtendZoomList(t->FontSizes, 0);
    ExtendZoomList(t->TextAnchors, HexCenterAnchor);
    if (static_cast<std::size_t>(ZoomColumn) >= t->FontSizes.size()) return;
    std::int32_t& size = t->FontSizes[static_cast<std::size_t>(ZoomColumn)];
    // Kept between 0 and 256. For example, a size of 0 stays 0 when lowered and 256 stays 256 when
    // raised.
    size = std::clamp(size + (up ? 1 : -1), 0, 256);
    MapModified = 1;
    const bool base = ZoomColumn == BaseZoomLevel && ZoomLevel >= 0;
    if (base) t->FontSizes[static_cast<std::size_t>(ZoomLevel)] = size;
    ZoomSlotEdited(base);
}

void TDsnPnl_Text::FntGrdClick()
{
    // The column comes from the first selected range, with the current column as fallback; -1
    // keeps the old ZoomColumn.
    const QList<QTableWidgetSelectionRange> ranges = FntGrd->selectedRanges();
    int column = FntGrd->currentColumn();
    if (!ranges.isEmpty()) column = ranges.first().leftColumn();
    if (column >= 0) ZoomColumn = column;
    SelectSizeCell();
    if (const text_struct* t = ShownText()) {
        const QSignalBlocker block(OriCombo);
        // The orientation list follows the clicked column's anchor.
        const int anchor = static_cast<std::size_t>(ZoomColumn) < t->TextAnchors.size() ? t->TextAnchors[static_cast<std::size_t>(ZoomColumn)] : -1;
        OriCombo->setCurrentIndex(anchor >= 0 && anchor < TextAnchorCount ? anchor : -1);
    }
    RefreshMap(MainForm);
}

void TDsnPnl_Text::ToggleTextStyle(int bit)
{
    text_struct* t = ShownText();
    if (!t) return;
    // XOR flips just the one bit. With bold set, a click on Bold clears it and leaves italic and
    // underline as they were.
    t->FontStyle = static_cast<std::uint8_t>(t->FontStyle ^ static_cast<std::uint8_t>(bit));
    MapModified = 1;
    RedrawTextLocation(TextLocation);
}

void TDsnPnl_Text::TxtBldClick() { ToggleTextStyle(TextBold); }
void TDsnPnl_Text::TxtItlClick() { ToggleTextStyle(TextItalic); }
void TDsnPnl_Text::TxtUndClick() { ToggleTextStyle(TextUnderline); }

void TDsnPnl_Text::imgTClrClick()
{
    text_struct* t = ShownText();
    // White is offered when no text is shown.
    TColor colour = t ? static_cast<TColor>(t->TextColour) : 0xFFFFFF;
    if (!Dialogs::ChooseColour(colour, this)) return;
    // The text is looked up again after the dialog closes, so the colour goes to whatever
    // ShownText names then, or nowhere if it is gone.
    t = ShownText();
    if (!t) return;
    t->TextColour = static_cast<std::int32_t>(colour);
    imgTClr->Fill(colour);
    MapModified = 1;
    RedrawTextLocation(TextLocation);
}

// ---- removal ---------------------------------------------------------------------------------------

void TDsnPnl_Text::RemoveMapText(int index)
{
    if (index < 0 || !IsTextLayer(CurrentLayer) || !IsValidHex(TextLocation)) return;
    auto& lists = MapLayers[static_cast<std::size_t>(CurrentLayer)].HexTextLists;
    if (static_cast<std::size_t>(TextLocation) >= lists.size()) return;
    auto& list = lists[static_cast<std::size_t>(TextLocation)];
    if (list.empty()) return;
    // An index past the end removes the last text. For example, index 5 in a list of 3 removes
    // index 2.
    const std::size_t at = static_cast<std::size_t>(index) < list.size() ? static_cast<std::size_t>(index) : list.size() - 1;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    MapModified = 1;
}

void TDsnPnl_Text::RemveBtnClick()
{
    RemoveMapText(SelectedText);
    // With nothing selected and the panel disabled, the mode returns to picking a location, so the
    // next map click chooses where to add or edit text.
    SelectedText = -1;
    LocText->clear();
    Txt_Pnl->setEnabled(false);
    DesignMode = ToolText;
    if (MainForm) {
        MainStatusBar(MainForm)->setText(QStringLiteral("Select Location to Add/Modify Map Text."));
        ClearHexHighlight(MainForm);
    }
    RefreshMap(MainForm);
    RemveBtn->setEnabled(false);
}

// ---- the rest ------------------------------------------------------------------------------------

void TDsnPnl_Text::QLyrBtnClick() { ShowLayersWindow(MainForm, 1); }

void TDsnPnl_Text::FormClose()
{
    // Forgets the location before the main window leaves design mode.
    TextLocation = -1;
    ClearDesignMode(MainForm);
}

void TDsnPnl_Text::closeEvent(QCloseEvent* event)
{
    // FormClose runs only when the base class accepted the close.
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) FormClose();
}

// Lets callers set the location without holding the panel pointer; it does nothing before the
// panel exists.
void SetTextPanelLocation(int location)
{
    if (DsnPnl_Text) DsnPnl_Text->TextLocation = location;
}

// Call after SetTextPanelLocation, because setup reads TextLocation.
void SetupTextPanel()
{
    if (DsnPnl_Text) DsnPnl_Text->SetupTextPanel();
}
