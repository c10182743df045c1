/*
 * A modal window that edits LineSymbolLinks. The table has one row per line type, shown as a tab,
 * and each row holds one symbol index per line configuration, with NoLinkSymbol meaning no link.
 * FormCreate checks that a map, line types and terrain symbols all exist. If one is missing it
 * shows an error and sets CloseOnPaint, and the first paint then closes the window. ListBox1 rows
 * are configuration indexes, while TerLst rows map to symbol indexes through ListedSymbols. A
 * double click or "None" writes one cell. LinksChanged records unsaved edits, and "Done" offers to
 * save them.
 */
#include "mapedit/forms/TMAPLinkSidesAndSymbols.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Side_files.h"
#include "mapedit/Line_links.h"
#include "controls/Panel_controls.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_sets.h"
#include "state/Main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace {

void Error(QWidget* owner, const QString& text)
{
    // Shows a box with a single "OK" button, parented to the given window.
    Dialogs::MessageBox(QStringLiteral("Error"), text, {QStringLiteral("OK")}, owner);
}

}  // namespace

void MM_OverlaySymsClick(TMainForm* form)
{
    // The window lives on the stack, and its modal result is not used.
    TMAPLinkSidesAndSymbols window(MainWindowWidget(form));
    Dialogs::ShowModal(&window);
}

TMAPLinkSidesAndSymbols::TMAPLinkSidesAndSymbols(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPLinkSidesAndSymbols"));
    setWindowTitle(QStringLiteral("Link HexLines Types And Symbols"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(720, 500);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setGeometry(0, 0, 720, 24);
    QMenu* file = MainMenu->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("File1"));
    OpenFile = file->addAction(QStringLiteral("Open a saved list"));
    OpenFile->setObjectName(QStringLiteral("OpenFile"));
    SaveFile = file->addAction(QStringLiteral("Save This List"));
    SaveFile->setObjectName(QStringLiteral("SaveFile"));

    const auto label = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 20);
        return l;
    };
    label(QStringLiteral("1) Click on a configuration for this line type to be replaced with a symbol."), 8, 30, 704);
    Tab1 = new QTabBar(this);
    Tab1->setObjectName(QStringLiteral("Tab1"));
    Tab1->setGeometry(8, 54, 704, 28);
    Tab1->setExpanding(false);
    Tab1->setUsesScrollButtons(true);
    Label4 = label(QString(), 8, 88, 300);
    Label4->setObjectName(QStringLiteral("Label4"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 110, 330, 330);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(346, 110, 91, 91);
    Image1->setFrameShape(QFrame::Box);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(346, 214, 91, 91);
    Image2->setFrameShape(QFrame::Box);
    Button1 = new QPushButton(QStringLiteral("None"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(346, 314, 91, 28);
    Button1->setEnabled(false);

    QLabel* pick = label(QStringLiteral("2) Double Click to select a symbol or click \"None\"."), 446, 84, 266);
    pick->setWordWrap(true);
    pick->setGeometry(446, 82, 266, 40);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setGeometry(446, 124, 190, 24);
    SortCB = new QCheckBox(QStringLiteral("Sort"), this);
    SortCB->setObjectName(QStringLiteral("SortCB"));
    SortCB->setGeometry(644, 124, 68, 24);
    TerLst = new QListWidget(this);
    TerLst->setObjectName(QStringLiteral("TerLst"));
    TerLst->setGeometry(446, 154, 266, 286);

    const auto button = [this](const char* name, const QString& caption, int x) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 454, 100, 32);
        return b;
    };
    Button4 = button("Button4", QStringLiteral("Clear All"), 8);
    Button5 = button("Button5", QStringLiteral("Save"), 504);
    Button3 = button("Button3", QStringLiteral("Done"), 612);

    connect(Tab1, &QTabBar::currentChanged, this, [this] { Tab1Change(); });
    connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
    connect(TerLst, &QListWidget::itemClicked, this, [this] { TerLstClick(); });
    connect(TerLst, &QListWidget::itemDoubleClicked, this, [this] { TerLstDblClick(); });
    connect(Button1, &QPushButton::clicked, this, &TMAPLinkSidesAndSymbols::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TMAPLinkSidesAndSymbols::Button4Click);
    connect(Button3, &QPushButton::clicked, this, &TMAPLinkSidesAndSymbols::Button3Click);
    connect(Button5, &QPushButton::clicked, this, &TMAPLinkSidesAndSymbols::SaveFileClick);
    connect(SaveFile, &QAction::triggered, this, &TMAPLinkSidesAndSymbols::SaveFileClick);
    connect(OpenFile, &QAction::triggered, this, &TMAPLinkSidesAndSymbols::OpenFileClick);
    connect(FindEdit, &QLineEdit::textChanged, this, [this] { FindEditChange(); });
    connect(SortCB, &QCheckBox::clicked, this, &TMAPLinkSidesAndSymbols::SortCBClick);

    // This call must come last, because FormCreate fills the tab bar and both lists built above.
    FormCreate();
}

