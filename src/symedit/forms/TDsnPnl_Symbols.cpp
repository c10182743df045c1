/*
 * Symbol editor window: a list of the edited set's symbols, a magnified drawing grid, a true-size
 * preview, drawing tools, colour pickers and a menu of set operations. Most editing state is kept
 * in shared SymEdit* globals. SelectSymbolForEditing loads every zoom level of a symbol into
 * SymEditBitmaps. The preview's picture (Canvas) holds the level being drawn: the tools draw on
 * it, and RedrawEditGrid paints a magnified copy into DrwGrd. CommitCanvasToEditBitmap must run
 * before the level changes. StoreActiveSymbol writes all levels back into the set and saves the
 * file, and restores the stored symbol when the write fails.
 */
#include "symedit/forms/TDsnPnl_Symbols.h"

#include "symedit/Symbol_image_import.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "platform/Form_place.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "platform/Wait_cursor.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "symedit/Symbol_edit_tools.h"
#include "core/Symbol_editor_state.h"
#include "symedit/forms/TSymEditPrefs.h"
#include "controls/TSymImageBox.h"
#include "render/Draw_shapes.h"
#include "state/Edition.h"
#include "state/Main_window.h"
#include "render/General_graphics.h"
#include "state/View_state.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The single editor window. MM_SymbolEditorClick creates it on first use, and the destructor
// clears it.
TDsnPnl_Symbols* DsnPnl_Symbols = nullptr;

namespace {

// Panel sizes in pixels, from which PlaceFixedPanels and ArrangeToolPanels lay out the client
// area.
constexpr int kListWidth = 180;
constexpr int kToolWidth = 200;
constexpr int kToolHeight = 180;
constexpr int kColourHeight = 130;
constexpr int kImageHeight = 180;
constexpr int kButtonsHeight = 34;

// For each tool code, the mode label that SetDrawMode shows in DMdLbl and the cursor it gives
// DrwGrd.
struct ToolInfo {
    int code;
    const char* label;
    Qt::CursorShape cursor;
};
const ToolInfo kTools[] = {
    {SymToolDraw, "Draw", Qt::ArrowCursor},           {SymToolGrabColor, "Grab Color", Qt::ArrowCursor},
    {SymToolRectangle, "Rectangle", Qt::CrossCursor}, {SymToolEllipse, "Ellipse", Qt::CrossCursor},
    {SymToolLine, "Line", Qt::ArrowCursor},           {SymToolRegionFill, "Region Fill", Qt::ArrowCursor},
    {SymToolSwitchColor, "Switch Color", Qt::ArrowCursor}, {SymToolAirBrush, "AirBrush", Qt::ArrowCursor},
    {SymToolSelect, "Select Region", Qt::CrossCursor}, {SymToolPaste, "Paste Region", Qt::OpenHandCursor},
    {SymToolText, "Symbol Text", Qt::ArrowCursor},
};

QString FileNamePart(const QString& path)
{
    // Cuts after the last slash of either kind: "a/b\c.sym" gives "c.sym". A path with no slash is
    // returned whole, since the index is -1.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

int EditLevelCount()
{
    // The unit level count is asked for the unit set chosen in CurUnitSet.
    return SymbolEditKind == TerrainSetKind ? GetZoomLevelCount(TerrainSetKind) : GetZoomLevelCount(UnitSetKind, CurUnitSet);
}

bool IsDisplayEntry(const symbol_data* set, int row)
{
    // True only when the row has a DisplayOrder entry and that entry names an existing symbol.
    return set && row >= 0 && row < static_cast<int>(set->DisplayOrder.size()) && set->DisplayOrder[row] >= 0 &&
           set->DisplayOrder[row] < static_cast<int>(set->Symbols.size());
}

// The symbol shown in a row of the list: the display order's entry, or the row itself.
int SymbolAtRow(const symbol_data* set, int row)
{
    // When the display order lacks the row or its entry is invalid, the row number itself is used.
    // A row at or beyond the symbol count gives -1.
    if (IsDisplayEntry(set, row)) return set->DisplayOrder[row];
    return set && row >= 0 && row < static_cast<int>(set->Symbols.size()) ? row : -1;
}

void SetItemEnabled(QAction* a, bool on)
{
    // Item returns null for an unknown name, so these helpers do nothing in that case.
    if (a) a->setEnabled(on);
}

void SetItemVisible(QAction* a, bool on)
{
    if (a) a->setVisible(on);
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

TDsnPnl_Symbols::TDsnPnl_Symbols(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Symbols"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Symbol Editor"));
    // Components come before the menu, and both come before ConnectHandlers, which looks up menu
    // actions by name and connects the buttons. The window starts hidden.
    BuildComponents();
    BuildMenu();
    ConnectHandlers();
    resize(900, 600);
    FormCreate();
    hide();
}

TDsnPnl_Symbols::~TDsnPnl_Symbols()
{
    // The global is cleared only if it still points to this window.
    if (DsnPnl_Symbols == this) DsnPnl_Symbols = nullptr;
    // The editor, made once for the whole run, owns the working pictures of the symbol it edits.
    FreeSymEditBitmaps();
    SetFileNames.clear();
}

QToolButton* TDsnPnl_Symbols::ToolButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(false);
    return b;
}

void TDsnPnl_Symbols::BuildComponents()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MainMenu->setNativeMenuBar(false);
    layout->setMenuBar(MainMenu);
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    // Resizes of the client area come to eventFilter, which lays out the panels again.
    ClientArea->installEventFilter(this);
    layout->addWidget(ClientArea);

    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    // The symbol list.
    selSymPnl = named(new QWidget(ClientArea), "selSymPnl");
    SymLstPnl = named(new QWidget(selSymPnl), "SymLstPnl");
    FindEdit = new QLineEdit(SymLstPnl);
    named(FindEdit, "FindEdit")->setGeometry(4, 4, kListWidth - 8, 22);
    SortCB = new QCheckBox(QStringLiteral("Sort"), SymLstPnl);
    named(SortCB, "SortCB")->setGeometry(4, 28, 50, 22);
    SymUp = new QPushButton(QStringLiteral("Up"), SymLstPnl);
    named(SymUp, "SymUp")->setGeometry(56, 28, 38, 22);
    SymDn = new QPushButton(QStringLiteral("Dn"), SymLstPnl);
    named(SymDn, "SymDn")->setGeometry(96, 28, 38, 22);
    SymMv = new QPushButton(QStringLiteral("To"), SymLstPnl);
    named(SymMv, "SymMv")->setGeometry(136, 28, 38, 22);
    SymLstPnl->setGeometry(0, 0, kListWidth, 54);
    SymGrid = new QTableWidget(1, 1, selSymPnl);
    named(SymGrid, "SymGrid");
    SymGrid->horizontalHeader()->hide();
    SymGrid->verticalHeader()->hide();
    SymGrid->horizontalHeader()->setStretchLastSection(true);
    SymGrid->verticalHeader()->setDefaultSectionSize(15);
    SymGrid->verticalHeader()->setMinimumSectionSize(15);
    SymGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SymGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SymGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cmboSet = new QComboBox(selSymPnl);
    named(cmboSet, "cmboSet");
    btnTypTgl = new QPushButton(QStringLiteral("S"), selSymPnl);
    named(btnTypTgl, "btnTypTgl")->setToolTip(QStringLiteral("toggle terrain/unit mode"));

    // The drawing grid.
    drwGrdPnl = named(new QWidget(ClientArea), "drwGrdPnl");
    DrwGrd = new TSymImageBox(drwGrdPnl);
    named(DrwGrd, "DrwGrd");
    SymNamPan = new QLabel(drwGrdPnl);
    named(SymNamPan, "SymNamPan");
    SymNamPan->setAlignment(Qt::AlignCenter);
    DMdLbl = new QLabel(QStringLiteral("Mode:-"), SymNamPan);
    named(DMdLbl, "DMdLbl");
    DrwLbl = new QLabel(QStringLiteral("(0,0)"), SymNamPan);
    named(DrwLbl, "DrwLbl");
    DrwLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The symbol image.
    DrwImgPnl = named(new QWidget(ClientArea), "DrwImgPnl");
    SymBox = named(new QWidget(DrwImgPnl), "SymBox");
    SymBox->setGeometry(4, 4, kToolWidth - 8, 120);
    SymPnlImg = new TSymImageBox(SymBox);
    named(SymPnlImg, "SymPnlImg");
    SymNam = new QLineEdit(DrwImgPnl);
    named(SymNam, "SymNam")->setGeometry(4, 128, kToolWidth - 8, 22);
    ZmLvPls = ToolButton(DrwImgPnl, "ZmLvPls", QStringLiteral("+"), QStringLiteral("Zoom to Next Level"));
    ZmLvPls->setGeometry(4, 154, 30, 22);
    ZmLvPls->setEnabled(false);
    ZmLvMin = ToolButton(DrwImgPnl, "ZmLvMin", QStringLiteral("-"), QStringLiteral("Zoom to Lower Level"));
    ZmLvMin->setGeometry(36, 154, 30, 22);
    ZmLvMin->setEnabled(false);
    FlipSym = ToolButton(DrwImgPnl, "FlipSym", QStringLiteral("F"), QStringLiteral("Flip Image Vertically"));
    FlipSym->setGeometry(76, 154, 30, 22);
    MirSym = ToolButton(DrwImgPnl, "MirSym", QStringLiteral("M"), QStringLiteral("Mirror Image Horizontally"));
    MirSym->setGeometry(108, 154, 30, 22);

    // The tools.
    DrwOptPnl = named(new QWidget(ClientArea), "DrwOptPnl");
    struct B {
        QToolButton** target;
        const char* name;
        const char* caption;
        const char* hint;
    };
    const B buttons[] = {
        {&SetDrwMde, "SetDrwMde", "Draw", "Set Draw Mode"},
        {&SetLine, "SetLine", "Line", "Set Line Draw Mode"},
        {&SldRct, "SldRct", "Rect", "Filled Rectangle"},
        {&Ellipse, "Ellipse", "Oval", "Filled Ellipse"},
        {&SetGrbClr, "SetGrbClr", "Pick", "Grab Color"},
        {&ClrImg, "ClrImg", "CLR", "Clear to Secondary Color"},
        {&FillReg, "FillReg", "Fill", "Fill Region"},
        {&DrwHex, "DrwHex", "Hex", "Draw Terrain Hex Side Lines"},
        {&SwitchClr, "SwitchClr", "Swap", "Switch Color"},
        {&SetTxtMde, "SetTxtMde", "Text", "Add Text To Symbol"},
        {&SetGrbMde, "SetGrbMde", "Sel", "Select Region"},
        {&SetPasteMde, "SetPasteMde", "Paste", "Paste Image"},
        {&AirBrush, "AirBrush", "Air", "AirBrush"},
        {&ScaleDn, "ScaleDn", "\\/", "Scale Copy To Next Zoom"},
    };
    // Four buttons per row, 48 pixels apart and 28 pixels down: button 5 goes to (52,32), and the
    // 14 buttons fill four rows.
    int i = 0;
    for (const B& b : buttons) {
        *b.target = ToolButton(DrwOptPnl, b.name, QLatin1String(b.caption), QLatin1String(b.hint));
        (*b.target)->setGeometry(4 + (i % 4) * 48, 4 + (i / 4) * 28, 46, 26);
        ++i;
    }
    // Paste stays off until a region has been grabbed; SetDrawMode turns it on after that.
    SetPasteMde->setEnabled(false);
    XColorLbl = new QLabel(QStringLiteral("X - COLOR"), DrwOptPnl);
    XColorLbl->setGeometry(4, 118, 70, 20);
    imgXClr = new TSymImageBox(DrwOptPnl);
    named(imgXClr, "imgXClr")->setGeometry(76, 118, 30, 20);
    // The picture is sized to the box so that Fill colours all of it.
    imgXClr->Picture()->SetSize(30, 20);
    TxtFnt = new QPushButton(QStringLiteral("Font"), DrwOptPnl);
    named(TxtFnt, "TxtFnt")->setGeometry(4, 146, 50, 24);
    TxtFnt->setEnabled(false);
    SymTxt = new QLineEdit(DrwOptPnl);
    named(SymTxt, "SymTxt")->setGeometry(58, 146, 136, 24);
    SymTxt->setToolTip(QStringLiteral("Enter Symbol Text"));
    SymTxt->setMaxLength(24);
    SymTxt->setEnabled(false);

    // The colours.
    clrSelPnl = named(new QWidget(ClientArea), "clrSelPnl");
    imgPClr = new TSymImageBox(clrSelPnl);
    named(imgPClr, "imgPClr")->setGeometry(4, 4, 40, 30);
    imgPClr->Picture()->SetSize(40, 30);
    imgSClr = new TSymImageBox(clrSelPnl);
    named(imgSClr, "imgSClr")->setGeometry(48, 4, 40, 30);
    imgSClr->Picture()->SetSize(40, 30);
    ColorGrid = new TSymImageBox(clrSelPnl);
    named(ColorGrid, "ColorGrid")->setGeometry(4, 38, 165, 88);
    ColorGrid->Picture()->SetSize(165, 88);

    // The buttons.
    btnPnl = named(new QWidget(ClientArea), "btnPnl");
    CopySym = new QPushButton(QStringLiteral("Copy"), btnPnl);
    named(CopySym, "CopySym")->setGeometry(4, 4, 60, 26);
    XSym = new QPushButton(QStringLiteral("Delete"), btnPnl);
    named(XSym, "XSym")->setGeometry(68, 4, 60, 26);
    NewSym = new QPushButton(QStringLiteral("New"), btnPnl);
    named(NewSym, "NewSym")->setGeometry(132, 4, 60, 26);
    UnDoBtn = new QPushButton(QStringLiteral("UnDo"), btnPnl);
    named(UnDoBtn, "UnDoBtn")->setGeometry(196, 4, 60, 26);
    UnDoBtn->setEnabled(false);
    SaveImg = new QPushButton(QStringLiteral("Save"), btnPnl);
    named(SaveImg, "SaveImg")->setGeometry(260, 4, 60, 26);
    InfLbl = new QLabel(QStringLiteral("Info:-"), btnPnl);
    named(InfLbl, "InfLbl")->setGeometry(330, 4, 300, 26);
}

