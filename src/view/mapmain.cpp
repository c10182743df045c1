/*
 * Builds the main window and its map view, and holds the operations that redraw the map, size the
 * view buffers and switch menus and buttons between states. TMainForm lays out a tool column of
 * three stacked tool panels, the map panel with TMapWinView and its scroll bars, a side dock, an
 * information column and a bottom status row; TMapWinView only forwards its paint, resize and
 * mouse events to the form. The form's handlers run in a fixed order: FormCreate at the end of
 * construction, FormShow on the first show, FormPaint on every paint, and FormCloseQuery and
 * FormClose at closing. The renderer draws into MapBuffer, BlitMapBuffer takes the result to the
 * map window, and that window's paintEvent shows MapWinBitmap. Menu items and tool buttons are
 * looked up by object name, so renaming one breaks every lookup of it.
 */
#include "view/mapmain.h"

#include "core/Global_defaults.h"
#include "core/Hand_off.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "core/Side_files.h"
#include "core/Game_records.h"
#include "state/Los_overlay.h"
#include "mapstruct/forms/TUVOPlotsmith.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/Picture_block.h"
#include "core/Play_records.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "view/Design_tools.h"
#include "view/Tile_build.h"
#include "view/Game_commands.h"
#include "render/General_graphics.h"
#include "view/Map_commands.h"
#include "view/Map_feedback.h"
#include "view/Unit_drag.h"
#include "state/Tool_state.h"
#include "view/Menus.h"
#include "platform/Message_dialog.h"
#include "render/Renderer.h"
#include "view/Map_blit.h"
#include "view/View_buffers.h"
#include "view/forms/TAboutQEL3.h"
#include "view/forms/TQEL_PrefsForm.h"
#include "state/View_state.h"


#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QHeaderView>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <map>

// The constructor sets this, and the destructor clears it only while it still points at that form.
TMainForm* MainForm = nullptr;

// This accessor and MainMapWindow accept a null form and return null for it.
QLabel* MainStatusBar(TMainForm* form)
{
    return form ? form->StatusBar : nullptr;
}

QWidget* MainMapWindow(TMainForm* form)
{
    return form ? form->MapWin : nullptr;
}

QWidget* MainWindowWidget(TMainForm* form)
{
    return form;
}

TMainForm* MainFormOf(QWidget* widget)
{
    return qobject_cast<TMainForm*>(widget);
}

namespace {

// The table is built on first use inside the function. RegisterProgramCursors fills keys 1 and 2,
// which FormCreate also stores in HandCursor and ZoomCursor.
std::map<int, QCursor>& CursorTable()
{
    static std::map<int, QCursor> table;
    return table;
}

// A name is tried first as a menu action and then as a tool button; a name that matches neither
// changes nothing.
void SetVisible(TMainForm* form, const char* name, bool visible)
{
    if (QAction* a = form->Item(QLatin1String(name))) a->setVisible(visible);
    else if (QToolButton* b = form->Button(QLatin1String(name))) b->setVisible(visible);
}

void SetEnabled(TMainForm* form, const char* name, bool enabled)
{
    if (QAction* a = form->Item(QLatin1String(name))) a->setEnabled(enabled);
    else if (QToolButton* b = form->Button(QLatin1String(name))) b->setEnabled(enabled);
}

// A small glyph for a tool button (the buttons carry no captions; the hint names them), in the
// button text colours of the scheme in use, enabled and disabled.
QPixmap GlyphPixmap(const QString& glyph, const QColor& colour)
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(colour);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return pm;
}

QIcon GlyphIcon(const QString& glyph)
{
    // The colours come from the application palette when the icon is made; a later palette change
    // does not recolour icons already built.
    const QPalette pal = QApplication::palette();
    QIcon icon;
    icon.addPixmap(GlyphPixmap(glyph, pal.color(QPalette::Active, QPalette::ButtonText)), QIcon::Normal);
    icon.addPixmap(GlyphPixmap(glyph, pal.color(QPalette::Disabled, QPalette::ButtonText)), QIcon::Disabled);
    return icon;
}

}  // namespace

// ---- the map window ---------------------------------------------------------------------------

TMapWinView::TMapWinView(TMainForm* form, QWidget* parent) : QWidget(parent), form_(form)
{
    setObjectName(QStringLiteral("MapWin"));
    // paintEvent covers the whole area with either the bitmap or a black fill, so Qt skips
    // clearing the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(50, 50);
    setMouseTracking(true);   // every pointer move reaches MapWinMouseMove, not only drags
}

void TMapWinView::paintEvent(QPaintEvent*)
{
    // FormPaint runs before the bitmap is drawn, so a fatal start-up or a pending command-line
    // file is handled on the first paint of either window.
    if (form_) form_->FormPaint();
    QPainter p(this);
    // MapPnlResize sizes MapWinBitmap to this widget, and the bitmap is drawn unscaled at the
    // top-left corner; without it, or while it is empty, the area is black.
    if (MapWinBitmap && !MapWinBitmap->Empty())
        p.drawImage(0, 0, MapWinBitmap->Image());
    else
        p.fillRect(rect(), Qt::black);
}

void TMapWinView::resizeEvent(QResizeEvent*)
{
    // MapPnlResize reads the new size from the widget itself, so the event is not needed.
    if (form_) form_->MapPnlResize();
}

void TMapWinView::mousePressEvent(QMouseEvent* event)
{
    // Positions are rounded to whole pixels in widget coordinates.
    const QPoint at = event->position().toPoint();
    if (form_) form_->MapWinMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TMapWinView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (form_) form_->MapWinMouseMove(event->modifiers(), at.x(), at.y());
}

void TMapWinView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's own double-click handler passes the event on to mousePressEvent, so
    // MapWinMouseDown runs for the second press before MapWinDblClick.
    QWidget::mouseDoubleClickEvent(event);
    if (form_) form_->MapWinDblClick();
}

