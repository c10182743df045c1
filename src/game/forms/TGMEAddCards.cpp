/*
 * Sets how many cards of each symbol of a unit symbol set a deck should hold. SetupDeck must run
 * before the dialog is shown: it stores the deck, picks a set, and ShowSet loads the deck's
 * current counts into Wanted, which is indexed by symbol, and builds RowSymbols, the symbol behind
 * each grid row. Selecting rows, the count box and the bulk "Create" button change Wanted only.
 * "Update Deck" passes Wanted to SetDeckComposition and records a replay entry when the counts
 * changed, while "Cancel" discards every edit.
 */
#include "game/forms/TGMEAddCards.h"

#include "core/File_stuff.h"
#include "controls/Game_form_controls.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "game/Replay_recording.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include <algorithm>

namespace {

// The upper limit of every count: the box range, the clamps and the five-character edit length
// below all follow from it.
constexpr int kMaxCount = 32767;
// The grid's default column width, also used for the image column and as the width each symbol
// picture is scaled to.
constexpr int kColumnWidth = 100;   // the grid's default column width

QSpinBox* CountBox(QWidget* parent, const char* name, const char* editName, QLineEdit*& edit)
{
    QSpinBox* box = NamedNumberBox(parent, name, editName, 0, kMaxCount, edit);
    // Five characters fit the largest count, 32767.
    if (edit) edit->setMaxLength(5);
    return box;
}

// The picture of a row's symbol: scaled to the column width, cut to the row height, on black.
QPixmap RowPicture(int set, int symbol, int percent, int& rowHeight)
{
    std::unique_ptr<TBitmap> picture;
    DrawSymbolBitmap(UnitSetKind, set, symbol, 2, picture);
    const int pw = std::max(1, picture->Width());
    const int ph = std::max(1, picture->Height());
    // Scaled by the column width over the picture width, each side rounded up.
    const int w = (pw * kColumnWidth + pw - 1) / pw;
    const int h = (ph * kColumnWidth + pw - 1) / pw;
    // With the example h of 150 and a percent of 50, the row height is 75; the result is at least
    // 1.
    rowHeight = std::max(1, h * percent / 100);
    QImage cell(w, rowHeight, QImage::Format_RGB32);
    cell.fill(Qt::black);
    // The picture is first stretched to (w-4)×(h-4), then drawn into a (w-6)×(rowHeight-2)
    // rectangle at (2, 2), which scales it again to that height; at the example sizes, 96×146 is
    // drawn as 94×73.
    if (w > 6 && h > 4) {
        const QImage stretched = picture->Image().scaled(w - 4, h - 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QPainter p(&cell);
        p.drawImage(QRect(2, 2, w - 6, std::max(0, rowHeight - 2)), stretched);
    }
    picture.reset();
    return QPixmap::fromImage(cell);
}

}  // namespace

TGMEAddCards::TGMEAddCards(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEAddCards"));
    setWindowTitle(QStringLiteral("Add New Cards"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A fixed size, since every widget is placed at fixed coordinates.
    setFixedSize(560, 470);

    PlaceCaption(this, QStringLiteral("Symbol Set"), 8, 8, 200);
    cmboSet = new QComboBox(this);
    cmboSet->setObjectName(QStringLiteral("cmboSet"));
    cmboSet->setGeometry(8, 28, 240, 24);
    btnAddCardSet = new QPushButton(QStringLiteral("Add Symbol Set"), this);
    btnAddCardSet->setObjectName(QStringLiteral("btnAddCardSet"));
    btnAddCardSet->setToolTip(QStringLiteral("Add card symbol set to game"));
    btnAddCardSet->setGeometry(256, 26, 130, 28);

    DrawGrid = new QTableWidget(0, 3, this);
    DrawGrid->setObjectName(QStringLiteral("DrawGrid"));
    DrawGrid->setGeometry(8, 60, 364, 400);
    // Column 0 holds the symbol name, column 1 the picture and column 2 the wanted count.
    DrawGrid->setHorizontalHeaderLabels({QStringLiteral("Card"), QStringLiteral("Image"), QStringLiteral("Toal Qty")});
    DrawGrid->verticalHeader()->hide();
    DrawGrid->verticalHeader()->setMinimumSectionSize(1);
    DrawGrid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    DrawGrid->setColumnWidth(0, 130);
    // The image column is six pixels wider than the picture width.
    DrawGrid->setColumnWidth(1, kColumnWidth + 6);
    DrawGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid->setIconSize(QSize(kColumnWidth, 100));

    lblNam = PlaceCaption(this, QStringLiteral("Selected Card:-"), 380, 62, 170);
    lblNam->setObjectName(QStringLiteral("lblNam"));
    udQty = CountBox(this, "udQty", "Edit1", Edit1);
    udQty->setGeometry(380, 84, 90, 24);

    btnAddCrds = new QPushButton(QStringLiteral("Create"), this);
    btnAddCrds->setObjectName(QStringLiteral("btnAddCrds"));
    btnAddCrds->setToolTip(QStringLiteral("Create the specified number of each card type"));
    btnAddCrds->setGeometry(380, 130, 80, 28);
    PlaceCaption(this, QStringLiteral("this number of all cards >>"), 380, 162, 170);
    udGlb = CountBox(this, "udGlb", "Edit2", Edit2);
    udGlb->setGeometry(380, 182, 90, 24);
    // The bulk count starts at 1.
    udGlb->setValue(1);

    PlaceCaption(this, QStringLiteral("Image row height"), 380, 224, 170);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // The slider's value is the row height as a percentage of the picture height, from 10 to 100.
    TrackBar1->setRange(10, 100);
    TrackBar1->setValue(50);
    TrackBar1->setGeometry(380, 244, 170, 24);

    btnUpdateDeck = new QPushButton(QStringLiteral("Update Deck"), this);
    btnUpdateDeck->setObjectName(QStringLiteral("btnUpdateDeck"));
    btnUpdateDeck->setGeometry(380, 390, 170, 30);
    btnDone = new QPushButton(QStringLiteral("Cancel"), this);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    btnDone->setGeometry(380, 428, 170, 30);

    connect(cmboSet, &QComboBox::activated, this, &TGMEAddCards::cmboSetChange);
    connect(DrawGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { DrawGridSelectCell(row); });
    connect(udQty, &QSpinBox::valueChanged, this, &TGMEAddCards::Edit1Change);
    connect(btnAddCrds, &QPushButton::clicked, this, &TGMEAddCards::btnAddCrdsClick);
    connect(TrackBar1, &QSlider::valueChanged, this, &TGMEAddCards::TrackBar1Change);
    connect(btnAddCardSet, &QPushButton::clicked, this, &TGMEAddCards::btnAddCardSetClick);
    connect(btnUpdateDeck, &QPushButton::clicked, this, &TGMEAddCards::btnUpdateDeckClick);
    connect(btnDone, &QPushButton::clicked, this, &TGMEAddCards::btnDoneClick);
}

void TGMEAddCards::SetupDeck(int deck)
{
    Deck = deck;
    // New symbol sets may be added only before turn 1; btnAddCardSetClick checks the turn again.
    btnAddCardSet->setEnabled(GameData.CurrentTurn < 1);
    const QString name = deck >= 0 && deck < static_cast<int>(CardContainers.size())
                             ? CardContainers[static_cast<std::size_t>(deck)].name
                             : QString();
    setWindowTitle(QStringLiteral("Deck Composition: ") + name);
    {
        const QSignalBlocker block(TrackBar1);
        // Reset without a signal, so RedrawGrid does not run before a set is chosen.
        TrackBar1->setValue(50);
    }
    RowPercent = 50;
    FillSetCombo();
    // The first set the deck already holds cards of, else the last set.
    int item = static_cast<int>(SetIndices.size()) - 1;
    for (std::size_t i = 0; i < SetIndices.size(); ++i) {
        std::vector<int> counts;
        if (CountCardsPerSymbol(deck, SetIndices[i], counts) > 0) {
            item = static_cast<int>(i);
            break;
        }
    }
    ShowSet(item);
}

void TGMEAddCards::FillSetCombo()
{
    const QSignalBlocker block(cmboSet);
    cmboSet->clear();
    SetIndices.clear();
    for (int i = 0; i < static_cast<int>(UnitSymbolSets.size()); ++i) {
        // Each item is labelled with the file name of its set, without the folder.
        cmboSet->addItem(ExtractFileName(UnitSymbolSets[static_cast<std::size_t>(i)].FileName));
        // Combo item i shows set SetIndices[i].
        SetIndices.push_back(i);
    }
    if (cmboSet->count() > 0) cmboSet->setCurrentIndex(0);
}

void TGMEAddCards::ShowSet(int item)
{
    const bool valid = item >= 0 && item < static_cast<int>(SetIndices.size());
    CardSet = valid ? SetIndices[static_cast<std::size_t>(item)] : -1;
    {
        const QSignalBlocker block(cmboSet);
        // With no valid set, the combo shows no item.
        cmboSet->setCurrentIndex(valid ? item : -1);
    }
    {
        const QSignalBlocker block(udGlb);
        udGlb->setValue(1);
    }
    Wanted.clear();
    // Wanted is filled with the deck's present count for each symbol of the set, as the starting
    // point for edits.
    if (CardSet >= 0) CountCardsPerSymbol(Deck, CardSet, Wanted);
    SelectedSymbol = -1;
    lblNam->setText(QStringLiteral("Selected Card:-"));
    {
        const QSignalBlocker block(DrawGrid);
        // The old selection is dropped, since the rows are about to show another set.
        DrawGrid->setCurrentCell(-1, -1);
    }
    RowSymbols.clear();
    if (CardSet >= 0) {
        const symbol_data& set = UnitSymbolSets[static_cast<std::size_t>(CardSet)];
        const int count = static_cast<int>(set.Symbols.size());
        // The set's display order comes first, with out-of-range and repeated entries skipped. For
        // example, with four symbols and a display order {2, 0, 2, 7}, RowSymbols becomes {2, 0,
        // 1, 3}.
        for (int s : set.DisplayOrder)
            if (s >= 0 && s < count && std::find(RowSymbols.begin(), RowSymbols.end(), s) == RowSymbols.end())
                RowSymbols.push_back(s);
        // Symbols the display order leaves out follow in index order.
        for (int s = 0; s < count; ++s)
            if (std::find(RowSymbols.begin(), RowSymbols.end(), s) == RowSymbols.end()) RowSymbols.push_back(s);
    }
    // Wanted is made long enough to index by every symbol shown; counts already present are kept.
    Wanted.resize(std::max(Wanted.size(), RowSymbols.size()), 0);
    RedrawGrid();
}

void TGMEAddCards::RedrawGrid()
{
    const QSignalBlocker block(DrawGrid);
    // The current row is noted so that a redraw, such as a change of the row height, keeps the
    // selection.
    const int keep = DrawGrid->currentRow();
    DrawGrid->setRowCount(static_cast<int>(RowSymbols.size()));
    int rowHeight = 24;
    for (int row = 0; row < static_cast<int>(RowSymbols.size()); ++row) {
        const int s = RowSymbols[static_cast<std::size_t>(row)];
        const symbol_data& set = UnitSymbolSets[static_cast<std::size_t>(CardSet)];
        auto* name = new QTableWidgetItem(set.Symbols[static_cast<std::size_t>(s)].Name);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        DrawGrid->setItem(row, 0, name);
        auto* image = new QTableWidgetItem;
        // Each call sets rowHeight, so the height from the last row is the one applied to every
        // row below; with no rows it stays 24.
        const QPixmap picture = RowPicture(CardSet, s, RowPercent, rowHeight);
        image->setData(Qt::DecorationRole, picture);
        DrawGrid->setItem(row, 1, image);
        // Symbol 0 shows "X" in place of a count.
        auto* count = new QTableWidgetItem(s == 0 ? QStringLiteral("X") : QString::number(Wanted[static_cast<std::size_t>(s)]));
        count->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        DrawGrid->setItem(row, 2, count);
    }
    DrawGrid->setIconSize(QSize(kColumnWidth, rowHeight));
    DrawGrid->verticalHeader()->setDefaultSectionSize(rowHeight);
    for (int row = 0; row < DrawGrid->rowCount(); ++row) DrawGrid->setRowHeight(row, rowHeight);
    if (keep >= 0 && keep < DrawGrid->rowCount()) DrawGrid->setCurrentCell(keep, 0);
}

void TGMEAddCards::RedrawCounts()
{
    // Only the count column is rewritten, so pictures are not drawn again for each count change.
    for (int row = 0; row < DrawGrid->rowCount() && row < static_cast<int>(RowSymbols.size()); ++row) {
        const int s = RowSymbols[static_cast<std::size_t>(row)];
        if (QTableWidgetItem* count = DrawGrid->item(row, 2))
            count->setText(s == 0 ? QStringLiteral("X") : QString::number(Wanted[static_cast<std::size_t>(s)]));
    }
}

void TGMEAddCards::cmboSetChange(int index) { ShowSet(index); }

void TGMEAddCards::DrawGridSelectCell(int row)
{
    if (row < 0 || row >= static_cast<int>(RowSymbols.size()) || CardSet < 0) return;
    SelectedSymbol = RowSymbols[static_cast<std::size_t>(row)];
    lblNam->setText(UnitSymbolSets[static_cast<std::size_t>(CardSet)].Symbols[static_cast<std::size_t>(SelectedSymbol)].Name);
    const QSignalBlocker block(udQty);
    // Set without a signal, so showing the count of the selected symbol does not write it back
    // through Edit1Change.
    udQty->setValue(std::clamp(Wanted[static_cast<std::size_t>(SelectedSymbol)], 0, kMaxCount));
}

void TGMEAddCards::Edit1Change(int value)
{
    if (SelectedSymbol < 0 || SelectedSymbol >= static_cast<int>(Wanted.size())) return;
    // Only the selected symbol's count changes; the deck itself is untouched until "Update Deck".
    Wanted[static_cast<std::size_t>(SelectedSymbol)] = std::clamp(value, 0, kMaxCount);
    RedrawCounts();
}

void TGMEAddCards::btnAddCrdsClick()
{
    const int value = std::clamp(udGlb->value(), 0, kMaxCount);
    // Starts at 1, so the bulk count is given to every symbol except symbol 0.
    for (std::size_t s = 1; s < Wanted.size(); ++s) Wanted[s] = value;
    RedrawCounts();
}

void TGMEAddCards::TrackBar1Change(int percent)
{
    RowPercent = std::clamp(percent, 10, 100);
    RedrawGrid();
}

void TGMEAddCards::btnAddCardSetClick()
{
    // The button is disabled from turn 1 on; this check covers the handler as well.
    if (GameData.CurrentTurn >= 1) return;
    const QString path = OpenFileDialog(FileKind::UnitSet);
    if (path.isEmpty()) return;
    const QString ext = ExtractFileExt(path).toUpper();
    bool loaded = false;
    if (ext == QLatin1String(".SET")) {
        // A ".SET" file goes through the legacy loader; a ".UST" file is loaded only when no set
        // is found under that name, otherwise nothing changes.
        loaded = LoadLegacySymbolSet(path, 1, 1);
    } else if (ext == QLatin1String(".UST")) {
        int existing = -1;
        if (!FindSymbolSetByName(path, UnitSetKind, existing)) loaded = LoadSymbolSet(path, UnitSetKind);
    }
    if (!loaded) return;
    FillSetCombo();
    // The last item of the rebuilt combo is shown.
    ShowSet(static_cast<int>(SetIndices.size()) - 1);
}

void TGMEAddCards::btnUpdateDeckClick()
{
    if (Deck >= 0 && CardSet >= 0) {
        std::vector<int> wanted = Wanted;
        // A clamped copy is what goes to SetDeckComposition and into the replay entry.
        for (int& w : wanted) w = std::clamp(w, 0, kMaxCount);
        std::vector<int> before;
        // Counts before and after are compared, so pressing "Update Deck" without any effective
        // change records nothing.
        CountCardsPerSymbol(Deck, CardSet, before);
        const int pile = SetDeckComposition(Deck, CardSet, wanted);
        std::vector<int> after;
        CountCardsPerSymbol(Deck, CardSet, after);
        // Recorded whenever a card was made or freed, also when the deck ends empty.
        if (pile >= 0 && before != after) RecordCardEditReplay(Deck, {0, 0, 0, 1}, CardSet, wanted);
    }
    // The dialog closes with accept whether or not the deck changed.
    accept();
}

// Cancel leaves the deck as it was: only Wanted held the edits.
void TGMEAddCards::btnDoneClick() { reject(); }