void TDsnPnl_Symbols::BuildMenu()
{
    // Each menu and its menu action carry the same object name. Item can then find the action, and
    // disabling or hiding it affects the whole submenu.
    auto addMenu = [this](QMenu* parent, const char* name, const char* caption) {
        QMenu* m = parent ? parent->addMenu(QLatin1String(caption)) : MainMenu->addMenu(QLatin1String(caption));
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    auto addItem = [this](QMenu* parent, const char* name, const char* caption) {
        QAction* a = parent ? parent->addAction(QLatin1String(caption)) : MainMenu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QMenu* file = addMenu(nullptr, "SE_File", "File");
    QMenu* create = addMenu(file, "SE_CreateNewSet", "Create New Set");
    addItem(create, "CreateTerrainSet1", "Create Terrain Set");
    addItem(create, "CreateUnitSet1", "Create Unit Set");
    QMenu* open = addMenu(file, "SE_OpenSymSet", "Open Symbol Set");
    addItem(open, "TerrainSet1", "Terrain Set");
    addItem(open, "SE_UnitSet", "Unit/Card Set");
    open->addSeparator();
    addItem(open, "SE_LoadQEL2Set", "QEL 2 Set");
    addItem(file, "SE_SaveSet", "Save Symbol Set");
    addItem(file, "SE_SaveSetAs", "Save Symbol Set As");
    addItem(file, "SE_CloseSet", "Close");
    QMenu* edit = addMenu(nullptr, "SE_Edit", "Edit");
    addItem(edit, "SE_EditMapSyms", "Edit Map Symbols");
    addItem(edit, "SE_EditUnitSyms", "Edit Unit/Card Symbols");
    addItem(edit, "MM_Flip", "Flip Symbol");
    addItem(edit, "MM_Mirror", "Mirror Symbol");
    addItem(edit, "MM_ScaleCopy", "Scale Symbol Down");
    addItem(edit, "SE_ImportCB", "Import Clipboard");
    addItem(edit, "SE_ImportImage", "Import Image");
    addItem(edit, "SE_ExportImage", "Export Image")->setEnabled(false);
    addItem(nullptr, "SE_EditGameViews", "Game Views");
    QMenu* utilities = addMenu(nullptr, "SE_Utilities", "Utilities");
    addItem(utilities, "SE_XSyms", "Remove Symbols");
    addItem(utilities, "SE_DefragSet", "Optimize Symbol Set");
    addItem(utilities, "SE_MergeSyms", "Merge Symbol Sets");
    addItem(utilities, "SE_ReSize", "ReSize Zoom Levels");
    addItem(utilities, "ResetSymbolOrder1", "Reset Symbol Order");
    addItem(utilities, "SE_ImportImages", "Import Unit/Card Symbol Images");
    addItem(utilities, "ImportGameUnitSheet1", "Import Game Unit Sheet");
    addItem(nullptr, "SE_Settings", "Settings");
}

QAction* TDsnPnl_Symbols::Item(const QString& name) const
{
    // Searches every action under the menu bar, including those of submenus, and returns the first
    // one whose name matches.
    for (QAction* a : MainMenu->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    return nullptr;
}

void TDsnPnl_Symbols::ConnectHandlers()
{
    auto click = [this](QAbstractButton* b, void (TDsnPnl_Symbols::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    // The plain tools go straight to SetDrawMode. Text uses SetTxtMdeClick, which also prepares
    // the text bitmap.
    auto tool = [this](QAbstractButton* b, int code) {
        connect(b, &QAbstractButton::clicked, this, [this, code] { SetDrawMode(code); });
    };
    auto item = [this](const char* name, void (TDsnPnl_Symbols::*handler)()) {
        if (QAction* a = Item(QLatin1String(name)))
            connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    tool(SetDrwMde, SymToolDraw);
    tool(SetLine, SymToolLine);
    tool(SldRct, SymToolRectangle);
    tool(Ellipse, SymToolEllipse);
    tool(SetGrbClr, SymToolGrabColor);
    tool(FillReg, SymToolRegionFill);
    tool(SwitchClr, SymToolSwitchColor);
    tool(AirBrush, SymToolAirBrush);
    tool(SetGrbMde, SymToolSelect);
    tool(SetPasteMde, SymToolPaste);
    click(SetTxtMde, &TDsnPnl_Symbols::SetTxtMdeClick);
    click(ClrImg, &TDsnPnl_Symbols::ClrImgClick);
    click(DrwHex, &TDsnPnl_Symbols::DrwHexClick);
    click(ScaleDn, &TDsnPnl_Symbols::ScaleDnClick);
    click(ZmLvPls, &TDsnPnl_Symbols::ZmLvPlsClick);
    click(ZmLvMin, &TDsnPnl_Symbols::ZmLvMinClick);
    click(FlipSym, &TDsnPnl_Symbols::FlipSymClick);
    click(MirSym, &TDsnPnl_Symbols::MirSymClick);
    click(TxtFnt, &TDsnPnl_Symbols::TxtFntClick);
    click(UnDoBtn, &TDsnPnl_Symbols::UnDoBtnClick);
    // Save stores and writes the symbol. With a map open, the scaled level for the current
    // ZoomPercent is rebuilt so the map shows the new drawing.
    connect(SaveImg, &QPushButton::clicked, this, [this] {
        StoreActiveSymbol();
        if (MapData.MapLoaded) {
            AddScaledZoomLevel(ZoomPercent, -1);
            if (MainForm) RefreshMap(MainForm);
        }
    });
    click(SortCB, &TDsnPnl_Symbols::SortCBClick);
    click(SymUp, &TDsnPnl_Symbols::SymUpClick);
    click(SymDn, &TDsnPnl_Symbols::SymDnClick);
    click(SymMv, &TDsnPnl_Symbols::SymMvClick);
    click(btnTypTgl, &TDsnPnl_Symbols::btnTypTglClick);
    click(NewSym, &TDsnPnl_Symbols::NewSymClick);
    click(CopySym, &TDsnPnl_Symbols::CopySymClick);
    click(XSym, &TDsnPnl_Symbols::XSymClick);
    connect(FindEdit, &QLineEdit::textEdited, this, [this] { FindEditChange(); });
    connect(cmboSet, &QComboBox::activated, this, [this](int index) { cmboSetChange(index); });
    connect(SymNam, &QLineEdit::textEdited, this, [this] { SymNamChange(); });
    connect(SymTxt, &QLineEdit::textChanged, this, [this] { SymTxtChange(); });
    connect(SymGrid, &QTableWidget::cellClicked, this, [this](int row, int) { SymGridClick(row); });
    connect(DrwGrd, &TSymImageBox::Pressed, this, &TDsnPnl_Symbols::DrwGrdMouseDown);
    connect(DrwGrd, &TSymImageBox::Moved, this, &TDsnPnl_Symbols::DrwGrdMouseMove);
    connect(DrwGrd, &TSymImageBox::Released, this, &TDsnPnl_Symbols::DrwGrdMouseUp);
    connect(ColorGrid, &TSymImageBox::Pressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { ColorGridMouseDown(b, x, y); });
    connect(imgPClr, &TSymImageBox::Clicked, this, [this] { imgPClrClick(); });
    connect(imgSClr, &TSymImageBox::Clicked, this, [this] { imgSClrClick(); });
    connect(imgXClr, &TSymImageBox::Clicked, this, [this] { imgXClrClick(); });
    // These menu items share handlers with the matching buttons.
    item("MM_Flip", &TDsnPnl_Symbols::FlipSymClick);
    item("MM_Mirror", &TDsnPnl_Symbols::MirSymClick);
    item("MM_ScaleCopy", &TDsnPnl_Symbols::ScaleDnClick);
    item("SE_ImportCB", &TDsnPnl_Symbols::SE_ImportCBClick);
    item("SE_ImportImage", &TDsnPnl_Symbols::SE_ImportImageClick);
    item("SE_ExportImage", &TDsnPnl_Symbols::SE_ExportImageClick);
    item("SE_EditMapSyms", &TDsnPnl_Symbols::SE_EditMapSymsClick);
    item("SE_EditUnitSyms", &TDsnPnl_Symbols::SE_EditUnitSymsClick);
    item("SE_Settings", &TDsnPnl_Symbols::SE_SettingsClick);
    item("CreateTerrainSet1", &TDsnPnl_Symbols::CreateTerrainSet1Click);
    item("CreateUnitSet1", &TDsnPnl_Symbols::CreateUnitSet1Click);
    item("TerrainSet1", &TDsnPnl_Symbols::TerrainSet1Click);
    item("SE_UnitSet", &TDsnPnl_Symbols::SE_UnitSetClick);
    item("SE_LoadQEL2Set", &TDsnPnl_Symbols::SE_LoadQEL2SetClick);
    item("SE_SaveSet", &TDsnPnl_Symbols::SE_SaveSetClick);
    item("SE_SaveSetAs", &TDsnPnl_Symbols::SE_SaveSetAsClick);
    item("SE_CloseSet", &TDsnPnl_Symbols::SE_CloseSetClick);
    item("SE_ReSize", &TDsnPnl_Symbols::SE_ReSizeClick);
    item("ResetSymbolOrder1", &TDsnPnl_Symbols::ResetSymbolOrder1Click);
    item("SE_XSyms", &TDsnPnl_Symbols::SE_XSymsClick);
    item("SE_DefragSet", &TDsnPnl_Symbols::SE_DefragSetClick);
    item("SE_MergeSyms", &TDsnPnl_Symbols::SE_MergeSymsClick);
    item("SE_ImportImages", &TDsnPnl_Symbols::SE_ImportImagesClick);
    item("ImportGameUnitSheet1", &TDsnPnl_Symbols::ImportGameUnitSheet1Click);
    item("SE_EditGameViews", &TDsnPnl_Symbols::SE_EditGameViewsClick);
}

// The preview box's picture is the working canvas for the edited level. The grid's picture holds
// its magnified copy.
TBitmap* TDsnPnl_Symbols::Canvas() { return SymPnlImg->Picture(); }
TBitmap* TDsnPnl_Symbols::GridBitmap() { return DrwGrd->Picture(); }


// ---- form events ----------------------------------------------------------------------------------

void TDsnPnl_Symbols::FormCreate()
{
    CurrentTerrainSymbol = -1;
    MoveSourceRow = -1;
    SymGrid->clearContents();
    SymGrid->setRowCount(1);
    ColorGridDrawCell();
    ClearEditDisplay();
    // The X colour box shows the see-through colour; clicking it makes that colour the primary
    // one.
    imgXClr->Fill(SymTransparentColor);
}

void TDsnPnl_Symbols::FormActivate()
{
    // A call made while another one is running returns at once.
    if (activating_) return;
    activating_ = true;
    MoveSourceRow = -1;
    // A SymbolEditKind at or above NoSetKind keeps the list; below it, editing is switched off.
    if (SymbolEditKind >= NoSetKind) {
        // The set chooser lists the set being edited.
        FillSetCombo(SymbolEditKind);
        if (SymbolEditKind == UnitSetKind && CurUnitSet >= 0 && CurUnitSet < cmboSet->count()) cmboSet->setCurrentIndex(CurUnitSet);
        // Unsaved drawing is never thrown away by a refresh of the list.
        if (CurrentTerrainSymbol < 0 && SymEditChanged == SymEditUnchanged) RefreshSymbolList();
    } else {
        EnableSymbolEditing(false);
    }
    // The grid overlay is turned off on every activation.
    SymEditGridOverlay = 0;
    ArrangeToolPanels(SymEditToolsLayout);
    activating_ = false;
}

void TDsnPnl_Symbols::FormResize()
{
    PlaceFixedPanels();
    ArrangeToolPanels(SymEditToolsLayout);
    SetEditZoom();
}

void TDsnPnl_Symbols::FormClose()
{
    ConfirmSaveActiveSymbol();
    CurrentTerrainSymbol = -1;
}

void TDsnPnl_Symbols::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is centred over its parent only on its first show; later shows keep the position
    // the user chose.
    if (!centred_ && parentWidget()) {
        centred_ = true;
        CentreFormOver(this, parentWidget());
    }
}

void TDsnPnl_Symbols::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

bool TDsnPnl_Symbols::event(QEvent* event)
{
    // Runs every time the window becomes active, not only when it is first shown.
    if (event->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(event);
}

bool TDsnPnl_Symbols::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ClientArea && event->type() == QEvent::Resize) FormResize();
    return QWidget::eventFilter(watched, event);
}

void TDsnPnl_Symbols::PlaceFixedPanels()
{
    const int w = ClientArea->width(), h = ClientArea->height();
    // The list takes the right edge at full height. The grid leaves 58 pixels above for the search
    // row and 56 below for the set chooser, with a floor of 20.
    selSymPnl->setGeometry(w - kListWidth, 0, kListWidth, h);
    SymGrid->setGeometry(4, 58, kListWidth - 8, std::max(h - 58 - 56, 20));
    cmboSet->setGeometry(4, h - 52, kListWidth - 8, 22);
    btnTypTgl->setGeometry(4, h - 26, 24, 22);
    // For a 900 by 580 client area, the button strip sits at y 546 and spans 720 pixels, and the
    // image panel goes at (520,366).
    btnPnl->setGeometry(0, h - kButtonsHeight, w - kListWidth, kButtonsHeight);
    InfLbl->setGeometry(330, 4, std::max(w - kListWidth - 334, 40), 26);
    DrwImgPnl->setGeometry(selSymPnl->x() - kToolWidth, btnPnl->y() - kImageHeight, kToolWidth, kImageHeight);
}

void TDsnPnl_Symbols::ArrangeToolPanels(int layout)
{
    PlaceFixedPanels();
    // Layout 1 stacks tools and colours at the top beside the list, with the grid filling the rest
    // down to the buttons.
    if (layout == 1) {
        DrwOptPnl->setGeometry(selSymPnl->x() - kToolWidth, 0, kToolWidth, kToolHeight);
        clrSelPnl->setGeometry(selSymPnl->x() - kToolWidth, DrwOptPnl->y() + DrwOptPnl->height(), kToolWidth,
                               kColourHeight);
        drwGrdPnl->setGeometry(0, 0, DrwOptPnl->x(), btnPnl->y());
    } else {
        // Otherwise, colours and then tools sit left of the image panel on its row, and the grid
        // takes the full width above them.
        clrSelPnl->setGeometry(DrwImgPnl->x() - kToolWidth, DrwImgPnl->y(), kToolWidth, kColourHeight);
        DrwOptPnl->setGeometry(clrSelPnl->x() - kToolWidth, DrwImgPnl->y(), kToolWidth, kToolHeight);
        drwGrdPnl->setGeometry(0, 0, selSymPnl->x(), clrSelPnl->y());
    }
    // The layout is recorded, so later resizes and preference changes apply it again.
    SymEditToolsLayout = layout;
}

// ---- the edit cycle -------------------------------------------------------------------------------

int TDsnPnl_Symbols::GetEditSetSymbolCount(int kind) const
{
    // Terrain counts come from the first terrain set. Unit counts come from whichever unit set
    // SetOfKind returns.
    if (kind == TerrainSetKind) return TerrainSymbolSets.empty() ? 0 : static_cast<int>(TerrainSymbolSets[0].Symbols.size());
    if (UnitSymbolSets.empty()) return 0;
    const symbol_data* set = SetOfKind(UnitSetKind);
    return set ? static_cast<int>(set->Symbols.size()) : 0;
}

int TDsnPnl_Symbols::SelectSymbolForEditing(int kind, int symbol)
{
    // Without a valid kind, the terrain set is tried, then the unit set. If both are empty,
    // editing is switched off and -1 is returned.
    if (!IsSymbolSetKind(kind)) {
        if (GetEditSetSymbolCount(TerrainSetKind) >= 1) kind = TerrainSetKind;
        else if (GetEditSetSymbolCount(UnitSetKind) >= 1) kind = UnitSetKind;
        else {
            EnableSymbolEditing(false);
            return -1;
        }
    }
    const int count = GetEditSetSymbolCount(kind);
    // A symbol the set does not have (a map click on a symbol of another set) opens nothing.
    if (count > 0 && (symbol < 0 || symbol >= count)) return -1;
    // From here on, the requested kind becomes the edited kind, even when it turns out to be
    // empty.
    SymbolEditKind = kind;
    SymEditSymbol = -1;
    if (count == 0) {
        EnableSymbolEditing(false);
        return -1;
    }
    EnableSymbolEditing(true);
    SymEditSymbol = symbol;
    int flag = 0;
    LoadSymbolForEditing(kind, symbol, flag, true);
    // Only see-through pixels may carry the transparent colour: a drawn pixel of that colour is
    // moved off it by one step of red before black turns into it.
    for (const std::unique_ptr<TBitmap>& b : SymEditBitmaps) NudgeColourPixels(b.get(), SymTransparentColor);
    // The set's black becomes the see-through colour while editing; StoreCanvasToSymbol turns it
    // back before storing.
    RecolorEditBitmaps(RecolorMode::BlackToTransparent);
    SymNam->setText(SetOfKind(kind)->Symbols[symbol].Name);
    // A freshly loaded symbol counts as unchanged, so leaving it asks nothing.
    SymEditChanged = SymEditUnchanged;
    return symbol;
}

void TDsnPnl_Symbols::OpenSymbolInEditor(int symbol)
{
    const int kind = EditedSetKind();
    const symbol_data* set = SetOfKind(kind);
    if (!set || symbol < 0 || symbol >= static_cast<int>(set->Symbols.size())) return;
    CurrentTerrainSymbol = symbol;
    ShowSymbolCaption(symbol);
    const int levels = EditLevelCount();
    // A zoom outside the symbol's levels goes to the top level: with 3 levels, zoom 5 becomes 2.
    if (SymEditZoom < 0 || SymEditZoom > levels - 1) SymEditZoom = levels - 1;
    SymEditChanged = SymEditUnchanged;
    SelectSymbolForEditing(kind, symbol);
    RefreshEditView();
    SetEditZoom();
    RedrawEditGrid();
    // The undo list is emptied and seeded with the loaded picture. Shape tools restore that
    // snapshot during a drag. The button stays off because no step has been made yet.
    ClearEditUndo();
    PushEditUndo();
    UnDoBtn->setEnabled(false);
    XSym->setEnabled(true);
    SymNam->setEnabled(true);
    // A terrain set's only symbol cannot be deleted.
    if (kind == TerrainSetKind && set->Symbols.size() == 1) XSym->setEnabled(false);
    TCanvas* c = Canvas()->Canvas();
    c->Pen.Width = SymEditPenWidth;
    ApplyPenStyle(SymEditPenStyle);
    ApplyBrushStyle(SymEditBrushStyle);
    // In the EditionMapBuilder edition, symbols are never deleted, and terrain symbols cannot be
    // renamed.
    if (Edition == EditionMapBuilder) {
        XSym->setEnabled(false);
        if (kind == TerrainSetKind) SymNam->setEnabled(false);
    }
}

void TDsnPnl_Symbols::RefreshEditView()
{
    if (SymEditBitmaps.empty()) {
        // With no level bitmaps loaded, the edit, views and utilities menus are turned off and the
        // picture is left alone.
        for (const char* n : {"SE_Edit", "SE_EditGameViews", "SE_Utilities"}) SetItemEnabled(Item(QLatin1String(n)), false);
        return;
    }
    SetItemEnabled(Item(QStringLiteral("SE_EditUnitSyms")), !UnitSymbolSets.empty());
    SetItemEnabled(Item(QStringLiteral("SE_EditMapSyms")), SetOfKind(TerrainSetKind) != nullptr);
    SetItemEnabled(Item(QStringLiteral("SE_Edit")), true);
    SetItemEnabled(Item(QStringLiteral("SE_EditGameViews")), !(Edition == EditionMapBuilder && SymbolEditKind == TerrainSetKind));
    SetItemEnabled(Item(QStringLiteral("SE_Utilities")), true);
    // A zoom outside the loaded levels falls back to level 0.
    if (SymEditZoom < 0 || SymEditZoom >= static_cast<int>(SymEditBitmaps.size())) SymEditZoom = 0;
    const TBitmap* work = SymEditBitmaps[SymEditZoom].get();
    if (!work) return;
    // The view bitmap is rebuilt only when the level size differs from its current size.
    if (!SymEditViewBitmap || SymEditViewBitmap->Width() != work->Width() || SymEditViewBitmap->Height() != work->Height()) {
        RecreateBitmap(SymEditViewBitmap, work->Width(), work->Height(), 24);
        SymPnlImg->resize(work->Width(), work->Height());
    }
    // The level is copied into the view bitmap, and the canvas takes its pixels from there.
    SymEditViewBitmap->Canvas()->CopyRect(Rect(0, 0, work->Width(), work->Height()), work->Canvas(),
                                          Rect(0, 0, work->Width(), work->Height()));
    Canvas()->Assign(SymEditViewBitmap.get());
    SymPnlImg->resize(work->Width(), work->Height());
    // Centres the level in SymBox: a 60 by 60 level in the 192 by 120 box lands at (66,30).
    SymPnlImg->move((SymBox->width() - work->Width()) / 2, (SymBox->height() - work->Height()) / 2);
    SymPnlImg->update();
}

void TDsnPnl_Symbols::CommitCanvasToEditBitmap()
{
    // Copies the drawn canvas back into the current level. Callers do this before changing level
    // or transforming the bitmap, so the strokes are not lost.
    if (SymEditZoom < 0 || SymEditZoom >= static_cast<int>(SymEditBitmaps.size()) || !SymEditBitmaps[SymEditZoom]) return;
    TBitmap* work = SymEditBitmaps[SymEditZoom].get();
    const TRect r = Rect(0, 0, work->Width(), work->Height());
    work->Canvas()->CopyMode = cmSrcCopy;
    work->Canvas()->CopyRect(r, Canvas()->Canvas(), r);
}

void TDsnPnl_Symbols::StoreCanvasToSymbol()
{
    // Order matters: commit the canvas, convert the see-through colour to the set's black, store,
    // then convert back so editing can continue.
    CommitCanvasToEditBitmap();
    RecolorEditBitmaps(RecolorMode::TransparentToBlack);
    StoreEditedSymbol(SymbolEditKind, SymEditSymbol);
    RecolorEditBitmaps(RecolorMode::BlackToTransparent);
}

bool TDsnPnl_Symbols::StoreActiveSymbol()
{
    // With no open symbol, nothing is stored and false is returned.
    if (SymEditSymbol < 0) return false;
    symbol_data* set = SetOfKind(SymbolEditKind);
    if (!set || SymEditSymbol >= static_cast<int>(set->Symbols.size())) return false;
    // The symbol as stored, put back when the set cannot be written: the work then lives only in
    // the editor, so that "No" at the next question discards it and a later save of another
    // symbol does not write it.
    const QString storedName = set->Symbols[SymEditSymbol].Name;
    // The stored cells of every level are copied before the store, so a failed write can put them
    // back.
    const std::vector<std::unique_ptr<TBitmap>> storedCells = CopySymbolCells(SymbolEditKind, SymEditSymbol);
    // The name is taken from the edit box at this point, and the list row is renamed to match.
    set->Symbols[SymEditSymbol].Name = SymNam->text();
    UpdateSymbolListEntry(SymEditSymbol);
    StoreCanvasToSymbol();
    const bool saved = SaveEditedSet(SymbolEditKind);
    if (saved) {
        SymEditChanged = SymEditUnchanged;
    } else {
        // The writer has said why; the work stays marked as unsaved.
        PutSymbolCells(SymbolEditKind, SymEditSymbol, storedCells);
        // The list row goes back to the stored name as well.
        set->Symbols[SymEditSymbol].Name = storedName;
        UpdateSymbolListEntry(SymEditSymbol);
    }
    // The caption over the grid names the symbol as it now is.
    ShowSymbolCaption(SymEditSymbol);
    // The map is redrawn whether or not the write succeeded.
    if (MainForm) RefreshMap(MainForm);
    return saved;
}

void TDsnPnl_Symbols::ShowSymbolCaption(int symbol)
{
    const symbol_data* set = SetOfKind(EditedSetKind());
    if (!set || symbol < 0 || symbol >= static_cast<int>(set->Symbols.size())) return;
    SymNamPan->setText(set->Symbols[symbol].Name + QStringLiteral(" [") + QString::number(symbol) + QStringLiteral("]"));
}

void TDsnPnl_Symbols::ConfirmSaveActiveSymbol()
{
    if (SymEditChanged == SymEditUnchanged || SymEditSymbol < 0) return;
    // Only "Yes" stores; "No", the close box and Escape keep the sheets as they are.
    const int answer = MessageDlgEx(QStringLiteral("Save Symbol"), QStringLiteral("Save work to active symbol?"),
                                    QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No"));
    // Answer 1 is "Yes"; every other answer leaves the set untouched.
    if (answer == 1) StoreActiveSymbol();
}

bool TDsnPnl_Symbols::ConfirmSaveActiveSymbolOrCancel()
{
    // Returns true to let the caller go on: when nothing needs saving, after a store that wrote
    // the set, or on answer 2. Any other answer, or a failed write, stops the caller.
    if (SymEditChanged == SymEditUnchanged || SymEditSymbol < 0) return true;
    const int answer = MessageDlgEx(QStringLiteral("Save Symbol"), QStringLiteral("Save work to active symbol?"),
                                    QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No|Cancel"));
    if (answer == 1) return StoreActiveSymbol();
    return answer == 2;
}

// Typing a name marks the symbol as changed, so the next switch stores the rename or asks about
// it.
void TDsnPnl_Symbols::SymNamChange() { SymEditChanged = SymEditRenamed; }

void TDsnPnl_Symbols::EnableSymbolEditing(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(XSym), static_cast<QWidget*>(CopySym), static_cast<QWidget*>(NewSym),
                       static_cast<QWidget*>(SymGrid), SymLstPnl, DrwOptPnl, DrwImgPnl, static_cast<QWidget*>(SaveImg)})
        w->setEnabled(on);
    // Saving follows editing; SaveSetAs is turned off again below while a map is open.
    SetItemEnabled(Item(QStringLiteral("SE_SaveSet")), on);
    SetItemEnabled(Item(QStringLiteral("SE_SaveSetAs")), on);
    if (!on) UnDoBtn->setEnabled(false);
    // While a map is open its sets cannot be switched, created or saved under a new name; once
    // it is closed they can again.
    const bool mapOpen = MapData.MapLoaded != 0;
    for (const char* n : {"SE_CreateNewSet", "SE_OpenSymSet", "TerrainSet1"}) SetItemEnabled(Item(QLatin1String(n)), !mapOpen);
    if (mapOpen) SetItemEnabled(Item(QStringLiteral("SE_SaveSetAs")), false);
    SetItemEnabled(Item(QStringLiteral("SE_EditMapSyms")), on && SetOfKind(TerrainSetKind) != nullptr);
    SetItemEnabled(Item(QStringLiteral("SE_EditUnitSyms")), on && !UnitSymbolSets.empty());
    for (const char* n : {"SE_ImportCB", "SE_ImportImage", "SE_XSyms", "SE_DefragSet", "SE_MergeSyms", "SE_ReSize"})
        SetItemEnabled(Item(QLatin1String(n)), on);
    for (const char* n : {"SE_ImportImages", "ImportGameUnitSheet1"})
        SetItemEnabled(Item(QLatin1String(n)), on && CanImportUnitSymbols());
    // Export always starts off here; it is turned on when an image is grabbed or imported.
    SetItemEnabled(Item(QStringLiteral("SE_ExportImage")), false);
    if (on) {
        const QClipboard* cb = QGuiApplication::clipboard();
        const QMimeData* data = cb ? cb->mimeData() : nullptr;
        // Import is offered only if the clipboard holds an image at this moment.
        SetItemEnabled(Item(QStringLiteral("SE_ImportCB")), data && data->hasImage());
        // With fewer than two terrain symbols, Delete is off whatever kind is being edited.
        if (GetEditSetSymbolCount(TerrainSetKind) < 2) XSym->setEnabled(false);
    } else {
        SymNam->clear();
        SymEditSymbol = -1;
        ClearEditDisplay();
        NewSym->setEnabled(false);
        // A set named but no longer loaded (the map closed) offers nothing to edit.
        if (!TerrainSetFileName.isEmpty() && SetOfKind(TerrainSetKind)) {
            // The terrain set can still be chosen, and in the EditionMain edition a new symbol can
            // be made.
            SetItemEnabled(Item(QStringLiteral("SE_EditMapSyms")), true);
            if (Edition == EditionMain) NewSym->setEnabled(true);
        }
        if (!UnitSetFileName.isEmpty() && !UnitSymbolSets.empty()) {
            SetItemEnabled(Item(QStringLiteral("SE_EditUnitSyms")), true);
            if (Edition == EditionMain) NewSym->setEnabled(true);
        }
    }
    // Close is offered only while editing, and never while a map is open.
    SetItemEnabled(Item(QStringLiteral("SE_CloseSet")), on && !mapOpen);
    // The EditionMapBuilder edition hides set creation, QEL 2 loading, Save As and the utilities.
    // It also fixes the symbol order, and for terrain it blocks new, copied and deleted symbols.
    if (Edition == EditionMapBuilder) {
        for (const char* n : {"SE_CreateNewSet", "SE_LoadQEL2Set", "SE_SaveSetAs", "SE_Utilities"})
            SetItemVisible(Item(QLatin1String(n)), false);
        SymUp->setEnabled(false);
        SymDn->setEnabled(false);
        SymMv->setEnabled(false);
        if (SymbolEditKind == TerrainSetKind) {
            CopySym->setEnabled(false);
            NewSym->setEnabled(false);
            XSym->setEnabled(false);
            SetItemEnabled(Item(QStringLiteral("SE_EditGameViews")), false);
        }
    }
}

void TDsnPnl_Symbols::ShowNoDocument()
{
    // Forgets the open symbol and any pending move, empties the list and resets the title.
    SymEditSymbol = -1;
    CurrentTerrainSymbol = -1;
    MoveSourceRow = -1;
    EnableSymbolEditing(false);
    FillSymbolList();
    FillSetCombo(SymbolEditKind);
    setWindowTitle(QStringLiteral("Symbol Editor"));
}

void TDsnPnl_Symbols::ClearEditDisplay()
{
    // Silver marks both the preview and the grid as showing no symbol.
    SymPnlImg->Fill(clSilver);
    DrwGrd->Fill(clSilver);
    SymNamPan->setText(QString());
}

void TDsnPnl_Symbols::ShowDrawColors()
{
    imgPClr->Fill(SymEditPrimaryColor);
    imgSClr->Fill(SymEditSecondaryColor);
    // Draw modes 1 to 19 also put the new colours onto the canvas pen and brush.
    if (SymEditDrawMode > 0 && SymEditDrawMode < 20) SetCanvasColours(1);
}

// ---- zoom levels and whole-symbol operations ----------------------------------------------------

void TDsnPnl_Symbols::ZmLvPlsClick()
{
    // Does nothing without a symbol or when already on the top level.
    if (SymEditSymbol < 0 || SymEditZoom >= EditLevelCount() - 1) return;
    // The canvas is saved into the old level before the level number changes.
    CommitCanvasToEditBitmap();
    ++SymEditZoom;
    ZmLvMin->setEnabled(true);
    // Above level 0 there is a lower level, so scaling down becomes possible.
    SetItemEnabled(Item(QStringLiteral("MM_ScaleCopy")), true);
    ScaleDn->setEnabled(true);
    RefreshEditView();
    SetEditZoom();
    RedrawEditGrid();
    // Undo restarts on the new level, because the old snapshots have the old level's size.
    ClearEditUndo();
    PushEditUndo();
}

void TDsnPnl_Symbols::ZmLvMinClick()
{
    // Does nothing without a symbol or when already on level 0.
    if (SymEditSymbol < 0 || SymEditZoom < 1) return;
    CommitCanvasToEditBitmap();
    --SymEditZoom;
    ZmLvPls->setEnabled(true);
    // Level 0 has nothing below it, so the scale-down button and menu item are turned off.
    if (SymEditZoom == 0) {
        ScaleDn->setEnabled(false);
        SetItemEnabled(Item(QStringLiteral("MM_ScaleCopy")), false);
    }
    RefreshEditView();
    SetEditZoom();
    RedrawEditGrid();
    ClearEditUndo();
    PushEditUndo();
}

void TDsnPnl_Symbols::ScaleDnClick()
{
    // Needs a level above 0 to scale from.
    if (SymEditSymbol < 0 || SymEditZoom < 1 || SymEditZoom >= static_cast<int>(SymEditBitmaps.size())) return;
    TBitmap* from = SymEditBitmaps[SymEditZoom].get();
    TBitmap* to = SymEditBitmaps[SymEditZoom - 1].get();
    if (!from || !to) return;
    FixSymbolText();
    // The editor goes to the lower level: the undo steps are that level's, as after a level change.
    ClearEditUndo();
    // The first snapshot is the lower level as it was, so Undo there brings back its pre-scale
    // picture.
    PushEditUndoFromLevel(SymEditZoom - 1);
    SymEditChanged = SymEditScaledDown;
    CommitCanvasToEditBitmap();
    RecolorEditBitmaps(RecolorMode::TransparentToBlack);
    // The picture keeps its aspect inside the lower level, which keeps its cell size: a fit that
    // falls short by a rounding pixel takes the whole side, and what stays uncovered is see-through.
    const int tw = to->Width(), th = to->Height();
    // If the fit falls a pixel short, for example 59 for a 60-pixel level, the whole side of 60 is
    // used.
    int fw = tw, fh = th;
    FitSizeKeepingAspect(from->Width(), from->Height(), tw, th, fw, fh);
    if (tw - fw <= 1) fw = tw;
    if (th - fh <= 1) fh = th;
    TBitmap scaled(0, 0, pf24bit);
    StretchBitmap(from, &scaled, fw, fh, false);
    // The lower level is cleared to black, the set's see-through colour while converted, before
    // the scaled copy goes into its top-left corner.
    FillImage(to, clBlack);
    to->Canvas()->CopyRect(Rect(0, 0, fw, fh), scaled.Canvas(), Rect(0, 0, fw, fh));
    // Back to the editor's convention on every level, and the outside of a hexagon black.
    MaskEditBitmaps(SymbolEditKind, SymEditSymbol, 1);
    // The editor moves down to the level that was just written.
    --SymEditZoom;
    ZmLvPls->setEnabled(true);
    RefreshEditView();
    SetEditZoom();
    RedrawEditGrid();
}

void TDsnPnl_Symbols::FlipSymClick() { ReverseActiveLevel(false); }

void TDsnPnl_Symbols::MirSymClick() { ReverseActiveLevel(true); }

// Flip (top to bottom) or mirror (left to right) the level being edited, as one undo step.
void TDsnPnl_Symbols::ReverseActiveLevel(bool mirror)
{
    // Needs an open symbol and a loaded level.
    if (SymEditSymbol < 0 || SymEditZoom >= static_cast<int>(SymEditBitmaps.size())) return;
    FixSymbolText();
    PushEditUndo();
    SymEditChanged = mirror ? SymEditMirrored : SymEditFlipped;
    // The canvas is committed so that the transform acts on the current drawing. RefreshEditView
    // then copies the result back to the canvas.
    CommitCanvasToEditBitmap();
    if (mirror) MirrorEditBitmap(SymEditBitmaps[SymEditZoom].get());
    else FlipEditBitmap(SymEditBitmaps[SymEditZoom].get());
    RefreshEditView();
    RedrawEditGrid();
}

void TDsnPnl_Symbols::ClrImgClick()
{
    if (SymEditSymbol < 0) return;
    FixSymbolText();
    PushEditUndo();
    SymEditChanged = SymEditCleared;
    TCanvas* c = Canvas()->Canvas();
    // The brush is saved and restored around the fill, so the fill is solid without a pattern
    // bitmap and the user's style comes back.
    const TBrush saved = c->Brush;
    c->Brush.Style = bsSolid;
    c->Brush.Bitmap = nullptr;
    FillImage(Canvas(), SymEditSecondaryColor);
    c->Brush = saved;
    RedrawEditGrid();
}

void TDsnPnl_Symbols::DrwHexClick()
{
    if (SymEditSymbol < 0) return;
    FixSymbolText();
    PushEditUndo();
    SymEditChanged = SymEditHexSides;
    int h = 0, w = 0;
    // The outline is built from the cell width of the level being edited.
    GetZoomCellSize(SymEditZoom, h, w);
    // Uses the grid kind of the first terrain set, or hex columns when no terrain set is loaded.
    BuildCellOutline(w, TerrainSymbolSets.empty() ? GridHexColumns : TerrainSymbolSets[0].GridKind);
    SetCanvasColours(1);
    TCanvas* c = Canvas()->Canvas();
    for (int k = 0; k < CellOutlineSegments.Count; ++k) {
        const CellSegment& s = CellOutlineSegments.Segments[k];
        c->MoveTo(s.x1, s.y1);
        c->LineTo(s.x2, s.y2);
        // The end pixel is set separately so that each segment's last point is drawn in the
        // primary colour.
        c->SetPixel(s.x2, s.y2, SymEditPrimaryColor);
    }
    RedrawEditGrid();
    // Modes above 20 return to colour set 3 after the outline is drawn in the primary colour.
    if (SymEditDrawMode > 20) SetCanvasColours(3);
}

// ---- preferences -----------------------------------------------------------------------------------

void TDsnPnl_Symbols::SE_SettingsClick()
{
    // When a symbol is being edited, the canvas is committed so a colour change reaches the
    // drawing as well.
    if ((DesignMode == ToolEditTerrainSymbols || DesignMode == ToolEditUnitSymbols) && SymEditSymbol >= 0) CommitCanvasToEditBitmap();
    // The preferences dialog is created once and reused.
    if (!SymEditPrefs) SymEditPrefs = new TSymEditPrefs(this);
    // The old see-through colour is kept so that pixels drawn with it can be converted afterwards.
    const TColor old = SymTransparentColor;
    Dialogs::ShowModal(SymEditPrefs);
    ApplyEditorPreferences(old);
}

void TDsnPnl_Symbols::ApplyEditorPreferences(TColor old)
{
    imgXClr->Fill(SymTransparentColor);
    TCanvas* c = Canvas()->Canvas();
    c->Pen.Width = SymEditPenWidth;
    ApplyPenStyle(SymEditPenStyle);
    ApplyBrushStyle(SymEditBrushStyle);
    ArrangeToolPanels(SymEditToolsLayout);
    if (SymTransparentColor != old) {
        const TColor now = SymTransparentColor;
        // Pixels that already have the new colour are drawn pixels: they keep being seen.
        std::vector<TBitmap*> all;
        // Every bitmap that holds editor pixels is converted: all levels, the canvas, the undo
        // snapshots and the grabbed region.
        for (const std::unique_ptr<TBitmap>& b : SymEditBitmaps) all.push_back(b.get());
        all.push_back(Canvas());
        for (const std::unique_ptr<TBitmap>& b : SymEditUndoBitmaps) all.push_back(b.get());
        // The grabbed region too: what it pastes stays see-through where it was.
        if (SymEditGrabBitmap) all.push_back(SymEditGrabBitmap.get());
        for (TBitmap* b : all) {
            // The nudge must come first: pixels that already had the new colour move off it before
            // the old colour becomes the new one. The other order would nudge the converted pixels
            // too.
            NudgeColourPixels(b, now);
            ReplacePixelColour(b, old, now);
        }
        // A draw colour that was the old see-through colour follows it to the new one.
        if (SymEditPrimaryColor == old) SymEditPrimaryColor = now;
        if (SymEditSecondaryColor == old) SymEditSecondaryColor = now;
        ShowDrawColors();
    }
    SetEditZoom();
}

// ---- opening -------------------------------------------------------------------------------------

void TDsnPnl_Symbols::SetEditKindDesignMode(int mode)
{
    if (MainForm) SetDesignMode(MainForm, mode, -1);
    // The design mode is set on the main form when one exists, and is always recorded here.
    DesignMode = mode;
}

void TDsnPnl_Symbols::SE_EditMapSymsClick()
{
    // Already editing terrain: the menu item does nothing.
    if (SymbolEditKind == TerrainSetKind) return;
    ConfirmSaveActiveSymbol();
    DesignMode = ToolEditTerrainSymbols;
    // Terrain editing opens on the top zoom level, at symbol 0.
    SymEditZoom = GetZoomLevelCount(TerrainSetKind) - 1;
    ZmLvMin->setEnabled(true);
    if (SelectSymbolForEditing(TerrainSetKind, 0) >= 0) {
        FillSymbolList();
        SetEditKindDesignMode(ToolEditTerrainSymbols);
        RefreshEditView();
        SetEditZoom();
        ClearEditUndo();
        ShowDrawColors();
        FillSetCombo(TerrainSetKind);
        EnableSymbolEditing(true);
    } else {
        EnableSymbolEditing(false);
    }
}

void TDsnPnl_Symbols::SE_EditUnitSymsClick()
{
    // Already editing units: the menu item does nothing.
    if (SymbolEditKind == UnitSetKind) return;
    ConfirmSaveActiveSymbol();
    DesignMode = ToolEditUnitSymbols;
    // Unit editing opens on level 2, at symbol 0. If that symbol cannot be selected, the window is
    // left as it is.
    SymEditZoom = 2;
    ZmLvMin->setEnabled(true);
    if (SelectSymbolForEditing(UnitSetKind, 0) < 0) return;
    FillSymbolList();
    SetEditKindDesignMode(ToolEditUnitSymbols);
    RefreshEditView();
    SetEditZoom();
    ClearEditUndo();
    ShowDrawColors();
    EnableSymbolEditing(true);
    FillSetCombo(UnitSetKind);
    if (CurUnitSet >= 0 && CurUnitSet < cmboSet->count()) cmboSet->setCurrentIndex(CurUnitSet);
}

void MM_SymbolEditorClick(TMainForm* form)
{
    // The EditionTileMap edition has no symbol editor.
    if (Edition == EditionTileMap) return;
    if (!DsnPnl_Symbols) DsnPnl_Symbols = new TDsnPnl_Symbols(MainWindowWidget(form));
    TDsnPnl_Symbols* p = DsnPnl_Symbols;
    int kind = TerrainSetKind;
    // Units are edited only when there is no terrain set but at least one unit set exists.
    if (!SetOfKind(TerrainSetKind) && !UnitSymbolSets.empty()) kind = UnitSetKind;
    if (form) SetDesignMode(form, SymbolEditorToolOf(kind), -1);
    DesignMode = SymbolEditorToolOf(kind);
    // Starts on the top terrain level, or on level 0 when there is no terrain set.
    SymEditZoom = SetOfKind(TerrainSetKind) ? GetZoomLevelCount(TerrainSetKind) - 1 : 0;
    p->ZmLvMin->setEnabled(true);
    // SelectSymbolForEditing can still fall back to another kind, or switch editing off.
    p->SelectSymbolForEditing(kind, 0);
    p->RefreshEditView();
    p->SetEditZoom();
    p->ClearEditUndo();
    p->ShowDrawColors();
    p->FillSymbolList();
}

// ---- the symbol list ------------------------------------------------------------------------------

void TDsnPnl_Symbols::FillSymbolList()
{
    const int kind = EditedSetKind();
    const symbol_data* set = SetOfKind(kind);
    const int n = GetEditSetSymbolCount(kind);
    SymGrid->clearContents();
    // One row per symbol, named through SymbolAtRow so the rows follow the display order.
    if (n >= 1 && set) {
        SymGrid->setRowCount(n);
        for (int row = 0; row < n; ++row) {
            const int s = SymbolAtRow(set, row);
            SymGrid->setItem(row, 0, new QTableWidgetItem(s >= 0 ? set->Symbols[s].Name : QString()));
        }
        ShowEditorCaption(kind);
    } else {
        // An empty set still shows one blank row.
        SymGrid->setRowCount(1);
        SymGrid->setItem(0, 0, new QTableWidgetItem(QString()));
    }
}

void TDsnPnl_Symbols::ShowEditorCaption(int kind)
{
    // The title shows only the file part of the set's path.
    if (kind == TerrainSetKind) setWindowTitle(QStringLiteral("Symbol Editor: Terrain ") + FileNamePart(TerrainSetFileName));
    else setWindowTitle(QStringLiteral("Symbol Editor: Units ") + FileNamePart(UnitSetFileName));
}

void TDsnPnl_Symbols::SelectListRow(int row)
{
    // Rows outside the grid are ignored.
    if (row < 0 || row >= SymGrid->rowCount()) return;
    SymGrid->selectRow(row);
    SymGrid->setCurrentCell(row, 0);
}

int TDsnPnl_Symbols::GetSelectedListRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = SymGrid->selectedRanges();
    // With no selection, the current row is used; otherwise the top of the first selected range.
    if (ranges.isEmpty()) return SymGrid->currentRow();
    return ranges.front().topRow();
}

void TDsnPnl_Symbols::SelectSymbolInList(int symbol)
{
    const symbol_data* set = SetOfKind(EditedSetKind());
    const int n = GetEditSetSymbolCount(EditedSetKind());
    // Selects and opens the row showing the symbol. If no row shows it, row 0 is selected and
    // nothing is opened.
    for (int row = 0; row < n; ++row) {
        if (SymbolAtRow(set, row) == symbol) {
            SelectListRow(row);
            OpenSymbolInEditor(symbol);
            return;
        }
    }
    SelectListRow(0);
}

void TDsnPnl_Symbols::UpdateSymbolListEntry(int symbol)
{
    const symbol_data* set = SetOfKind(EditedSetKind());
    if (!set) return;
    for (int row = 0; row < SymGrid->rowCount(); ++row) {
        // Every row showing the symbol gets the new name, and a row without an item gets one.
        if (SymbolAtRow(set, row) != symbol) continue;
        if (QTableWidgetItem* it = SymGrid->item(row, 0)) it->setText(set->Symbols[symbol].Name);
        else SymGrid->setItem(row, 0, new QTableWidgetItem(set->Symbols[symbol].Name));
    }
}

void TDsnPnl_Symbols::RefreshSymbolList()
{
    // The changed flag is reset first, so the SymGridClick below opens row 0 without storing the
    // old symbol.
    SymEditChanged = SymEditUnchanged;
    if (SetOfKind(UnitSetKind)) {
        const int n = GetEditSetSymbolCount(UnitSetKind);
        // A display order whose length differs from the symbol count is rebuilt: 12 symbols with
        // 11 entries triggers a rebuild.
        if (static_cast<int>(SetOfKind(UnitSetKind)->DisplayOrder.size()) != n) BuildSymbolOrder(0, UnitSetKind);
    }
    if (SetOfKind(TerrainSetKind)) {
        const int n = GetEditSetSymbolCount(TerrainSetKind);
        if (static_cast<int>(SetOfKind(TerrainSetKind)->DisplayOrder.size()) != n) BuildSymbolOrder(0, TerrainSetKind);
        // A single terrain symbol cannot be deleted, and the EditionMapBuilder edition never
        // deletes.
        XSym->setEnabled(n != 1 && Edition != EditionMapBuilder);
    }
    FillSymbolList();
    if (GetEditSetSymbolCount(EditedSetKind()) > 0) {
        SelectListRow(0);
        SymGridClick(0);
    }
}

void TDsnPnl_Symbols::SymGridClick(int row)
{
    const symbol_data* set = SetOfKind(EditedSetKind());
    // A move chosen with "To" lands on the clicked row.
    if (MoveSourceRow > -1) {
        // The move works on rows. The list is refilled, and the clicked row then opens its new
        // symbol.
        InfLbl->setText(QString());
        MoveSymbolInOrder(MoveSourceRow, row);
        FillSymbolList();
        SelectListRow(row);
        MoveSourceRow = -1;
    }
    const int symbol = SymbolAtRow(set, row);
    // Clicking a row that shows no symbol changes nothing.
    if (symbol < 0) return;
    if (SymEditChanged != SymEditUnchanged && !StoreActiveSymbol()) {
        // The set could not be written: the drawing stays open rather than being lost.
        for (int r = 0; r < SymGrid->rowCount(); ++r)
            if (SymbolAtRow(set, r) == SymEditSymbol) SelectListRow(r);
        // The row of the still-open symbol is selected again, so the list matches the editor.
        return;
    }
    // Reached when nothing was changed or the store succeeded.
    OpenSymbolInEditor(symbol);
}

bool TDsnPnl_Symbols::SaveEditedSet(int kind)
{
    bool saved = false;
    // The unit set is written for the chosen CurUnitSet. An empty file name returns false and
    // leaves SymEditSetChanged untouched.
    if (kind == TerrainSetKind && !TerrainSetFileName.isEmpty()) saved = SaveSymbolSet(TerrainSetFileName, TerrainSetKind, -1, 1);
    else if (kind == UnitSetKind && !UnitSetFileName.isEmpty()) saved = SaveSymbolSet(UnitSetFileName, UnitSetKind, CurUnitSet, 1);
    else return false;
    // A set that could not be written holds changes its file lacks (the writer has said why).
    SymEditSetChanged = saved ? 0 : 1;
    return saved;
}

// ---- the magnified grid ---------------------------------------------------------------------------

void TDsnPnl_Symbols::SetEditZoom()
{
    // With nothing loaded, a 120 by 120 grid is laid out.
    int w = 120, h = 120;
    if (!SymEditBitmaps.empty()) {
        if (SymEditZoom < 0 || SymEditZoom >= static_cast<int>(SymEditBitmaps.size()) || !SymEditBitmaps[SymEditZoom])
            return;
        w = SymEditBitmaps[SymEditZoom]->Width();
        h = SymEditBitmaps[SymEditZoom]->Height();
    }
    // 20 pixels of the grid panel are kept below the grid for the caption strip.
    const int areaW = drwGrdPnl->width(), areaH = drwGrdPnl->height() - 20;
    const int m = FitEditMagnification(areaW, areaH, w, h);
    SymEditMagnification = m;
    TBitmap* grid = GridBitmap();
    if (grid->Width() != w * m || grid->Height() != h * m || grid->PixelFormat() != pf24bit) {
        *grid = TBitmap(w * m, h * m, pf24bit);
    }
    // For example, a 60 by 60 level at magnification 5 gives a 300 by 300 grid, and the caption
    // goes 304 pixels below its top.
    DrwGrd->resize(w * m, h * m);
    const QPoint at = CentredGridOrigin(areaW, areaH, w * m, h * m);
    DrwGrd->move(at);
    // The caption strip is at least 160 wide, so the mode and position labels fit even over a
    // small grid.
    SymNamPan->setGeometry(at.x(), at.y() + h * m + 4, std::max(w * m, 160), 16);
    DMdLbl->setGeometry(2, 0, 90, 16);
    DrwLbl->setGeometry(SymNamPan->width() - 62, 0, 60, 16);
    BuildGridOverlay(m);
    RedrawEditGrid();
}

void TDsnPnl_Symbols::BuildGridOverlay(int m)
{
    // The overlay is rebuilt for the new grid size and magnification.
    BuildGridOverlayBitmap(SymEditGridOverlayBitmap, DrwGrd->width(), DrwGrd->height(), m);
}

void TDsnPnl_Symbols::RedrawEditGrid()
{
    if (SymEditBitmaps.empty()) return;
    const symbol_data* terrain = SetOfKind(TerrainSetKind);
    // The hex mask is applied to the canvas itself, on every redraw, when the terrain set is
    // hex-shaped and has a mask for this level.
    if (SymbolEditKind == TerrainSetKind && terrain && terrain->HexShaped != 0 && SymEditZoom >= 0 &&
        SymEditZoom < static_cast<int>(HexMasks.size()))
        ApplyHexMask(Canvas(), HexMasks[SymEditZoom].get());
    if (!SymEditViewBitmap) RecreateBitmap(SymEditViewBitmap, Canvas()->Width(), Canvas()->Height(), 24);
    SymEditViewBitmap->Assign(Canvas());
    // The overlay is drawn only when SymEditGridOverlay is 1.
    PaintEditGrid(SymEditViewBitmap.get(), GridBitmap(), SymEditMagnification,
                  SymEditGridOverlay == 1 ? SymEditGridOverlayBitmap.get() : nullptr);
    DrwGrd->update();
    SymPnlImg->update();
}

// ---- tools -----------------------------------------------------------------------------------------

void TDsnPnl_Symbols::SetDrawMode(int code)
{
    // Paste cannot be chosen before anything has been grabbed or imported.
    if (code == SymToolPaste && !SymEditGrabBitmap) return;
    SetPasteMde->setEnabled(SymEditGrabBitmap != nullptr);
    TxtFnt->setEnabled(false);
    SymTxt->setEnabled(false);
    SymTxt->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    // The previous mode is kept so that Grab Color can return to it.
    SymEditPrevDrawMode = SymEditDrawMode;
    SymEditDrawMode = code;
    // Codes of 20 and above draw with colour set 3; the rest use the primary pen.
    SetCanvasColours(code >= 20 ? 3 : 1);
    DrwGrd->setCursor(Qt::ArrowCursor);
    // A code missing from kTools leaves the mode label unchanged and the cursor as an arrow.
    for (const ToolInfo& t : kTools) {
        if (t.code != code) continue;
        DMdLbl->setText(QLatin1String(t.label));
        DrwGrd->setCursor(t.cursor);
    }
    // Entering paste mode makes the grabbed region exportable.
    if (code == SymToolPaste) SetItemEnabled(Item(QStringLiteral("SE_ExportImage")), true);
    if (code == SymToolText) {
        TxtFnt->setEnabled(true);
        SymTxt->setEnabled(true);
        SymTxt->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: black; }"));
    }
    UpdateToolButtons();
}

void TDsnPnl_Symbols::UpdateToolButtons()
{
    const std::pair<QToolButton*, int> tools[] = {
        {SetDrwMde, SymToolDraw},     {SetGrbClr, SymToolGrabColor}, {SldRct, SymToolRectangle},
        {Ellipse, SymToolEllipse},    {SetLine, SymToolLine},        {FillReg, SymToolRegionFill},
        {SwitchClr, SymToolSwitchColor}, {AirBrush, SymToolAirBrush}, {SetGrbMde, SymToolSelect},
        {SetPasteMde, SymToolPaste},  {SetTxtMde, SymToolText},
    };
    for (const auto& [b, code] : tools) {
        b->setCheckable(true);
        // The tool buttons become checkable, and only the button of the current mode is checked.
        b->setChecked(code == SymEditDrawMode);
    }
}

void TDsnPnl_Symbols::SetCanvasColours(int which)
{
    TCanvas* c = Canvas()->Canvas();
    c->CopyMode = cmSrcCopy;
    // Set 1 draws with the primary pen over a secondary brush; set 2 swaps them for the right
    // button.
    if (which == 1 || which == 2) {
        const TColor pen = which == 1 ? SymEditPrimaryColor : SymEditSecondaryColor;
        const TColor brush = which == 1 ? SymEditSecondaryColor : SymEditPrimaryColor;
        c->Brush.Color = brush;
        c->Pen.Color = pen;
        c->Brush.Bitmap = nullptr;
        ApplyBrushStyle(SymEditBrushStyle);
        // SymEditCurrentColor follows the pen. Shapes, the air brush and outlines draw with it.
        SymEditCurrentColor = pen;
    } else {
        // Any other set gives a white pen and a clear brush.
        c->Brush.Color = clWhite;
        c->Pen.Color = clWhite;
        c->Brush.Style = bsClear;
        SymEditCurrentColor = clWhite;
    }
}

void TDsnPnl_Symbols::ApplyPenStyle(int index) { Canvas()->Canvas()->Pen.Style = PenStyleOfIndex(index); }

void TDsnPnl_Symbols::ApplyBrushStyle(int index) { Canvas()->Canvas()->Brush.Style = BrushStyleOfIndex(index); }

void TDsnPnl_Symbols::DrawToolShape(int x1, int y1, int x2, int y2)
{
    const int tool = SymEditDrawMode;
    // Rubber-band tools first restore the press snapshot, so only the latest shape shows during a
    // drag; freehand drawing adds to the canvas.
    if (tool == SymToolRectangle || tool == SymToolEllipse || tool == SymToolLine || tool == SymToolSelect)
        CopyLastSnapshotTo(Canvas());
    DrawToolShapeOn(Canvas(), tool, x1, y1, x2, y2, SymEditCurrentColor);
    RedrawEditGrid();
}

void TDsnPnl_Symbols::SprayAirBrush(int x, int y)
{
    SprayOn(Canvas(), x, y, SymEditAirBrushSize, SymEditAirBrushFlow, SymEditCurrentColor);
    RedrawEditGrid();
}

void TDsnPnl_Symbols::ReplaceCanvasColour(TColor oldColour, TColor newColour)
{
    // Starts from the snapshot taken at this mouse press.
    RestoreCanvasFromUndo();
    {
        WaitCursor wait;
        ReplacePixelColour(Canvas(), oldColour, newColour);
    }
    RedrawEditGrid();
}

void TDsnPnl_Symbols::PasteGrabbedRegion(int x, int y)
{
    // Each paste starts from the press snapshot.
    RestoreCanvasFromUndo();
    PasteOn(Canvas(), SymEditGrabBitmap.get(), x, y);
    RedrawEditGrid();
}

void TDsnPnl_Symbols::DrwGrdMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int X, int Y)
{
    // Ignored with no symbol open, no set kind, or no magnification yet.
    if (SymbolEditKind < TerrainSetKind || SymEditSymbol < 0 || SymEditMagnification <= 0) return;
    // Every press counts as a change and pushes an undo step, even when it leaves the pixels as
    // they were.
    SymEditChanged = SymEditDrawn;
    PushEditUndo();
    const bool primary = button == Qt::LeftButton;
    // In paste mode the right button cancels, putting the canvas back as it was before the press.
    if (SymEditDrawMode == SymToolPaste && button == Qt::RightButton) {
        RestoreCanvasFromUndo();
        return;
    }
    // Grid pixels become canvas cells through the magnification.
    const QPoint cell = GridPixelToCell(X, Y, SymEditMagnification);
    const int x = cell.x(), y = cell.y();
    TCanvas* c = Canvas()->Canvas();
    switch (SymEditDrawMode) {
    case SymToolGrabColor: {
        // The picked colour goes through NoPureBlack like every chosen draw colour. A pixel that
        // reads as 0xFFFFFFFF is ignored.
        const TColor picked = NoPureBlack(c->Pixel(x, y));
        if (picked == 0xFFFFFFFFu) break;
        (primary ? SymEditPrimaryColor : SymEditSecondaryColor) = picked;
        ShowDrawColors();
        const int prev = SymEditPrevDrawMode;
        // After picking, the tool returns to the previous mode when that mode was 1 or 3 to 8.
        if (prev == 1 || (prev >= 3 && prev <= 8)) SetDrawMode(prev);
        break;
    }
    case SymToolRegionFill:
        // The left button fills with the primary colour, the right button with the secondary.
        c->Brush.Color = primary ? SymEditPrimaryColor : SymEditSecondaryColor;
        FillRegionOn(Canvas(), x, y, c->Brush.Color);
        RedrawEditGrid();
        break;
    case SymToolSwitchColor:
        // A pixel that reads as 0xFFFFFFFF is not replaced.
        if (c->Pixel(x, y) == 0xFFFFFFFFu) break;
        ReplaceCanvasColour(c->Pixel(x, y), primary ? SymEditPrimaryColor : SymEditSecondaryColor);
        break;
    default:
        // Colours are chosen by button once per press, and only for modes below 20.
        if (SymEditMouseDown == 0 && SymEditDrawMode < 20) SetCanvasColours(primary ? 1 : 2);
        SymEditMouseDown = 1;
        SymEditStartX = x;
        SymEditStartY = y;
        c->MoveTo(x, y);
        // A freehand press draws its first cell at once; moves add the rest.
        if (SymEditDrawMode == SymToolDraw) DrawToolShape(x, y, x, y);
        else if (SymEditDrawMode == SymToolAirBrush) SprayAirBrush(x, y);
        else if (SymEditDrawMode == SymToolPaste) PasteGrabbedRegion(x, y);
        break;
    }
}

void TDsnPnl_Symbols::DrwGrdMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (SymbolEditKind < TerrainSetKind || SymEditSymbol < 0 || SymEditMagnification <= 0) return;
    const QPoint cell = GridPixelToCell(X, Y, SymEditMagnification);
    const int x = cell.x(), y = cell.y();
    // Without a pressed button, a move only updates the position label.
    if (SymEditMouseDown == 1) {
        switch (SymEditDrawMode) {
        case SymToolDraw: DrawToolShape(x, y, x, y); break;
        case SymToolRectangle:
        case SymToolEllipse:
        // The end is x+1, y+1 so the cell under the pointer is included: a drag from (2,2) to
        // (5,5) covers (2,2) to (6,6).
        case SymToolSelect: DrawToolShape(SymEditStartX, SymEditStartY, x + 1, y + 1); break;
        case SymToolLine: DrawToolShape(SymEditStartX, SymEditStartY, x, y); break;
        case SymToolAirBrush: SprayAirBrush(x, y); break;
        default: break;
        }
    }
    DrwLbl->setText(QStringLiteral(" (") + QString::number(x) + QLatin1Char(',') + QString::number(y) + QLatin1Char(')'));
}