void TMapWinView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (form_) form_->MapWinMouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

// ---- the main window ------------------------------------------------------------------------------

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    // This is set first so that the code run by the rest of construction, FormCreate included, can
    // reach the form through the global.
    MainForm = this;
    SetMessageDialogOwner(this);
    resize(1024, 720);
    BuildMenus();
    BuildPanels();
    // This must follow BuildMenus and BuildPanels, because commands are bound by looking up
    // actions and buttons by name.
    InstallMenuCommands(this);  // binds every other menu item and tool button to its command

    XTW = new QTimer(this);
    XTW->setObjectName(QStringLiteral("XTW"));
    // XTW closes the window 500 ms after an unattended tile build, and ShowPlotsmithTimer shows
    // the tile builder one second after the first show; each timer stops itself on its first tick.
    XTW->setInterval(500);
    connect(XTW, &QTimer::timeout, this, &TMainForm::XTWTimer);
    ShowPlotsmithTimer = new QTimer(this);
    ShowPlotsmithTimer->setObjectName(QStringLiteral("ShowPlotsmithTimer"));
    ShowPlotsmithTimer->setInterval(1000);
    connect(ShowPlotsmithTimer, &QTimer::timeout, this, &TMainForm::ShowPlotsmithTimerTimer);
    dragDropTimer = new QTimer(this);
    dragDropTimer->setObjectName(QStringLiteral("dragDropTimer"));
    dragDropTimer->setInterval(250);
    connect(dragDropTimer, &QTimer::timeout, this, &TMainForm::dragDropTimerTimer);

    // UnDoIt and btnDebug exist only once BuildPanels has run.
    connect(UnDoIt, &QToolButton::clicked, this, &TMainForm::UnDoItClick);
    connect(btnDebug, &QToolButton::clicked, this, &TMainForm::btnDebugClick);
    // Key preview: the window sees the key presses of its controls first (FormKeyDown).
    QCoreApplication::instance()->installEventFilter(this);

    // FormCreate comes last because it uses the panels, the timers (it stops dragDropTimer) and
    // menu items such as gmePopToggleDspMde.
    FormCreate();
}

TMainForm::~TMainForm()
{
    if (MainForm == this) MainForm = nullptr;
    if (MessageDialogOwner() == this) SetMessageDialogOwner(nullptr);
}

// findChild searches all descendants by object name and returns the first match, or null.
QAction* TMainForm::Item(const QString& name) const { return findChild<QAction*>(name); }

QToolButton* TMainForm::Button(const QString& name) const { return findChild<QToolButton*>(name); }

