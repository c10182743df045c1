/*
 * Runs the window that turns the entries of a hex-lines or hex-sides layer into symbols. The
 * caller must call SetupLineSideSymsForm before showing: it fixes the mode, clears the lists and
 * records each layer's on flag by slot. The first show fills the source list with layers of that
 * kind and the destination list with symbols layers. Clicking a source lists its distinct entry
 * types as a check list, switches that layer on and redraws the map. Generate Symbols passes the
 * mode, both slots and the ticked types to the free GenerateLineSideSymbols. Done and reject write
 * the recorded flags back.
 */
#include "mapedit/forms/TQELLineSideSyms.h"

#include "core/Layer_store.h"
#include "mapedit/Overlay_symbols.h"
#include "platform/Dialogs.h"
#include "state/Main_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

void ShowLineSideSymsForm(TMainForm* form, int mode)
{
    // Set-up must come before ShowModal: it clears the lists and sets the mode that the first show
    // reads when it fills them.
    TQELLineSideSyms window(MainWindowWidget(form));
    window.SetupLineSideSymsForm(mode);
    Dialogs::ShowModal(&window);
}

void MM_GenLineSymsClick(TMainForm* form)
{
    // The tool mode is left before the window opens over the map.
    ExitDesignMode(form);
    ShowLineSideSymsForm(form, 1);
}

void MM_GenSideSymsClick(TMainForm* form)
{
    ExitDesignMode(form);
    ShowLineSideSymsForm(form, 2);
}