void TDsnPnl_Symbols::DrwGrdMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    const bool wasDown = SymEditMouseDown != 0;
    // The pressed state is cleared before the guards, so any release ends a drag.
    SymEditMouseDown = 0;
    if (SymbolEditKind < TerrainSetKind || SymEditSymbol < 0 || SymEditMagnification <= 0) return;
    if (SymEditDrawMode == SymToolSelect && wasDown) {
        // The marquee is removed before the region is grabbed, so the grab holds only the picture.
        RestoreCanvasFromUndo();
        // A release past the edge of the grid ends the region at the cell's edge.
        const QPoint cell = GridPixelToCell(X, Y, SymEditMagnification);
        const int x = std::clamp(cell.x(), 0, std::max(Canvas()->Width() - 1, 0));
        const int y = std::clamp(cell.y(), 0, std::max(Canvas()->Height() - 1, 0));
        const TRect region = GrabRegionRect(SymEditStartX, SymEditStartY, x, y);
        GrabRegion(Canvas(), region, SymEditGrabBitmap);
        // A finished selection switches straight to paste mode with the grabbed region.
        SetDrawMode(SymToolPaste);
    }
    SymEditStartX = 0;
    SymEditStartY = 0;
}

// ---- undo ------------------------------------------------------------------------------------------