void TMainForm::BuildMenus()
{
    // The menu bar and the pop-ups come from the command table (view/Menus).
    BuildMenuBar(this);
    connect(Item(QStringLiteral("Exit1")), &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(Item(QStringLiteral("AboutPlotsmith")), &QAction::triggered, this, &TMainForm::AboutPlotsmithClick);
    connect(Item(QStringLiteral("MM_SetPreferences")), &QAction::triggered, this, &TMainForm::MM_SetPreferencesClick);
}

void TMainForm::BuildPanels()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainClient"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    outer->addLayout(row, 1);

    // Each button is 28x28 and placed at an absolute position inside its panel, with no layout.
    auto makeButton = [](QWidget* parent, const char* name, const char* hint, const QIcon& icon, int x,
                         int y, bool enabled) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QLatin1String(hint));
        b->setIcon(icon);
        b->setAutoRaise(true);
        b->setGeometry(x, y, 28, 28);
        b->setEnabled(enabled);
        return b;
    };
    // Each panel is 68 pixels wide at x = 6, with a 14-pixel caption across its top.
    auto makePanel = [](QWidget* parent, const char* name, const char* label, int top, int height) {
        auto* p = new QWidget(parent);
        p->setObjectName(QLatin1String(name));
        p->setGeometry(6, top, 68, height);
        auto* l = new QLabel(QLatin1String(label), p);
        l->setGeometry(0, 0, 68, 14);
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setPointSize(7);
        l->setFont(f);
        return p;
    };

    // The tool column: three tool-button panels stacked at one place, the display panel, Debug.
    SCPanel = new QWidget(central);
    SCPanel->setObjectName(QStringLiteral("SCPanel"));
    SCPanel->setFixedWidth(80);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DialogOpenButton);
    const QIcon saveIcon = style()->standardIcon(QStyle::SP_DialogSaveButton);

    // All three tool panels sit at the same place at the top of SCPanel; only the map-editing one
    // is left visible here.
    pnlMapEdtSpdBtns = makePanel(SCPanel, "pnlMapEdtSpdBtns", "Map Editing", 4, 150);
    makeButton(pnlMapEdtSpdBtns, "OpnMap", "Open Map Fiile", openIcon, 4, 18, true);
    makeButton(pnlMapEdtSpdBtns, "SB_SaveMap", "Save Map File", saveIcon, 36, 18, false);
    makeButton(pnlMapEdtSpdBtns, "Quick_Syms", "Symbols", GlyphIcon(QStringLiteral("S")), 4, 50, false);
    makeButton(pnlMapEdtSpdBtns, "Quick_Lines", "Lines", GlyphIcon(QStringLiteral("L")), 36, 50, false);
    makeButton(pnlMapEdtSpdBtns, "Quick_Sides", "Side", GlyphIcon(QStringLiteral("H")), 4, 82, false);
    makeButton(pnlMapEdtSpdBtns, "Quick_Txt", "Text", GlyphIcon(QStringLiteral("T")), 36, 82, false);
    makeButton(pnlMapEdtSpdBtns, "Quick_Elv", "Elevation", GlyphIcon(QStringLiteral("E")), 4, 114, false);
    makeButton(pnlMapEdtSpdBtns, "Quick_Sketch", "Sketch Mode", GlyphIcon(QStringLiteral("K")), 36, 114, false);
    makeButton(pnlMapEdtSpdBtns, "Quick_XMode", "Clear Design Mode", GlyphIcon(QStringLiteral("X")), 20, 146, false);
    // The last button sits at y = 146 and is 28 pixels high, so it ends at 174; the panel is
    // therefore raised from 150 to 178 to hold it.
    pnlMapEdtSpdBtns->setFixedHeight(178);
    pnlMapEdtSpdBtns->resize(68, 178);

    pnlGmeEdtSpdBtns = makePanel(SCPanel, "pnlGmeEdtSpdBtns", "Game Editing", 4, 178);
    makeButton(pnlGmeEdtSpdBtns, "OpnGme", "Open Game File", openIcon, 4, 18, true);
    makeButton(pnlGmeEdtSpdBtns, "SB_SaveGame", "Save Game File", saveIcon, 36, 18, false);
    makeButton(pnlGmeEdtSpdBtns, "SB_LOSPTP", "Check point/unit to point/unit LOS's", GlyphIcon(QStringLiteral("V")), 4, 50, true);
    makeButton(pnlGmeEdtSpdBtns, "SB_LogOn", "Player LogOn", QIcon(), 36, 50, true)->setText(QStringLiteral("Plr"));
    pnlGmeEdtSpdBtns->hide();

    pnlGmePlySpdBtns = makePanel(SCPanel, "pnlGmePlySpdBtns", "Game Play", 4, 178);
    Label7 = new QLabel(QStringLiteral("Turn: 000"), pnlGmePlySpdBtns);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(0, 14, 68, 14);
    makeButton(pnlGmePlySpdBtns, "SpeedButton1", "Open Game File", openIcon, 4, 30, true);
    auto* rpl = makeButton(pnlGmePlySpdBtns, "sbGmeReplay", "Sketch Mode", QIcon(), 36, 30, true);
    rpl->setText(QStringLiteral("Rpl"));
    makeButton(pnlGmePlySpdBtns, "SpeedButton15", "Check point/unit to point/unit LOS's", GlyphIcon(QStringLiteral("V")), 4, 62, true);
    makeButton(pnlGmePlySpdBtns, "sbGmeLogOn", "Player LogOn", QIcon(), 36, 62, true)->setText(QStringLiteral("Plr"));
    pnlGmePlySpdBtns->hide();

    // At y = 190, the display panel begins below the 178-pixel tool panels, which end at 182.
    Panel1 = makePanel(SCPanel, "Panel1", "Display", 190, 110);
    ZoomIn = makeButton(Panel1, "ZoomIn", "Zoom In", GlyphIcon(QStringLiteral("+")), 6, 18, false);
    ZoomOut = makeButton(Panel1, "ZoomOut", "Zoom Out", GlyphIcon(QStringLiteral("-")), 36, 18, false);
    auto* zpanel = new QWidget(Panel1);
    zpanel->setObjectName(QStringLiteral("ZPanel"));
    zpanel->setGeometry(0, 50, 68, 56);
    auto* zl = new QLabel(QStringLiteral("Zoom"), zpanel);
    zl->setGeometry(0, 0, 68, 14);
    zl->setAlignment(Qt::AlignCenter);
    lblZmScale = new QLabel(QStringLiteral("100%"), zpanel);
    lblZmScale->setObjectName(QStringLiteral("lblZmScale"));
    lblZmScale->setGeometry(0, 14, 68, 14);
    lblZmScale->setAlignment(Qt::AlignCenter);
    auto* qzp = new QToolButton(zpanel);
    qzp->setObjectName(QStringLiteral("QZmP"));
    qzp->setText(QStringLiteral("+"));
    qzp->setGeometry(8, 30, 24, 22);
    qzp->setEnabled(false);
    auto* qzm = new QToolButton(zpanel);
    qzm->setObjectName(QStringLiteral("QZmM"));
    qzm->setText(QStringLiteral("-"));
    qzm->setGeometry(36, 30, 24, 22);
    qzm->setEnabled(false);

    // Debug sits below the display panel, which ends at 190 + 110 = 300.
    btnDebug = new QToolButton(SCPanel);
    btnDebug->setObjectName(QStringLiteral("btnDebug"));
    btnDebug->setText(QStringLiteral("Debug"));
    btnDebug->setGeometry(10, 310, 60, 24);
    auto* pal = new QLabel(SCPanel);
    pal->setObjectName(QStringLiteral("ZulPal"));
    pal->hide();
    row->addWidget(SCPanel);

    // The map panel: the map window with its scroll bars.
    MapPnl = new QWidget(central);
    MapPnl->setObjectName(QStringLiteral("MapPnl"));
    auto* grid = new QGridLayout(MapPnl);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // MapWin fills cell (0,0), with the vertical bar to its right and the horizontal bar below it.
    // The row stretch of 1 gives the map panel all the width the fixed-width columns leave over.
    MapWin = new TMapWinView(this, MapPnl);
    ScrollVert = new QScrollBar(Qt::Vertical, MapPnl);
    ScrollVert->setObjectName(QStringLiteral("ScrollVert"));
    ScrollVert->setEnabled(false);
    ScrollHorz = new QScrollBar(Qt::Horizontal, MapPnl);
    ScrollHorz->setObjectName(QStringLiteral("ScrollHorz"));
    ScrollHorz->setEnabled(false);
    grid->addWidget(MapWin, 0, 0);
    grid->addWidget(ScrollVert, 0, 1);
    grid->addWidget(ScrollHorz, 1, 0);
    row->addWidget(MapPnl, 1);

    // The side panel that holds a design panel while one is open.
    VPanel = new QWidget(central);
    VPanel->setObjectName(QStringLiteral("VPanel"));
    VPanel->setFixedWidth(220);
    auto* side = new QVBoxLayout(VPanel);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    VPBtn = new QToolButton(VPanel);
    VPBtn->setObjectName(QStringLiteral("VPBtn"));
    VPBtn->setText(QStringLiteral("->"));
    VPBtn->setToolTip(QStringLiteral("Toggle Information Panel On/Off"));
    VPBtn->hide();
    side->addWidget(VPBtn);
    DockPanel = new QWidget(VPanel);
    DockPanel->setObjectName(QStringLiteral("DockPanel"));
    auto* dock = new QVBoxLayout(DockPanel);
    dock->setContentsMargins(0, 0, 0, 0);
    side->addWidget(DockPanel, 1);
    row->addWidget(VPanel);

    // The information column.
    MHIBox = new QWidget(central);
    MHIBox->setObjectName(QStringLiteral("MHIBox"));
    MHIBox->setFixedWidth(150);
    auto* info = new QVBoxLayout(MHIBox);
    info->setContentsMargins(4, 4, 4, 4);
    pnlMapInfo = new QWidget(MHIBox);
    pnlMapInfo->setObjectName(QStringLiteral("pnlMapInfo"));
    auto* mapInfo = new QVBoxLayout(pnlMapInfo);
    mapInfo->setContentsMargins(0, 0, 0, 0);
    MHI_Hex = new QLabel(QStringLiteral("LOC:-"), pnlMapInfo);
    MHI_Hex->setObjectName(QStringLiteral("MHI_Hex"));
    MapElv = new QLabel(QStringLiteral("ELEV:-"), pnlMapInfo);
    MapElv->setObjectName(QStringLiteral("MapElv"));
    auto* board = new QLabel(QStringLiteral("MAP/GAME BOARD"), pnlMapInfo);
    board->setObjectName(QStringLiteral("Label5"));
    TerMemo = new QPlainTextEdit(pnlMapInfo);
    TerMemo->setObjectName(QStringLiteral("TerMemo"));
    TerMemo->setReadOnly(true);
    mapInfo->addWidget(MHI_Hex);
    mapInfo->addWidget(MapElv);
    mapInfo->addWidget(board);
    mapInfo->addWidget(TerMemo, 1);
    info->addWidget(pnlMapInfo, 1);
    pnlGmeInfo = new QWidget(MHIBox);
    pnlGmeInfo->setObjectName(QStringLiteral("pnlGmeInfo"));
    auto* gmeInfo = new QVBoxLayout(pnlGmeInfo);
    gmeInfo->setContentsMargins(0, 0, 0, 0);
    Label4 = new QLabel(QStringLiteral("GAME:"), pnlGmeInfo);
    Label4->setObjectName(QStringLiteral("Label4"));
    lblGmePlr = new QLabel(QStringLiteral("Player:-"), pnlGmeInfo);
    lblGmePlr->setObjectName(QStringLiteral("lblGmePlr"));
    untStatsGrid = new QTableWidget(1, 4, pnlGmeInfo);
    untStatsGrid->setObjectName(QStringLiteral("untStatsGrid"));
    untStatsGrid->horizontalHeader()->hide();
    untStatsGrid->verticalHeader()->hide();
    untStatsGrid->horizontalHeader()->setDefaultSectionSize(100);
    // Each row is one line of text plus 2 pixels high.
    untStatsGrid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    untStatsGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    untStatsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    untStatsGrid->hide();
    // The read-outs of the narrow column wrap rather than lose their ends.
    for (QLabel* readOut : {MHI_Hex, MapElv, Label4, lblGmePlr}) readOut->setWordWrap(true);
    gmeInfo->addWidget(Label4);
    gmeInfo->addWidget(lblGmePlr);
    gmeInfo->addWidget(untStatsGrid, 1);
    // A press on the game information panel reaches eventFilter, which calls pnlGmeInfoClick.
    pnlGmeInfo->installEventFilter(this);
    pnlGmeInfo->hide();
    info->addWidget(pnlGmeInfo);
    row->addWidget(MHIBox);

    // The bottom panel: Undo and the status text.
    Panel2 = new QWidget(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(4, 2, 4, 2);
    UnDoIt = new QToolButton(Panel2);
    UnDoIt->setObjectName(QStringLiteral("UnDoIt"));
    UnDoIt->setText(QStringLiteral("Undo"));
    UnDoIt->setEnabled(false);
    StatusBar = new QLabel(Panel2);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFrameShape(QFrame::StyledPanel);
    bottom->addWidget(UnDoIt);
    bottom->addWidget(StatusBar, 1);
    outer->addWidget(Panel2);

    setCentralWidget(central);
}