TQELLineSideSyms::TQELLineSideSyms(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("QELLineSideSyms"));
    setWindowTitle(QStringLiteral("Generate Line Symbols"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(620, 320);

    GroupBox1 = new QGroupBox(QStringLiteral("Generate Symbols For:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 604, 44);
    LinesRB = new QRadioButton(QStringLiteral("Lines"), GroupBox1);
    LinesRB->setObjectName(QStringLiteral("LinesRB"));
    LinesRB->setGeometry(10, 18, 100, 20);
    SidesRB = new QRadioButton(QStringLiteral("Sides"), GroupBox1);
    SidesRB->setObjectName(QStringLiteral("SidesRB"));
    SidesRB->setGeometry(120, 18, 100, 20);
    // Lines is the default, and the group is hidden, so only SetupLineSideSymsForm chooses the
    // mode.
    LinesRB->setChecked(true);
    GroupBox1->hide();

    // Builds a caption label and a list at column x. The label is handed back only when a pointer
    // is given, and only the source label is kept for later retitling.
    const auto list = [this](const char* name, const QString& caption, int x, QLabel** label) {
        auto* l = new QLabel(caption, this);
        l->setGeometry(x, 14, 190, 20);
        if (label) *label = l;
        auto* w = new QListWidget(this);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(x, 36, 192, 230);
        return w;
    };
    SrcLyrs = list("SrcLyrs", QStringLiteral("Source Line Layers"), 8, &SrcLbl);
    SrcLbl->setObjectName(QStringLiteral("SrcLbl"));
    ItmLst = list("ItmLst", QStringLiteral("Item Types"), 214, nullptr);
    DstLyrs = list("DstLyrs", QStringLiteral("Dest Symbol Layer:"), 420, nullptr);
    MveBtn = new QPushButton(QStringLiteral("Generate Symbols"), this);
    MveBtn->setObjectName(QStringLiteral("MveBtn"));
    MveBtn->setGeometry(8, 278, 150, 32);
    DneBtn = new QPushButton(QStringLiteral("Done"), this);
    DneBtn->setObjectName(QStringLiteral("DneBtn"));
    DneBtn->setGeometry(512, 278, 100, 32);

    connect(LinesRB, &QRadioButton::clicked, this, &TQELLineSideSyms::FormActivate);
    connect(SidesRB, &QRadioButton::clicked, this, &TQELLineSideSyms::FormActivate);
    // The clicked item is turned into its row, which indexes SourceLayers.
    connect(SrcLyrs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { SrcLyrsClick(SrcLyrs->row(item)); });
    connect(MveBtn, &QPushButton::clicked, this, &TQELLineSideSyms::MveBtnClick);
    connect(DneBtn, &QPushButton::clicked, this, &TQELLineSideSyms::DneBtnClick);
}

void TQELLineSideSyms::SetupLineSideSymsForm(int mode)
{
    // Starting at -1 means the first source click switches no earlier layer off.
    ChosenSourceLayer = -1;
    SrcLyrs->clear();
    ItmLst->clear();
    DstLyrs->clear();
    if (mode == 1) {
        LinesRB->setChecked(true);
        SrcLbl->setText(QStringLiteral("Source Line Layers"));
        setWindowTitle(QStringLiteral("Generate Line Symbols"));
    } else {
        SidesRB->setChecked(true);
        SrcLbl->setText(QStringLiteral("Source Side Layers"));
        setWindowTitle(QStringLiteral("Generate Side Symbols"));
    }
    // One flag per MapLayers slot, so RestoreOnFlags can write them back by slot.
    SavedOnFlags.clear();
    for (const layer_struct& layer : MapLayers) SavedOnFlags.push_back(layer.LayerVisible);
}

void TQELLineSideSyms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Filled on the first show only, after set-up has chosen the mode; later shows keep the user's
    // current lists.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TQELLineSideSyms::FormActivate()
{
    const int kind = LinesRB->isChecked() ? LayerHexLines : LayerHexSides;
    SourceLayers.clear();
    DestLayers.clear();
    SrcLyrs->clear();
    DstLyrs->clear();
    // Walks LayerDrawOrder from its end, so the last-drawn layer is listed first. List row i
    // matches SourceLayers[i].
    for (auto at = LayerDrawOrder.rbegin(); at != LayerDrawOrder.rend(); ++at)
        if (IsValidLayerSlot(*at) && MapLayers[static_cast<std::size_t>(*at)].LayerType == kind) {
            SourceLayers.push_back(*at);
            SrcLyrs->addItem(MapLayers[static_cast<std::size_t>(*at)].LayerName);
        }
    // With no source layer of the kind, the destination list is left empty too.
    if (SourceLayers.empty()) return;
    for (auto at = LayerDrawOrder.rbegin(); at != LayerDrawOrder.rend(); ++at)
        if (IsValidLayerSlot(*at) && MapLayers[static_cast<std::size_t>(*at)].LayerType == LayerSymbols) {
            DestLayers.push_back(*at);
            DstLyrs->addItem(MapLayers[static_cast<std::size_t>(*at)].LayerName);
        }
}

void TQELLineSideSyms::SrcLyrsClick(int row)
{
    // Rows outside the source list are ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= SourceLayers.size()) return;
    SrcLyrs->setCurrentRow(row);
    // The previous source is switched off whatever its flag was before; its flag is put back at
    // close from SavedOnFlags.
    if (IsValidLayerSlot(ChosenSourceLayer)) MapLayers[static_cast<std::size_t>(ChosenSourceLayer)].LayerVisible = 0;
    ChosenSourceLayer = SourceLayers[static_cast<std::size_t>(row)];
    ListItemTypes();
    // Only the chosen source is switched on here; every other layer keeps its flag.
    MapLayers[static_cast<std::size_t>(ChosenSourceLayer)].LayerVisible = 1;
    RefreshMap(MainForm);
}

void TQELLineSideSyms::ListItemTypes()
{
    ItemTypes.clear();
    ItmLst->clear();
    if (!IsValidLayerSlot(ChosenSourceLayer)) return;
    const layer_struct& layer = MapLayers[static_cast<std::size_t>(ChosenSourceLayer)];
    std::vector<bool> seen(256, false);
    // Records each type once, in first-seen order: entries of types 3, 1, 3 give ItemTypes [3, 1].
    const auto note = [&](int type) {
        if (seen[static_cast<std::size_t>(type)]) return;
        seen[static_cast<std::size_t>(type)] = true;
        ItemTypes.push_back(type);
    };
    // Only the first MapHexCount per-hex lists are read, and a negative count reads none.
    const std::size_t hexes = static_cast<std::size_t>(std::max(0, MapData.MapHexCount));
    if (layer.LayerType == LayerHexLines) {
        for (std::size_t h = 0; h < std::min(hexes, layer.HexLineLists.size()); ++h)
            for (const hxline_struct& e : layer.HexLineLists[h]) note(e.LineType);
    } else {
        for (std::size_t h = 0; h < std::min(hexes, layer.HexSideLists.size()); ++h)
            for (const hxside_struct& e : layer.HexSideLists[h]) note(e.SideType);
    }
    for (int type : ItemTypes) {
        // A type that indexes LineDefs shows that definition's name, for sides as for lines; any
        // other type shows its number.
        const QString name = static_cast<std::size_t>(type) < LineDefs.size() ? LineDefs[static_cast<std::size_t>(type)].LineName
                                                                            : QString::number(type);
        auto* item = new QListWidgetItem(name, ItmLst);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TQELLineSideSyms::GenerateLineSideSymbols()
{
    const int s = SrcLyrs->currentRow();
    const int d = DstLyrs->currentRow();
    // Nothing happens unless a row is selected in both the source and the destination list.
    if (s < 0 || static_cast<std::size_t>(s) >= SourceLayers.size() || d < 0 ||
        static_cast<std::size_t>(d) >= DestLayers.size())
        return;
    std::vector<int> types;
    for (int i = 0; i < ItmLst->count() && static_cast<std::size_t>(i) < ItemTypes.size(); ++i)
        if (ItmLst->item(i)->checkState() == Qt::Checked) types.push_back(ItemTypes[static_cast<std::size_t>(i)]);
    // With no type ticked, nothing is generated and the map is not redrawn.
    if (types.empty()) return;
    ::GenerateLineSideSymbols(LinesRB->isChecked() ? 1 : 2, SourceLayers[static_cast<std::size_t>(s)],
                              DestLayers[static_cast<std::size_t>(d)], types);
    RefreshMap(MainForm);
}

void TQELLineSideSyms::RestoreOnFlags()
{
    // Only slots that existed at set-up and still exist are restored; layers added since keep
    // their own flags.
    const std::size_t n = std::min(SavedOnFlags.size(), MapLayers.size());
    for (std::size_t slot = 0; slot < n; ++slot) MapLayers[slot].LayerVisible = SavedOnFlags[slot];
    RefreshMap(MainForm);
}

void TQELLineSideSyms::DneBtnClick()
{
    RestoreOnFlags();
    // Flags are restored before closing, so the source layer switched on during the run goes back
    // to its earlier state.
    done(1);
}

void TQELLineSideSyms::reject()
{
    // The close box and Escape restore the flags too, then close as a rejection.
    RestoreOnFlags();
    QDialog::reject();
}