void TDsnPnl_Symbols::PushEditUndo()
{
    // Pushes a snapshot of the canvas as it is now.
    PushUndoSnapshot(Canvas());
    UnDoBtn->setEnabled(true);
}

void TDsnPnl_Symbols::PushEditUndoFromLevel(int level)
{
    // Pushes a snapshot of a stored level rather than the canvas; an invalid level pushes nothing.
    if (level < 0 || level >= static_cast<int>(SymEditBitmaps.size()) || !SymEditBitmaps[level]) return;
    PushUndoSnapshot(SymEditBitmaps[level].get());
    UnDoBtn->setEnabled(true);
}

void TDsnPnl_Symbols::RestoreCanvasFromUndo()
{
    // Copies the last snapshot to the canvas without removing it, so a drag can restore it many
    // times.
    if (CopyLastSnapshotTo(Canvas())) RedrawEditGrid();
}

void TDsnPnl_Symbols::UndoEditStep()
{
    // Removes the last snapshot as it restores it.
    if (PopUndoSnapshotTo(Canvas())) RedrawEditGrid();
}

void TDsnPnl_Symbols::UnDoBtnClick()
{
    UndoEditStep();
    // The button turns off once no snapshots remain.
    if (SymEditUndoBitmaps.empty()) UnDoBtn->setEnabled(false);
    // An undo counts as a change, so leaving the symbol asks whether to save.
    SymEditChanged = SymEditTextOrUndo;
}