void TMainForm::FormCreate()
{
    GameName = StartupStamp();
    DebugTrace = 0;
    // Every piece is revealed only when the program was started with --reveal-all.
    LosLineShown = 0;
    FormClosing = 0;
    dragDropTimer->stop();

    // If the program folders cannot be set up, the rest is skipped. StartupFatal = 1 then makes
    // FormPaint close the window and closeEvent skip the save question.
    if (InitProgramFolders() < 0) {
        StartupFatal = 1;
        return;
    }
    ApplyEdition(this, Edition);
    HoverBoxShown = 0;
    InitGlobalDefaults();
    MapBufferHolder.Free();
    OverlayBufferHolder.Free();

    MarkerSaveBitmap.reset();
    MarkerSaveBitmap = std::make_unique<TBitmap>(320, 320);
    PaletteBitmap.reset();
    PaletteBitmap = std::make_unique<TBitmap>();
    if (!PaletteBitmap->LoadFromFile(ProgramFolder + QStringLiteral("system\\xpal.bmp")))
        PaletteBitmap->SetSize(0, 0);  // no palette picture: the colour pickers show an empty one

    // These numbers are the keys RegisterProgramCursors uses, so both must change together.
    HandCursor = 1;
    ZoomCursor = 2;
    RegisterProgramCursors();
    MapWin->setCursor(ProgramCursor(HandCursor));

    MapFontNames = QFontDatabase::families();

    // The path is built with backslashes and turned into local form by ToLocalPath; a missing or
    // unreadable icon leaves the default one.
    const QString icon = ToLocalPath(ProgramFolder + QStringLiteral("system\\jexPS.ico"));
    if (LocalFileExists(icon)) {
        const QIcon appIcon(icon);
        if (!appIcon.isNull()) {
            QApplication::setWindowIcon(appIcon);
            setWindowIcon(appIcon);
        }
    }

    LoadPreferences();
    SaveRestoreFormPosition(this, 0, 0);
    DrawSplashScreen(this);
    UpdateMainCaption(this);

    // Only the first start-up argument is used, and only when it names an existing file; FormPaint
    // then opens it.
    CommandLineFilePending = static_cast<int>(StartupArguments.size());
    if (CommandLineFilePending > 0) {
        CommandLineFile = StartupArguments.front();
        if (!LocalFileExists(CommandLineFile)) CommandLineFilePending = 0;
    }

    // The tile-map edition reads a process file instead of loading the recent files, the undo
    // folder and the brushes. On a build hand-off, its window is made nearly invisible at an
    // opacity of 10/255, about 0.04.
    if (Edition != EditionTileMap) {
        LoadRecentFiles();
        FillReopenMenu(this);
        PrepareUndoFolder(this);
        LoadBrushPatterns(this);
        HideSidePanel(this);
    } else {
        BuilderHandOffCommand = ReadProcessFile(this);
        HideSidePanel(this);
        if (BuilderHandOffCommand == HandOffBuild) setWindowOpacity(10.0 / 255.0);
    }

    SetSingleHexHighlight(-1, 65280);
    MHI_Hex->setText(QStringLiteral("LOC:-"));
    MapElv->setText(QString());
    ButtonHeld = 0;
    PressHex = -1;
    StackDisplayMode = 1;
    gmePopToggleDspMde->setText(QStringLiteral("Display Mode: Stacks"));
}