void TMAPLinkSidesAndSymbols::FormCreate()
{
    // The symbol preview is cleared first, so it is blank even when a check below fails and the
    // window closes.
    ShowLinkSymbolPreview(-1);
    if (MapData.MapHexCount <= 0) {
        Error(this, QStringLiteral("A valid map must be loaded before this routine can be used"));
        CloseOnPaint = true;
        return;
    }
    if (LineDefs.empty()) {
        Error(this, QStringLiteral("At least one valid line type must be defined before this routine can be used"));
        CloseOnPaint = true;
        return;
    }
    if (TerrainSymbolCount() == 0) {
        Error(this, QStringLiteral("At least one valid mapboard symbol must be defined before this routine can be used"));
        CloseOnPaint = true;
        return;
    }
    // The table is reset only when it is empty, so links loaded earlier are kept.
    if (LineSymbolLinks.empty()) ResetLineSymbolLinks();
    // Every type gets a whole row to edit; what the table holds beyond stays and is saved back.
    FitLineSymbolLinks();
    {
        // Signals stay blocked while the tabs are rebuilt, so Tab1Change cannot run on a
        // half-built tab bar. It is called once explicitly after the block ends.
        const QSignalBlocker block(Tab1);
        while (Tab1->count() > 0) Tab1->removeTab(0);
        for (const linedefs_struct& d : LineDefs) Tab1->addTab(d.LineName);
        Tab1->setCurrentIndex(0);
    }
    Tab1Change();
}

void TMAPLinkSidesAndSymbols::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TMAPLinkSidesAndSymbols::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    FormPaint();
}

void TMAPLinkSidesAndSymbols::FormPaint()
{
    // The checks run in the constructor, before any modal loop exists, so the window cannot close
    // there. Closing is deferred to the first paint instead.
    if (!CloseOnPaint) return;
    // Closed once the paint is over: the modal loop then returns 3.
    QTimer::singleShot(0, this, [this] { done(3); });
    // hide takes the window off screen at once, while done(3) waits for the event loop.
    hide();
}

void TMAPLinkSidesAndSymbols::FormActivate()
{
    LinksChanged = false;
    if (Tab1->count() == 0) return;
    // Whichever branch runs, Tab1Change runs exactly once: through the currentChanged signal or
    // through the direct call.
    if (Tab1->currentIndex() != 0) Tab1->setCurrentIndex(0);   // runs Tab1Change
    else Tab1Change();
}

void TMAPLinkSidesAndSymbols::Tab1Change()
{
    const int tab = Tab1->currentIndex();
    // The tab index must fall inside LineDefs before its name is read.
    if (tab < 0 || static_cast<std::size_t>(tab) >= LineDefs.size()) return;
    Label4->setText(QStringLiteral("(") + LineDefs[static_cast<std::size_t>(tab)].LineName + QStringLiteral(")"));
    FillConfigurationList();
    FillLinkSymbolList();
}

void TMAPLinkSidesAndSymbols::FillConfigurationList()
{
    ListBox1->clear();
    const int tab = Tab1->currentIndex();
    if (tab < 0 || static_cast<std::size_t>(tab) >= LineSymbolLinks.size()) return;
    const std::size_t length = LineSymbolLinks[static_cast<std::size_t>(tab)].Symbols.size();
    // Listing stops at the row's length or at the first configuration with an empty name,
    // whichever comes first. This keeps list row i equal to configuration index i.
    for (int i = 0; static_cast<std::size_t>(i) < length && !LineConfigName(i).isEmpty(); ++i)
        ListBox1->addItem(LineConfigRowText(tab, i));
}