void TDsnPnl_Symbols::ClearEditUndo() { ClearUndoSnapshots(); }

// ---- colours ---------------------------------------------------------------------------------------

void TDsnPnl_Symbols::ColorGridDrawCell()
{
    TBitmap* pic = ColorGrid->Picture();
    for (int r = 0; r < pic->Height(); ++r)
        for (int col = 0; col < pic->Width(); ++col) {
            // Cells outside the palette bitmap, or all cells when there is none, are silver.
            TColor colour = clSilver;
            if (PaletteBitmap && col < PaletteBitmap->Width() && r < PaletteBitmap->Height())
                colour = PaletteBitmap->Canvas()->Pixel(col, r);
            pic->Canvas()->SetPixel(col, r, colour);
        }
    ColorGrid->update();
}

void TDsnPnl_Symbols::ColorGridMouseDown(Qt::MouseButton button, int X, int Y)
{
    const TColor colour = ColorGrid->Picture()->Canvas()->Pixel(X, Y);
    // A pixel that reads as 0xFFFFFFFF does not change any colour.
    if (colour == 0xFFFFFFFFu) return;
    (button == Qt::LeftButton ? SymEditPrimaryColor : SymEditSecondaryColor) = colour;
    // For modes below 9, the canvas colours are set before both colours pass through NoPureBlack.
    if (SymEditDrawMode < 9) SetCanvasColours(1);
    SymEditPrimaryColor = NoPureBlack(SymEditPrimaryColor);
    SymEditSecondaryColor = NoPureBlack(SymEditSecondaryColor);
    ShowDrawColors();
}