void TMainForm::FormShow()
{
    // Only the tile-map edition does anything here, and nothing happens after a fatal start.
    // Without a build hand-off, its timer shows the tile builder one second later.
    if (Edition != EditionTileMap || StartupFatal) return;
    if (BuilderHandOffCommand != HandOffBuild) {
        ShowPlotsmithTimer->start();
        return;
    }
    // The build runs to completion during the first show: success gives exit status 0 and failure
    // gives 1, and XTW then closes the window.
    ProgramExitStatus = RunUnattendedTileBuild(this) ? 0 : 1;
    MapData.MapLoaded = 0;  // the close query then asks nothing about the map
    XTW->start();
}

void TMainForm::FormPaint()
{
    // PaintSeen counts the paints of both the main window and the map window, since both call
    // here.
    ++PaintSeen;
    if (StartupFatal == 1) {
        // Several paints may each queue a close; closeEvent accepts every one after the first
        // without running FormClose again.
        if (!closed_) QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (CommandLineFilePending != 0) {
        // The flag is cleared before the open is queued, so later paints do not open the file
        // again.
        CommandLineFilePending = 0;
        const QString file = CommandLineFile;
        // Opened from the message loop, as a menu command would open it: the window is up.
        QTimer::singleShot(0, this, [this, file] { OpenFileByKind(this, file); });
    }
}

void TMainForm::FormResize()
{
    if (FormClosing != 0) return;
    // The window is kept at 250x200 or larger: resizing to 200x300 calls resize(250, 300), whose
    // own resize event then passes unchanged.
    const int w = width() < 250 ? 250 : width();
    const int h = height() < 200 ? 200 : height();
    if (w != width() || h != height()) resize(w, h);
}

// A result below 0 from AskSaveChanges keeps the window open.
void TMainForm::FormCloseQuery(bool& CanClose) { CanClose = AskSaveChanges(this) >= 0; }

void TMainForm::FormClose()
{
    // FormClosing stops FormResize, the redraw in MapPnlResize and key handling while the data and
    // bitmaps are freed.
    FormClosing = 1;
    ResetAllData();
    PendingHexSide.clear();
    PendingHexLine.clear();
    DeleteReplayStartPoint();
    RemoveOwnUndoFolder();

    MarkerSaveBitmap.reset();
    MapWinBitmap.reset();
    MapBufferHolder.Free();
    OverlayBufferHolder.Free();
    ObjectHitBitmapHolder.Free();
    Prefs.TableImageBitmap.reset();
    PaletteBitmap.reset();
    BrushPatternBitmaps.clear();

    // The other editions save the window position and the preferences; the tile-map edition only
    // deletes its process file.
    if (Edition != EditionTileMap) {
        SaveRestoreFormPosition(this, 1, 0);
        SavePreferences();
    } else {
        DeleteProcessFile();
    }
}

void TMainForm::XTWTimer()
{
    // The timer is stopped first, so it closes the window only once.
    XTW->stop();
    close();
}

void TMainForm::ShowPlotsmithTimerTimer()
{
    ShowPlotsmithTimer->stop();
    // The tile builder is shown only if UVOPlotsmith is set after preparation.
    PrepareTileBuilder(UVOPlotsmith);
    if (UVOPlotsmith) UVOPlotsmith->show();
}

void TMainForm::Exit1Click() { close(); }

void TMainForm::AboutPlotsmithClick() { ShowAboutWindow(this); }

void TMainForm::MM_SetPreferencesClick()
{
    auto* prefs = new TQEL_PrefsForm(this);
    Dialogs::ShowModal(prefs);
    // The map is redrawn after the dialog closes so that it reflects the preferences; without
    // hexes there is nothing to redraw.
    if (MapData.MapHexCount > 0) RefreshMap(this);
    delete prefs;
}

void TMainForm::MapPnlResize()
{
    MapWinWidth = MapWin->width();
    MapWinHeight = MapWin->height();
    // MapWinBitmap follows the map window's size even while the window is closing; only the redraw
    // is skipped then.
    if (!MapWinBitmap) MapWinBitmap = std::make_unique<TBitmap>();
    MapWinBitmap->SetSize(MapWinWidth, MapWinHeight);
    if (FormClosing != 0) return;
    // With a map the buffers, scroll bars and zoom controls follow the new size.
    if (MapData.MapLoaded) RefreshAll(this);
    else DrawSplashScreen(this);
}

void TMainForm::btnDebugClick() { ::btnDebugClick(this); }

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the application, so watched can be any object. It handles three
    // things in turn: the game panel click, cancelling a piece drag, and routing keys.
    if (watched == pnlGmeInfo && event->type() == QEvent::MouseButtonPress) pnlGmeInfoClick();
    // A drag of pieces ends without a move on Escape, a lost mouse grab or when the window loses
    // the focus.
    if (GamePiecesDragActive()) {
        const QEvent::Type t = event->type();
        const bool escape = t == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (escape || (watched == MapWin && t == QEvent::UngrabMouse) || (watched == this && t == QEvent::WindowDeactivate)) {
            CancelPieceDrag(this);
            // Escape is consumed only when it cancels a drag; the other two events still go on to
            // Qt.
            if (escape) return true;
        }
    }
    if (event->type() == QEvent::KeyPress && FormClosing == 0) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Keys go to FormKeyDown only from widgets inside this window, so dialogs and other
        // top-level windows keep their keys; a true result consumes the key.
        if (w && w->window() == this && FormKeyDown(this, static_cast<QKeyEvent*>(event)->key())) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only, even if the window is hidden and shown again.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMainForm::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    FormPaint();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // After one accepted close, further close requests, such as one queued by FormPaint, are
    // accepted without asking and without running FormClose again.
    if (closed_) {
        event->accept();
        return;
    }
    bool canClose = true;
    // After a fatal start, nothing is asked.
    if (StartupFatal == 0) FormCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    closed_ = true;
    FormClose();
    event->accept();
}