void TMAPLinkSidesAndSymbols::FillLinkSymbolList()
{
    TerLst->clear();
    // ListSymbolsInDisplayOrder refills ListedSymbols, so TerLst row i stands for symbol
    // ListedSymbols[i].
    ListSymbolsInDisplayOrder(TerrainSetKind, -1, ListedSymbols);
    for (std::int32_t s : ListedSymbols)
        TerLst->addItem(s >= 0 && s < TerrainSymbolCount() ? TerrainSymbolSets[0].Symbols[static_cast<std::size_t>(s)].Name : QString());
}

void TMAPLinkSidesAndSymbols::ListBox1Click()
{
    const int c = ListBox1->currentRow();
    const int tab = Tab1->currentIndex();
    if (c < 0) return;
    ShowConfigurationPreview(c);
    Button1->setEnabled(false);
    // The entry stays NoLinkSymbol when the tab or configuration is outside the table. "None" is
    // enabled only when the cell names a valid symbol, which is then selected in TerLst and
    // previewed.
    std::int32_t entry = NoLinkSymbol;
    if (tab >= 0 && static_cast<std::size_t>(tab) < LineSymbolLinks.size()) {
        const std::vector<std::int32_t>& row = LineSymbolLinks[static_cast<std::size_t>(tab)].Symbols;
        if (static_cast<std::size_t>(c) < row.size()) entry = row[static_cast<std::size_t>(c)];
    }
    if (entry >= 0 && entry < TerrainSymbolCount()) {
        Button1->setEnabled(true);
        SelectSymbolInList(entry);
        ShowLinkSymbolPreview(entry);
    } else {
        ShowLinkSymbolPreview(-1);
    }
}

void TMAPLinkSidesAndSymbols::TerLstClick()
{
    const int row = TerLst->currentRow();
    // A single click only previews a symbol. The table changes only on a double click.
    if (row < 0 || static_cast<std::size_t>(row) >= ListedSymbols.size()) return;
    ShowLinkSymbolPreview(ListedSymbols[static_cast<std::size_t>(row)]);
}

void TMAPLinkSidesAndSymbols::TerLstDblClick()
{
    const int row = TerLst->currentRow();
    // The row is checked against both the symbol count and the length of ListedSymbols before it
    // is used as an index.
    if (row < 0 || row >= TerrainSymbolCount() || static_cast<std::size_t>(row) >= ListedSymbols.size()) {
        Error(this, QStringLiteral("No Symbol was selected."));
        return;
    }
    if (!SetConfigurationLink(ListedSymbols[static_cast<std::size_t>(row)])) return;
    Button1->setEnabled(true);
    LinksChanged = true;
}

// Writes one cell and returns false after showing an error when no configuration is selected or
// the tab or configuration lies outside the table.
bool TMAPLinkSidesAndSymbols::SetConfigurationLink(std::int32_t symbol)
{
    const int c = ListBox1->currentRow();
    const int tab = Tab1->currentIndex();
    if (c < 0) {
        Error(this, QStringLiteral("No Line Configuration was selected."));
        return false;
    }
    if (tab < 0 || static_cast<std::size_t>(tab) >= LineSymbolLinks.size()) {
        Error(this, QStringLiteral("Tab value out of bounds."));
        return false;
    }
    std::vector<std::int32_t>& row = LineSymbolLinks[static_cast<std::size_t>(tab)].Symbols;
    if (static_cast<std::size_t>(c) >= row.size()) {
        Error(this, QStringLiteral("Line Configuration value out of bounds."));
        return false;
    }
    row[static_cast<std::size_t>(c)] = symbol;
    // The configuration list is refilled so the changed row shows its new symbol. The selected row
    // and scroll position are kept so the view does not jump.
    const int top = ListBox1->verticalScrollBar()->value();
    FillConfigurationList();
    ListBox1->setCurrentRow(c);
    ListBox1->verticalScrollBar()->setValue(top);
    // Clearing a link also disables "None", since there is nothing left to clear.
    if (symbol == NoLinkSymbol) Button1->setEnabled(false);
    return true;
}