void TDsnPnl_Symbols::imgPClrClick()
{
    TColor c = SymEditPrimaryColor;
    // A cancelled dialog keeps the current colour.
    if (!Dialogs::ChooseColour(c, this)) return;
    SymEditPrimaryColor = NoPureBlack(c);
    imgPClr->Fill(SymEditPrimaryColor);
}

void TDsnPnl_Symbols::imgSClrClick()
{
    TColor c = SymEditSecondaryColor;
    if (!Dialogs::ChooseColour(c, this)) return;
    SymEditSecondaryColor = NoPureBlack(c);
    imgSClr->Fill(SymEditSecondaryColor);
}

void TDsnPnl_Symbols::imgXClrClick()
{
    // The X box is filled with the see-through colour, so drawing with this primary makes pixels
    // see-through.
    SymEditPrimaryColor = imgXClr->FirstPixel();
    imgPClr->Fill(SymEditPrimaryColor);
}

// ---- the text tool ---------------------------------------------------------------------------------

void TDsnPnl_Symbols::SetTxtMdeClick()
{
    SetDrawMode(SymToolText);
    // The text bitmap matches the canvas size, at least 1 by 1.
    RecreateBitmap(SymEditTextBitmap, std::max(Canvas()->Width(), 1), std::max(Canvas()->Height(), 1), 24);
    SymEditChanged = SymEditTextOrUndo;
    // Each keystroke redraws the text over this snapshot.
    PushEditUndo();
    SymEditTextX = 0;
    // Text starts at the left edge, halfway down: a 60-pixel canvas starts at y 30.
    SymEditTextY = Canvas()->Height() / 2;
    SymEditTextBitmap->Canvas()->Font = SymEditTextFont;
}