// ---- operations -----------------------------------------------------------------------------------

QString StartupStamp()
{
    // Two runs started in the same second still get start-point files of their own.
    return QTime::currentTime().toString(QStringLiteral("HHmmss")) + QLatin1Char('-') +
           QString::number(QCoreApplication::applicationPid());
}

void RegisterProgramCursors()
{
    // A missing or unreadable picture gives the arrow cursor; the two numbers are the hot-spot
    // pixel within the picture.
    auto load = [](const char* file, int hotX, int hotY) {
        const QString path = ToLocalPath(ProgramFolder + QStringLiteral("system\\") + QLatin1String(file));
        QPixmap pm(path);
        return pm.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(pm, hotX, hotY);
    };
    CursorTable()[1] = load("hand.png", 9, 2);
    CursorTable()[2] = load("zoom.png", 7, 7);
}

QCursor ProgramCursor(int number)
{
    auto it = CursorTable().find(number);
    // An unregistered number also gives the arrow.
    return it == CursorTable().end() ? QCursor(Qt::ArrowCursor) : it->second;
}

void RefreshMap(TMainForm* form)
{
    if (!form) return;
    // Without a map the start picture is drawn. With a map, a failed RedrawMap skips the copy, but
    // the window is still updated.
    if (!MapData.MapLoaded) {
        DrawSplashScreen(form);
    } else if (RedrawMap()) {
        // The renderer has drawn the view into MapBuffer: copy it into the map window.
        BlitMapBuffer(form->MapWin);
    }
    // A redraw removes the hex-side marker.
    HoverSideHex = -1;
    HoverSideBit = 0;
    form->MapWin->update();
}

namespace {

// A part of the view redrawn by `redraw` and shown; without a map the start picture is shown.
template <typename Redraw>
void RefreshMapPart(TMainForm* form, Redraw redraw)
{
    // Without a map, the partial redraw falls back to RefreshMap, which draws the start picture.
    if (!form) return;
    if (!MapData.MapLoaded) {
        RefreshMap(form);
        return;
    }
    if (redraw()) BlitMapBuffer(form->MapWin);
    HoverSideHex = -1;
    HoverSideBit = 0;
    form->MapWin->update();
}

}  // namespace

void RefreshMapLocations(TMainForm* form, const std::vector<int>& locations)
{
    RefreshMapPart(form, [&] { return RedrawLocations(locations); });
}

void RefreshMapRegions(TMainForm* form, const std::vector<TRect>& rects)
{
    RefreshMapPart(form, [&] { return RedrawRegions(rects); });
}

namespace {

// The memory each view buffer is laid out in, kept from size to size.
struct ViewBufferBlocks {
    PictureBlock map, overlay, hits;
};
// There is one block per buffer, kept for the life of the program; ViewBufferBlock maps any holder
// other than the map and overlay ones to the hits block.
ViewBufferBlocks ViewBlocks;

PictureBlock& ViewBufferBlock(const ViewBufferHolder* holder)
{
    if (holder == &MapBufferHolder) return ViewBlocks.map;
    if (holder == &OverlayBufferHolder) return ViewBlocks.overlay;
    return ViewBlocks.hits;
}

}  // namespace