void TMAPLinkSidesAndSymbols::Button1Click()
{
    if (SetConfigurationLink(NoLinkSymbol)) LinksChanged = true;
}

void TMAPLinkSidesAndSymbols::Button4Click()
{
    // Only the first button, "OK", returns 1. "Cancel" or closing the box leaves the table
    // untouched.
    if (Dialogs::MessageBox(QStringLiteral("Confirm"),
                            QStringLiteral("Really want to clear all existing line to symbol links?"),
                            {QStringLiteral("OK"), QStringLiteral("Cancel")}, this) != 1)
        return;
    LinksChanged = true;
    ResetLineSymbolLinks();
    const int selected = ListBox1->currentRow();
    const int top = ListBox1->verticalScrollBar()->value();
    FillConfigurationList();
    // The previous selection is restored only while that row still exists. A previous row of -1
    // just clears the selection.
    if (selected < ListBox1->count()) ListBox1->setCurrentRow(selected);
    ListBox1->verticalScrollBar()->setValue(top);
}

void TMAPLinkSidesAndSymbols::Button3Click()
{
    // The second button, "OK", returns 2. The window closes whether or not the save is chosen or
    // succeeds.
    if (LinksChanged &&
        Dialogs::MessageBox(QStringLiteral("Confirm"), QStringLiteral("Save line-symbol link changes to file?"),
                            {QStringLiteral("No"), QStringLiteral("OK")}, this) == 2)
        SaveFileClick();
    accept();
}

void TMAPLinkSidesAndSymbols::SaveFileClick()
{
    // LinksChanged is cleared only when the save reports success, so a failed save still counts as
    // unsaved.
    if (SaveLineSymbolLinks()) LinksChanged = false;
}

void TMAPLinkSidesAndSymbols::OpenFileClick()
{
    LinkFileName.clear();
    // After a successful load the rows are refitted, so each line type again has a full row. The
    // configuration list is refilled whether or not the load succeeded.
    if (LoadLineSymLinkFile(LinkFileName, 1)) FitLineSymbolLinks();
    FillConfigurationList();
}

void TMAPLinkSidesAndSymbols::FindEditChange()
{
    QStringList rows;
    for (int r = 0; r < TerLst->count(); ++r) rows.push_back(TerLst->item(r)->text());
    // The search runs over the texts shown in TerLst, so matches follow the current display order.
    // No match leaves the selection as it is.
    const int row = FindRowByPrefix(rows, FindEdit->text());
    if (row < 0) return;
    TerLst->setCurrentRow(row);
    TerLstClick();
}

void TMAPLinkSidesAndSymbols::SortCBClick()
{
    // Passes 1 for sorted and 0 for unsorted. Rebuilding changes which symbol each row stands for,
    // so the preview is cleared rather than left showing a stale pick.
    BuildSymbolOrder(SortCB->isChecked() ? 1 : 0, TerrainSetKind);
    FillLinkSymbolList();
    ShowLinkSymbolPreview(-1);
}

void TMAPLinkSidesAndSymbols::ShowConfigurationPreview(int configuration)
{
    // The picture is drawn at the label's own size, so it fills the 91 by 91 frame.
    TBitmap picture(Image1->width(), Image1->height());
    DrawConfigurationPreview(&picture, MapGridKind(), configuration);
    Image1->setPixmap(QPixmap::fromImage(picture.Image()));
}

void TMAPLinkSidesAndSymbols::ShowLinkSymbolPreview(int symbol) { ShowTerrainSymbolImage(Image2, symbol); }

void TMAPLinkSidesAndSymbols::SelectSymbolInList(int symbol)
{
    // If the symbol is not listed, the TerLst selection is left unchanged.
    const auto at = std::find(ListedSymbols.begin(), ListedSymbols.end(), symbol);
    if (at != ListedSymbols.end()) TerLst->setCurrentRow(static_cast<int>(at - ListedSymbols.begin()));
}