void TDsnPnl_Symbols::FixSymbolText()
{
    // Only text mode has anything to fix.
    if (SymEditDrawMode != SymToolText) return;
    // The text drawn so far stays in the canvas; the next keystroke starts no redraw over it.
    {
        const QSignalBlocker block(SymTxt);
        SymTxt->clear();
    }
    SetDrawMode(SymToolDraw);
}

void TDsnPnl_Symbols::SymTxtChange()
{
    // Text is drawn only in text mode with a symbol open.
    if (SymEditDrawMode == SymToolText && SymEditSymbol >= 0) DrawSymbolText();
}

void TDsnPnl_Symbols::TxtFntClick()
{
    QFont f = SymEditTextFont.ToQFont();
    if (!Dialogs::ChooseFont(f, this)) return;
    // The font dialog of this platform has no colour: the colour dialog follows it.
    TColor colour = SymEditTextFont.Color;
    // The text colour is chosen after the font, and passed through NoPureBlack.
    Dialogs::ChooseColour(colour, this);
    SymEditTextFont = FontFromQFont(f, NoPureBlack(colour));
    if (SymEditTextBitmap) SymEditTextBitmap->Canvas()->Font = SymEditTextFont;
    DrawSymbolText();
}

void TDsnPnl_Symbols::DrawSymbolText()
{
    // The whole text is redrawn over the snapshot, so an edit replaces the old text instead of
    // stacking on it.
    RestoreCanvasFromUndo();
    DrawTextOn(Canvas(), SymEditTextBitmap, SymEditTextFont, SymEditTextX, SymEditTextY, SymTxt->text());
    RedrawEditGrid();
}