bool AllocMapBuffers(TMainForm*)
{
    const auto step = [](const std::vector<std::int32_t>& steps) {
        // An out-of-range ZoomLevel gives a step of 0, so the view is just the window size and no
        // rows or columns count as visible.
        return ZoomLevel >= 0 && ZoomLevel < static_cast<int>(steps.size()) ? steps[ZoomLevel] : 0;
    };
    const int stepX = step(HexStepX);
    const int stepY = step(HexStepY);
    // The view is one hex step larger than the window in each direction: an 800x600 window at
    // steps of 40 and 35 gives 840x635 pixels.
    ViewWidthPx = stepX + MapWinWidth;
    ViewHeightPx = stepY + MapWinHeight;

    // The buffers are laid out again only when one of them is missing or the map buffer's size
    // differs.
    const bool sized = MapBuffer && OverlayBuffer && ObjectHitBitmap && MapBuffer->Width() == ViewWidthPx &&
                       MapBuffer->Height() == ViewHeightPx;
    if (!sized) {
        // Room for the view at twice the largest step of the zooms made so far (the largest
        // percentage is twice the last level), so that zooming in does not take new memory.
        int largestX = stepX, largestY = stepY;
        for (const std::int32_t s : HexStepX) largestX = std::max(largestX, int(s));
        for (const std::int32_t s : HexStepY) largestY = std::max(largestY, int(s));
        // Example: with the same window and largest steps of 80 and 70, ahead is (800 + 160) x
        // (600 + 140) x 4 = 2,841,600 bytes.
        const std::size_t ahead = std::size_t(std::max(MapWinWidth, 0) + 2 * std::max(largestX, 0)) *
                                  std::size_t(std::max(MapWinHeight, 0) + 2 * std::max(largestY, 0)) * 4;
        const std::pair<ViewBufferHolder*, const char*> buffers[] = {
            {&MapBufferHolder, "Map Buffer Mem Allocation Error."},
            {&OverlayBufferHolder, "Map Vector Mem Allocation Error."},
            {&ObjectHitBitmapHolder, "Unit Selection Map Allocation Error."}};
        for (const auto& [holder, message] : buffers) {
            // Every pass draws the whole buffer, so its pixels need not be kept: the buffer is
            // laid out anew in the memory it had (the size of a zoom visited before fits it).
            PictureBlock& block = ViewBufferBlock(holder);
            if (!holder->Held()) block.Free();   // the buffers were let go of: so is their memory
            TBitmap* bitmap = holder->Held() ? holder->Held() : holder->Hold(std::make_unique<TBitmap>());
            bitmap->ShareImage(block.Picture(ViewWidthPx, ViewHeightPx, bitmap->Image(), ahead), pf24bit);
            // A failure frees only the buffer that failed and leaves the earlier ones in place;
            // the message is shown and false is returned.
            if (ViewWidthPx > 0 && ViewHeightPx > 0 &&
                (bitmap->Width() != ViewWidthPx || bitmap->Height() != ViewHeightPx)) {
                holder->Free();
                Dialogs::MessageBox(QStringLiteral("Warning"), QLatin1String(message));
                return false;
            }
        }
    }
    // Only whole hexes count: 800 / 40 gives 20 visible columns.
    VisibleCols = stepX > 0 ? MapWinWidth / stepX : 0;
    VisibleRows = stepY > 0 ? MapWinHeight / stepY : 0;
    // MapHexCount is recomputed from the columns and rows on every call.
    MapData.MapHexCount = MapData.MapCols * MapData.MapRows;
    return true;
}

void DrawSplashScreen(TMainForm* form)
{
    if (!form) return;
    if (!MapWinBitmap) MapWinBitmap = std::make_unique<TBitmap>();
    if (MapWinBitmap->Width() != MapWinWidth || MapWinBitmap->Height() != MapWinHeight)
        MapWinBitmap->SetSize(MapWinWidth, MapWinHeight);
    TCanvas* canvas = MapWinBitmap->Canvas();
    canvas->Brush.Color = clBlack;
    canvas->Brush.Style = bsSolid;
    canvas->FillRect(Rect(0, 0, MapWinWidth, MapWinHeight));
    const QString picture = CurrentEdition().StartPicture;
    // Only editions other than tile-map show the picture, and only when the edition names one that
    // exists.
    if (Edition != EditionTileMap && !picture.isEmpty() && LocalFileExists(ProgramFolder + picture)) {
        TBitmap start;
        if (start.LoadFromFile(ProgramFolder + picture)) {
            canvas->CopyMode = cmSrcCopy;
            // The picture is centred: a 400-pixel-wide picture in an 800-pixel window starts at x
            // = 200. A picture larger than the window gets a negative offset and is cut evenly on
            // both sides.
            canvas->Draw((MapWinWidth - start.Width()) / 2, (MapWinHeight - start.Height()) / 2, &start);
        }
    }
    form->MapWin->update();
    UpdateMainCaption(form);
}

QString MainCaptionText()
{
    QString caption = CurrentEdition().CaptionTitle;
    // An open game names the caption. Otherwise the map file does, marked " (Tile)" when MapKind
    // is 3 and the tile composer is closed, and " (Map)" in all other cases; with neither, the
    // caption is the title alone.
    if (GameData.GameActive) {
        caption += QStringLiteral(" - ") + ExtractFileName(GameData.GameFileName);
    } else if (!MapFileName.isEmpty()) {
        QString suffix = QStringLiteral(" (Map)");
        if (!TileComposerOpen && MapKind == 3) suffix = QStringLiteral(" (Tile)");
        caption += QStringLiteral(" - ") + ExtractFileName(MapFileName) + suffix;
    }
    return caption;
}

void UpdateMainCaption(TMainForm* form)
{
    if (form) form->setWindowTitle(MainCaptionText());
}

void ApplyEdition(TMainForm* form, int edition)
{
    const EditionTexts& texts = EditionInfo(edition);
    // These three items are hidden for every edition first; the branches below show them again
    // where they apply.
    for (const char* n : {"MM_ViewEditUvoRotationSyms", "MM_HexNumbering", "SaveMapAsTile"}) SetVisible(form, n, false);

    if (edition == EditionTileMap) {
        for (const char* n : {"MM_Games", "MM_Maps", "MM_OpenGame", "MM_CreateMapWAD", "MM_File", "MM_Layers",
                              "MM_TerSyms", "MM_HexLines", "MM_HexSides", "MM_MapText", "MM_SketchLayer",
                              "MM_ImageLayer", "MM_Elevation", "MM_HexNumbering", "MM_Preferences", "MM_Tools",
                              "MN_Tilewright", "MM_SymbolEditor", "MN_Help"})
            SetVisible(form, n, false);
        SetEnabled(form, "MM_OpenMapWAD", false);
        for (const char* n : {"OpnMap", "SB_SaveMap", "Quick_Syms", "Quick_Lines", "Quick_Sides", "Quick_Txt",
                              "Quick_Elv", "Quick_Sketch", "Quick_XMode", "btnDebug"})
            SetVisible(form, n, false);
        // The tile-map edition sets the zoom buttons to x = 8 and 38, and returns before the About
        // item's text is set.
        form->ZoomIn->move(8, form->ZoomIn->y());
        form->ZoomOut->move(38, form->ZoomOut->y());
        QCoreApplication::setApplicationName(texts.ApplicationTitle);
        form->StatusBar->setText(texts.StatusText);
        return;
    }
    if (edition == EditionMapBuilder) {
        for (const char* n : {"MM_Games", "MM_OpenGame", "MM_SaveGame", "MM_SaveGameAs", "MM_CreateMapWAD",
                              "MM_SketchLayer", "MM_Preferences", "MM_ImportLineDefsFromMap",
                              "MM_ExportLineDefsToSymSet", "MM_SaveLayerAndLineConfig", "MM_OpenMapWAD",
                              "Quick_Sketch", "MM_View", "MM_CreateGame"})
            SetVisible(form, n, false);
        SetEnabled(form, "MM_OpenMapWAD", false);
    } else {
        for (const char* n : {"MM_OpenGame", "MM_CreateMapWAD", "MM_HexNumbering"}) SetVisible(form, n, true);
        SetEnabled(form, "MM_OpenMapWAD", true);
        // Only the Pro edition gets these two items.
        if (edition == EditionPro)
            for (const char* n : {"MM_ViewEditUvoRotationSyms", "SaveMapAsTile"}) SetVisible(form, n, true);
    }
    form->StatusBar->setText(texts.StatusText);
    QCoreApplication::setApplicationName(texts.ApplicationTitle);
    if (QAction* about = form->Item(QStringLiteral("AboutPlotsmith"))) about->setText(texts.AboutCaption);
}

void SetMapOnlyCommands(TMainForm* form, int state)
{
    // Only state 2 disables the map-only commands, and any other value enables them. The print
    // command is enabled along with them but never disabled here.
    const bool on = state != 2;
    for (const char* n : {"MM_CreateMapWAD", "MM_ViewEditLayers", "MM_MergeLayers", "MM_PlaceText", "MM_XText",
                          "MM_EditSketchLayer", "MM_NewSketchLayer", "MM_EditImageLayer", "MM_CropMap",
                          "MM_ResizeMap", "MM_OverlaySyms", "MM_ImportLineDefsFromMap",
                          "MM_ExportLineDefsToSymSet", "MM_SaveLayerAndLineConfig", "Quick_Txt", "Quick_Sketch",
                          "MM_AddEditHexNumbering"})
        SetEnabled(form, n, on);
    if (on) SetEnabled(form, "MM_PrintMap", true);
}

void UpdateMenusAfterLoad(TMainForm* form)
{
    EnableMapCommands(form, true);
    SetEnabled(form, "MM_SaveMapAs", true);
    const std::pair<const char*, int> toggles[] = {
        {"PrimaryTerrain1", 1}, {"Hexlines2", 2}, {"Hexsides2", 3}, {"PlacenameCityText1", 5}};
    // The layer toggles for the layer kinds currently visible are checked here; none is ever
    // unchecked.
    for (const auto& [name, kind] : toggles)
        if (IsLayerTypeVisible(kind))
            if (QAction* a = form->Item(QLatin1String(name))) a->setChecked(true);
    const bool game = GameData.GameActive != 0;
    form->StatusBar->setText(game ? QStringLiteral("Game Active.") : QStringLiteral("Map Active."));
    // The game commands follow whether a game is active, while the save commands are enabled
    // whatever was loaded.
    for (const char* n : {"MM_PlaceUnits", "MM_PlaceCards", "MM_AdvTrn", "MM_EditPlayers", "MM_CreateUnits",
                          "MM_EditPools", "MM_Alliances", "MM_FacingDefs", "MM_TurnNames", "MM_TerLOS", "MM_Cards",
                          "MM_GamePages", "MM_DashBoard"})
        SetEnabled(form, n, game);
    for (const char* n : {"SB_SaveMap", "MM_SaveMap", "SaveMapAsTile", "SB_SaveGame", "MM_SaveGame", "MM_SaveGameAs"})
        SetEnabled(form, n, true);
    UpdateElevationMenuCaption(form);
}

void SetNoMapState(TMainForm* form)
{
    // MapLoaded is cleared first, so later refreshes draw the start picture.
    MapData.MapLoaded = 0;
    form->ScrollHorz->setEnabled(false);
    form->ScrollVert->setEnabled(false);
    for (const char* n : {"ZoomIn", "ZoomOut", "SB_SaveMap", "MM_SaveMap", "MM_SaveMapAs", "SaveMapAsTile"})
        SetEnabled(form, n, false);
    EnableMapCommands(form, false);
}

void EnableMainWindowControls(TMainForm* form, int on)
{
    if (!form) return;
    const bool enabled = on != 0;
    // Null controls and menus are skipped.
    if (form->pnlMapEdtSpdBtns) form->pnlMapEdtSpdBtns->setEnabled(enabled);
    for (QMenu* menu : {form->MM_File, form->MM_Maps, form->MM_Tools})
        if (menu) menu->menuAction()->setEnabled(enabled);
    if (form->MM_SymbolEditor) form->MM_SymbolEditor->setEnabled(enabled);
}