// ---- the grabbed image -----------------------------------------------------------------------------

void TDsnPnl_Symbols::SE_ImportCBClick()
{
    const QClipboard* cb = QGuiApplication::clipboard();
    const QImage img = cb ? cb->image() : QImage();
    // An empty clipboard keeps the previous grabbed region.
    if (img.isNull()) return;
    SymEditGrabBitmap.reset();
    SymEditGrabBitmap = std::make_unique<TBitmap>();
    // The image goes through RGB32 and then 24-bit, and is not marked transparent.
    SymEditGrabBitmap->SetImage(img.convertToFormat(QImage::Format_RGB32));
    SymEditGrabBitmap->SetPixelFormat(pf24bit);
    SymEditGrabBitmap->Transparent = false;
    FillTransparentPixels(SymEditGrabBitmap.get());
    // Export and paste mode are turned on only when a symbol is open.
    if (SymEditSymbol >= 0) {
        SetItemEnabled(Item(QStringLiteral("SE_ExportImage")), true);
        SetDrawMode(SymToolPaste);
    }
}

void TDsnPnl_Symbols::SE_ImportImageClick()
{
    const QString path = OpenFileDialog(FileKind::Image);
    if (path.isEmpty()) return;
    auto loaded = std::make_unique<TBitmap>();
    // The file is loaded into a separate bitmap, so a failed read keeps the previous grabbed
    // region.
    if (!loaded->LoadFromFile(path)) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not read the image file ") + path);
        return;
    }
    SymEditGrabBitmap = std::move(loaded);
    SymEditGrabBitmap->SetPixelFormat(pf24bit);
    SymEditGrabBitmap->Transparent = false;
    FillTransparentPixels(SymEditGrabBitmap.get());
    // Unlike the clipboard import, export is turned on even with no symbol open.
    SetItemEnabled(Item(QStringLiteral("SE_ExportImage")), true);
    if (SymEditSymbol >= 0) SetDrawMode(SymToolPaste);
}

void TDsnPnl_Symbols::SE_ExportImageClick()
{
    // With nothing grabbed, there is nothing to save.
    if (!SymEditGrabBitmap) return;
    const QString path = SaveFileDialog(FileKind::Image);
    if (path.isEmpty()) return;
    if (!SymEditGrabBitmap->SaveToFile(path))
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not save the image file ") + path);
}
