/*
 * Builds the main window's menus, pop-ups and command buttons from one rule table, kRules. Each
 * row gives a parent, object name, caption, editions (digits), start-enabled flag, group letters
 * and command. A row is a submenu when another row names it as parent or its caption ends in "To
 * ". BuildMenuBar must run first to create menus and actions; InstallMenuCommands then completes
 * the game pop-up and hidden buttons and binds each row's command to the action or tool button of
 * that name. Group letters drive the enabling helpers, and SetProgramMode and SetDocumentState
 * switch panels, checks and commands by mode and by open map.
 */
#include "view/Menus.h"
#include "view/Unit_commands.h"

#include "core/Layer_store.h"
#include "core/Game_records.h"
#include "game/Game_utilities.h"
#include "los/forms/TLOSForm.h"
#include "mapedit/forms/TMAPLinkSidesAndSymbols.h"
#include "mapedit/forms/TMAPLinkSymsAndElevations.h"
#include "mapedit/forms/TMAPVerifyElevations.h"
#include "game/forms/TGMETEC.h"
#include "los/forms/TLOSForm.h"
#include "mapedit/forms/TMergeLayers.h"
#include "mapedit/forms/TQELLineSideSyms.h"
#include "mapedit/forms/TQEL_MoveItemsForm.h"
#include "mapedit/forms/TMAPAdjustImageLayer.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"
#include "view/Combat_commands.h"
#include "view/Design_tools.h"
#include "view/Game_commands.h"
#include "view/Game_setup_commands.h"
#include "view/Map_commands.h"
#include "view/Map_popup.h"
#include "view/Play_commands.h"
#include "view/Utility_commands.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include "view/Zoom.h"
#include "symedit/forms/TDsnPnl_Symbols.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QVariant>

#include <cstring>
#include <map>

namespace {

// The commands that are not a handler of their own elsewhere.
void MM_SaveGameClick(TMainForm* form) { SaveGame(form); }
void MM_SaveGameAsClick(TMainForm* form) { SaveGameAs(form); }
// Slots 0 to 4 of the reopen list, one for each of the MapA1 to MapE1 rows.
void MapA1Click(TMainForm* form) { ReopenFile(form, 0); }
void MapB1Click(TMainForm* form) { ReopenFile(form, 1); }
void MapC1Click(TMainForm* form) { ReopenFile(form, 2); }
void MapD1Click(TMainForm* form) { ReopenFile(form, 3); }
void MapE1Click(TMainForm* form) { ReopenFile(form, 4); }
// The side column on or off (the button itself stays hidden).
void VPBtnClick(TMainForm* form)
{
    // Hides the column when VPanel exists and is visible; otherwise shows it, including when
    // VPanel is null.
    form->VPanel && !form->VPanel->isHidden() ? HideSidePanel(form) : ShowSidePanel(form);
}
// The mark of a component that the main window itself (life cycle, About, preferences, undo,
// debug) or the zoom controls bind: InstallMenuCommands leaves it alone. Never run.
void BoundByTheWindow(TMainForm*) {}

// Editions: "124" etc. Groups: see Menus.h. The last column is the command the item runs.
const std::vector<menu_rule_struct> kRules = {
    // ---- File ----
    {"", "MM_File", "File", "124", true, "", nullptr},
    {"MM_File", "MM_OpenGame", "Open Game", "14", true, "", OpenGame},
    {"MM_File", "OpenMapFile1", "Open Map", "124", true, "", OpenMapFileClick},
    {"MM_File", "OpenTile", "Open Tile", "124", true, "", OpenTileClick},
    {"MM_File", "MM_ReopenFile", "Reopen", "124", true, "", nullptr},
    {"MM_ReopenFile", "MapA1", "MapA", "124", true, "", MapA1Click},
    {"MM_ReopenFile", "MapB1", "MapB", "124", true, "", MapB1Click},
    {"MM_ReopenFile", "MapC1", "MapC", "124", true, "", MapC1Click},
    {"MM_ReopenFile", "MapD1", "MapD", "124", true, "", MapD1Click},
    {"MM_ReopenFile", "MapE1", "MapE", "124", true, "", MapE1Click},
    {"MM_File", "N5", "", "124", true, "", nullptr},
    {"MM_File", "CreateNewMap1", "Create New Map/Tile", "124", true, "", CreateNewMap1Click},
    {"MM_File", "MM_CreateGame", "Create New Game", "14", true, "", MM_CreateGameClick},
    {"MM_File", "-", "", "", true, "", nullptr},
    {"MM_File", "MM_SaveGame", "Save Game", "14", false, "SD", MM_SaveGameClick},
    {"MM_File", "MM_SaveGameAs", "Save Game As...", "14", false, "SD", MM_SaveGameAsClick},
    {"MM_File", "-", "", "", true, "", nullptr},
    {"MM_File", "MM_SaveMap", "Save Map/Tile", "124", false, "S", SB_SaveMapClick},
    {"MM_File", "MM_SaveMapAs", "Save Map/Tile As...", "124", false, "A", MM_SaveMapAsClick},
    {"MM_File", "SaveMapAsTile", "Save Map As Tile", "4", false, "S", SaveMapAsTileClick},
    {"MM_File", "-", "", "", true, "", nullptr},
    {"MM_File", "MM_CreateMapWAD", "Create Map Bundle", "14", true, "K", MM_CreateMapWADClick},
    {"MM_File", "MM_OpenMapWAD", "Extract Map Bundle", "14", true, "", MM_OpenMapWADClick},
    {"MM_File", "-", "", "", true, "", nullptr},
    {"MM_File", "MM_CloseMap", "Close", "124", false, "D", MM_CloseMapClick},
    {"MM_File", "-", "", "", true, "", nullptr},
    {"MM_File", "Exit1", "Exit", "124", true, "", BoundByTheWindow},
    // ---- Mode ----
    {"", "MM_View", "Mode", "134", true, "", nullptr},
    {"MM_View", "MM_MapView", "Map Creation", "134", true, "PL", MM_MapViewClick},
    {"MM_View", "MM_GameView", "Game Creation", "134", false, "PL", MM_GameViewClick},
    {"MM_View", "MM_PlayView", "Game Play", "134", false, "L", MM_PlayViewClick},
    // ---- Games ----
    {"", "MM_Games", "Games", "14", true, "P", nullptr},
    {"MM_Games", "MM_Gme_Play", "Play", "14", true, "L", nullptr},
    {"MM_Gme_Play", "MM_PlaceUnits", "Place Units", "14", false, "G", MM_PlaceUnitsClick},
    {"MM_Gme_Play", "MM_PlaceCards", "Place Cards", "14", false, "G", MM_PlaceCardsClick},
    {"MM_Gme_Play", "MM_RollDice", "Roll Dice", "14", true, "", MM_RollDiceClick},
    {"MM_Gme_Play", "MM_AdvTrn", "Advance Turn", "14", false, "G", MM_AdvTrnClick},
    {"MM_Gme_Play", "MM_SwitchPlr", "Player LogOn", "14", true, "", LogOnPlayer},
    {"MM_Games", "MM_Gme_Edit", "Edit", "14", true, "L", nullptr},
    {"MM_Gme_Edit", "MM_DashBoard", "DashBoard", "14", false, "G", MM_DashBoardClick},
    {"MM_Gme_Edit", "-", "", "", true, "", nullptr},
    {"MM_Gme_Edit", "MM_EditPlayers", "Players", "14", false, "G", MM_EditPlayersClick},
    {"MM_Gme_Edit", "MM_StackSyms", "Player Unit Display Settings", "14", true, "", MM_StackSymsClick},
    {"MM_Gme_Edit", "MM_CreateUnits", "Units", "14", false, "G", MM_CreateUnitsClick},
    {"MM_Gme_Edit", "MM_Cards", "Cards", "14", false, "G", MM_CardsClick},
    {"MM_Gme_Edit", "MM_EditPools", "Force Pools", "14", false, "G", MM_EditPoolsClick},
    {"MM_Gme_Edit", "MM_Alliances", "Alliances", "14", false, "G", MM_AlliancesClick},
    {"MM_Gme_Edit", "MM_FacingDefs", "Facing Definitions", "14", false, "G", MM_FacingDefsClick},
    {"MM_Gme_Edit", "MM_TurnNames", "Turn Names", "14", false, "G", MM_TurnNamesClick},
    {"MM_Gme_Edit", "MM_TerLOS", "Terrain Effects", "14", false, "G", MM_TerLOSClick},
    {"MM_Gme_Edit", "MM_GamePages", "Game Info Pages", "14", false, "G", MM_GamePagesClick},
    // ---- Maps ----
    {"", "MM_Maps", "Maps", "124", true, "P", nullptr},
    {"MM_Maps", "MM_Layers", "Map Layers", "124", true, "", nullptr},
    {"MM_Layers", "MM_ViewEditLayers", "View/Edit Layers", "124", false, "MK", MM_ViewEditLayersClick},
    {"MM_Layers", "MM_MergeLayers", "Merge Layers", "124", false, "MK", MM_MergeLayersClick},
    {"MM_Layers", "MM_MoveLayerItems", "Move Layer Items", "124", false, "M", MM_MoveLayerItemsClick},
    {"MM_Layers", "-", "", "", true, "", nullptr},
    {"MM_Layers", "MM_ToggleDisplayItems", "Toggle Map Items Drawn", "124", false, "M", nullptr},
    {"MM_ToggleDisplayItems", "PrimaryTerrain1", "Symbols", "124", true, "", PrimaryTerrain1Click},
    {"MM_ToggleDisplayItems", "Hexsides2", "Hexsides", "124", true, "", Hexsides2Click},
    {"MM_ToggleDisplayItems", "Hexlines2", "Hexlines", "124", true, "", Hexlines2Click},
    {"MM_ToggleDisplayItems", "PlacenameCityText1", "Map Text", "124", true, "", PlacenameCityText1Click},
    {"MM_Maps", "MM_TerSyms", "Map Symbols", "124", true, "", nullptr},
    {"MM_TerSyms", "MM_PlaceSyms", "Set/Edit Map Symbols", "124", false, "M", MM_PlaceSymsClick},
    {"MM_TerSyms", "MM_XBoardSyms", "Remove Map Symbols", "124", false, "M", MM_XBoardSymsClick},
    {"MM_TerSyms", "-", "", "", true, "", nullptr},
    {"MM_TerSyms", "MM_RndMapSyms", "Randomize Map Symbols", "124", false, "M", MM_RndMapSymsClick},
    {"MM_TerSyms", "-", "", "", true, "", nullptr},
    {"MM_TerSyms", "MM_SetOverlaySym", "Set Map Overlay Symbol", "124", false, "M", MM_SetOverlaySymClick},
    {"MM_Maps", "MM_HexSides", "HexSides", "124", true, "", nullptr},
    {"MM_HexSides", "MM_PlaceHexSides", "Set/Edit HexSides", "124", false, "M", MM_PlaceHexSidesClick},
    {"MM_HexSides", "MM_XSides", "Remove HexSides", "124", false, "M", MM_XSidesClick},
    {"MM_HexSides", "-", "", "", true, "", nullptr},
    {"MM_HexSides", "MM_GenSideSyms", "Generate Side Symbols", "124", false, "M", MM_GenSideSymsClick},
    {"MM_Maps", "MM_HexLines", "HexLines", "124", true, "", nullptr},
    {"MM_HexLines", "MM_PlaceHexLines", "Set/Edit HexLines", "124", false, "M", MM_PlaceHexLinesClick},
    {"MM_HexLines", "MM_XLines", "Remove HexLines", "124", false, "M", MM_XLinesClick},
    {"MM_HexLines", "-", "", "", true, "", nullptr},
    {"MM_HexLines", "MM_GenLineSyms", "Generate Line Symbols", "124", false, "M", MM_GenLineSymsClick},
    {"MM_Maps", "MM_ImageLayer", "Image Layers", "124", true, "", nullptr},
    {"MM_ImageLayer", "MM_EditImageLayer", "Add/Edit Image Layer", "124", false, "MK", MM_EditImageLayerClick},
    {"MM_Maps", "MM_Elevation", "Elevation", "124", true, "", nullptr},
    {"MM_Elevation", "MM_SetHexElv", "Set/Edit Hex Elevation", "124", false, "M", MM_SetHexElvClick},
    {"MM_Elevation", "MM_MapElvDisp", "Elevation Layer is:Off", "124", false, "M", MM_MapElvDispClick},
    {"MM_Elevation", "-", "", "", true, "", nullptr},
    {"MM_Elevation", "MM_VerifyElevationRanges", "Verify Elevation Ranges", "124", false, "M", MM_VerifyElevationRangesClick},
    {"MM_Elevation", "-", "", "", true, "", nullptr},
    {"MM_Elevation", "MM_AutoSetElevationShading", "Auto Set Elevation Shading", "124", false, "M", MM_AutoSetElevationShadingClick},
    {"MM_Maps", "MM_SketchLayer", "Sketch Layer", "14", true, "", nullptr},
    {"MM_SketchLayer", "MM_EditSketchLayer", "Set/Edit Sketch Layer", "14", false, "MK", Quick_SketchClick},
    {"MM_SketchLayer", "MM_NewSketchLayer", "Create New Sketch Layer For Current Zoom", "14", false, "MK", MM_NewSketchLayerClick},
    {"MM_Maps", "MM_MapText", "Map Text", "124", true, "", nullptr},
    {"MM_MapText", "MM_PlaceText", "Set/Edit Map Text", "124", false, "MK", MM_PlaceTextClick},
    {"MM_MapText", "MM_XText", "Remove Map Text", "124", false, "MK", MM_XTextClick},
    {"MM_Maps", "MM_HexNumbering", "Hex Numbering", "14", true, "", nullptr},
    {"MM_HexNumbering", "MM_AddEditHexNumbering", "Add/Modify Hex Numbering", "14", false, "K", MM_AddEditHexNumberingClick},
    {"MM_Maps", "MM_AddMapDescr", "Add Map/Tile Description", "124", false, "M", MM_AddMapDescrClick},
    {"MM_Maps", "-", "", "", true, "", nullptr},
    {"MM_Maps", "Utilities1", "Utilities", "124", true, "", nullptr},
    {"Utilities1", "MM_CropMap", "Crop Map", "124", false, "MK", MM_CropMapClick},
    {"Utilities1", "MM_ResizeMap", "Resize Map", "124", false, "MK", MM_ResizeMapClick},
    {"Utilities1", "MM_FilterTer", "Filter Map/Tile For Missing Base Terrain ", "124", false, "M", MM_FilterTerClick},
    {"Utilities1", "MM_FilterDupes", "Filter Map/Tile  For Multiple Base Terrain", "124", false, "M", MM_FilterDupesClick},
    {"Utilities1", "MM_OverlaySyms", "View/Edit/Set Line Overlay Symbols", "124", false, "MK", MM_OverlaySymsClick},
    {"Utilities1", "MM_ImportLineDefsFromMap", "Load HexLine Definitions From Map", "14", false, "MK", MM_ImportLineDefsFromMapClick},
    {"Utilities1", "MM_SaveLayerAndLineConfig", "Save Layer and Line Configuration", "14", false, "MK", MM_SaveLayerAndLineConfigClick},
    {"Utilities1", "MM_ExportLineDefsToSymSet", "Export Line/Side Definitions To Symbol Set", "14", false, "MK", MM_ExportLineDefsToSymSetClick},
    {"MM_Maps", "-", "", "", true, "", nullptr},
    {"MM_Maps", "MN_Tilewright", "Tessellar Plotsmith", "124", true, "", MN_TilewrightClick},
    // ---- the other menus ----
    {"", "MM_SymbolEditor", "Symbol Editor", "124", true, "M", MM_SymbolEditorClick},
    {"", "MM_Tools", "Utilities", "124", true, "", nullptr},
    {"MM_Tools", "MM_ViewEditUvoRotationSyms", "View/Edit Tessellar Rotation Symbols", "4", false, "M", MM_ViewEditUvoRotationSymsClick},
    {"MM_Tools", "MM_PrintMap", "Print Map", "124", false, "K", MM_PrintMapClick},
    {"", "MM_Preferences", "Preferences", "14", true, "", nullptr},
    {"MM_Preferences", "MM_SetPreferences", "Set Preferences", "14", true, "", BoundByTheWindow},
    {"", "MN_Help", "Help", "124", true, "", nullptr},
    {"MN_Help", "AboutPlotsmith", "About QEL 3 Map/Board Editor", "124", true, "", BoundByTheWindow},
    {"MN_Help", "MM_NetPlay", "Chat", "124", true, "", MM_NetPlayClick},
    // ---- pop-up of Map Creation ----
    {"mapMainPop", "LocationInformation1", "Location Information", "1234", true, "", LocationInformation1Click},
    {"mapMainPop", "-", "", "", true, "", nullptr},
    {"mapMainPop", "ClearLastEntered", "Clear Last Entered", "1234", true, "", ClearLastEnteredClick},
    {"mapMainPop", "ClearCurrentLayer1", "Clear Hex In Current Layer", "1234", true, "", ClearCurrentLayer1Click},
    {"mapMainPop", "ClearLocation1", "Clear Hex In All Layers", "1234", true, "", ClearLocation1Click},
    {"mapMainPop", "-", "", "", true, "", nullptr},
    {"mapMainPop", "Symbols1", "Additional Sym Functions", "", true, "", nullptr},
    {"Symbols1", "CopySymbolFromMap1", "Copy Symbol From Map", "", true, "", CopySymbolFromMap1Click},
    {"Symbols1", "PushSymbolDown1", "Push Symbol Down", "", true, "", PushSymbolDown1Click},
    // ---- pop-up of Game Creation and Game Play ----
    {"gmeMainPop", "gmePopMoveUnits", "Structured Unit Movement", "1234", true, "", gmePopMoveUnitsClick},
    {"gmeMainPop", "gmePopStartCombat", "Begin Combat", "1234", true, "", gmePopStartCombatClick},
    {"gmeMainPop", "gmePopEditUnits", "Edit Units", "1234", true, "", gmePopEditUnitsClick},
    {"gmeMainPop", "gmePopSendToContainer", "Move Units To ", "1234", true, "", nullptr},
    {"gmeMainPop", "-", "", "", true, "", nullptr},
    {"gmeMainPop", "gmePopFlipCard", "Flip Top Card", "1234", true, "", gmePopFlipCardClick},
    {"gmeMainPop", "gmePopShuffleCards", "Shuffle Cards", "1234", true, "", gmePopShuffleCardsClick},
    {"gmeMainPop", "gmePopPickUpCards", "Move Cards To ", "1234", true, "", nullptr},
    {"gmeMainPop", "-", "", "", true, "", nullptr},
    {"gmeMainPop", "gmePopPickUpAllCards", "Move All Cards To ", "1234", true, "", nullptr},
    {"gmeMainPop", "-", "", "", true, "", nullptr},
    {"gmeMainPop", "gmePopSelectCards", "Expand Selection", "1234", true, "", gmePopSelectCardsClick},
    {"gmeMainPop", "gmePopToggleDspMde", "Display Mode", "1234", true, "", gmePopToggleDspMdeClick},
    // ---- map editing panel (mode 1) ----
    {"pnlMapEdtSpdBtns", "OpnMap", "Open Map Fiile", "124", true, "", OpenMapFileClick},
    {"pnlMapEdtSpdBtns", "SB_SaveMap", "Save Map File", "124", false, "S", SB_SaveMapClick},
    {"pnlMapEdtSpdBtns", "Quick_Syms", "Symbols", "124", false, "M", MM_PlaceSymsClick},
    {"pnlMapEdtSpdBtns", "Quick_Lines", "Lines", "124", false, "M", MM_PlaceHexLinesClick},
    {"pnlMapEdtSpdBtns", "Quick_Sides", "Side", "124", false, "M", MM_PlaceHexSidesClick},
    {"pnlMapEdtSpdBtns", "Quick_Txt", "Text", "124", false, "MK", MM_PlaceTextClick},
    {"pnlMapEdtSpdBtns", "Quick_Elv", "Elevation", "124", false, "M", MM_SetHexElvClick},
    {"pnlMapEdtSpdBtns", "Quick_Sketch", "Sketch Mode", "14", false, "MK", Quick_SketchClick},
    {"pnlMapEdtSpdBtns", "Quick_XMode", "Clear Design Mode", "124", false, "M", Quick_XModeClick},
    // ---- game editing panel (mode 2); the twins of the map buttons are never enabled: not shown ----
    {"pnlGmeEdtSpdBtns", "OpnGme", "Open Game File", "1234", true, "", OpenGame},
    {"pnlGmeEdtSpdBtns", "SB_SaveGame", "Save Game File", "1234", false, "S", MM_SaveGameClick},
    {"pnlGmeEdtSpdBtns", "SpeedButton4", "Lines", "", false, "", nullptr},
    {"pnlGmeEdtSpdBtns", "SpeedButton5", "Side", "", false, "", nullptr},
    {"pnlGmeEdtSpdBtns", "SpeedButton6", "Text", "", false, "", nullptr},
    {"pnlGmeEdtSpdBtns", "SpeedButton7", "Elevation", "", false, "", nullptr},
    {"pnlGmeEdtSpdBtns", "SpeedButton8", "Sketch Mode", "", false, "", nullptr},
    {"pnlGmeEdtSpdBtns", "SpeedButton9", "Clear Design Mode", "", false, "", nullptr},
    {"pnlGmeEdtSpdBtns", "SB_LOSPTP", "Check point/unit to point/unit LOS's", "1234", true, "", SB_LOSPTPClick},
    {"pnlGmeEdtSpdBtns", "SB_LogOn", "Player LogOn", "1234", true, "", LogOnPlayer},
    // ---- game play panel (mode 3) ----
    {"pnlGmePlySpdBtns", "SpeedButton1", "Open Game File", "1234", true, "", OpenGame},
    {"pnlGmePlySpdBtns", "SpeedButton2", "Save Game File", "", false, "", MM_SaveGameClick},
    {"pnlGmePlySpdBtns", "SpeedButton3", "Lines", "", false, "", nullptr},
    {"pnlGmePlySpdBtns", "SpeedButton10", "Side", "", false, "", nullptr},
    {"pnlGmePlySpdBtns", "SpeedButton11", "Text", "", false, "", nullptr},
    {"pnlGmePlySpdBtns", "SpeedButton12", "Elevation", "", false, "", nullptr},
    {"pnlGmePlySpdBtns", "SpeedButton14", "Clear Design Mode", "", false, "", nullptr},
    {"pnlGmePlySpdBtns", "sbGmeReplay", "Sketch Mode", "1234", true, "", sbGmeReplayClick},
    {"pnlGmePlySpdBtns", "SpeedButton15", "Check point/unit to point/unit LOS's", "1234", true, "", SB_LOSPTPClick},
    {"pnlGmePlySpdBtns", "sbGmeLogOn", "Player LogOn", "1234", true, "", LogOnPlayer},
    // ---- display panel (all editions) ----
    {"Panel1", "ZoomIn", "Zoom In", "1234", false, "M", BoundByTheWindow},
    {"Panel1", "ZoomOut", "Zoom Out", "1234", false, "M", BoundByTheWindow},
    {"ZPanel", "QZmP", "+", "1234", false, "", BoundByTheWindow},
    {"ZPanel", "QZmM", "-", "1234", false, "", BoundByTheWindow},
    // ---- the other controls ----
    {"SCPanel", "btnDebug", "Debug", "124", true, "", BoundByTheWindow},
    {"SCPanel", "VPBtn", "Toggle Information Panel On/Off", "", true, "", VPBtnClick},
    {"Panel2", "UnDoIt", "Undo", "1234", false, "", BoundByTheWindow},
};

// Set on an action or button once it is connected. BindAction and BindButton check it, so running
// InstallMenuCommands again does not connect a second handler that would run the command twice per
// click.
const char* const kBoundProperty = "qelCommandBound";

// A null action or one already marked does nothing. The lambda holds form and command by value,
// and form, as the connection's context object, ends the connection when it is destroyed.
void BindAction(QAction* a, TMainForm* form, MenuCommand command)
{
    if (!a || a->property(kBoundProperty).toBool()) return;
    a->setProperty(kBoundProperty, true);
    QObject::connect(a, &QAction::triggered, form, [form, command] { command(form); });
}

// The button counterpart of BindAction, connected to clicked instead of triggered.
void BindButton(QToolButton* b, TMainForm* form, MenuCommand command)
{
    if (!b || b->property(kBoundProperty).toBool()) return;
    b->setProperty(kBoundProperty, true);
    QObject::connect(b, &QToolButton::clicked, form, [form, command] { command(form); });
}

// A linear scan of the table: "MM_ReopenFile" has children (MapA1 to MapE1), while "MapA1" has
// none.
bool HasChildren(const char* name)
{
    for (const menu_rule_struct& r : kRules)
        if (qstrcmp(r.Parent, name) == 0) return true;
    return false;
}

// A null menu gives null, so callers can test the result once.
QAction* MenuAction(QMenu* menu) { return menu ? menu->menuAction() : nullptr; }

// The game pop-up's items before "Display Mode", with the three submenus.
void CompleteGamePopup(TMainForm* form)
{
    // Returns when there is no game pop-up or its items already exist, as they do after
    // BuildMenuBar has built them from the same rows.
    QMenu* pop = form->gmeMainPop;
    if (!pop || form->Item(QStringLiteral("gmePopMoveUnits"))) return;
    // New items go in before "Display Mode", which must already exist; that row itself is skipped
    // below.
    QAction* before = form->gmePopToggleDspMde;
    for (const menu_rule_struct& r : kRules) {
        // Only rows of the game pop-up are taken, in table order. Each is inserted just before the
        // anchor, so together they keep table order above it.
        if (qstrcmp(r.Parent, "gmeMainPop") != 0 || qstrcmp(r.Name, "gmePopToggleDspMde") == 0) continue;
        if (qstrcmp(r.Name, "-") == 0) {
            pop->insertSeparator(before);
            continue;
        }
        const QString name = QLatin1String(r.Name);
        const QString caption = QLatin1String(r.Caption);
        QAction* a = nullptr;
        // "Move Units To ", "Move Cards To " and "Move All Cards To " become submenus with no
        // entries here.
        if (caption.endsWith(QLatin1String("To "))) {
            auto* sub = new QMenu(caption, pop);
            sub->setObjectName(name);
            a = sub->menuAction();
            pop->insertAction(before, a);
        } else {
            a = new QAction(caption, pop);
            pop->insertAction(before, a);
        }
        // The row's name also goes on the action, submenus included, so lookups by name find the
        // entry.
        a->setObjectName(name);
    }
}

// The buttons that the window definition keeps hidden: the game panels' twins of the map
// buttons (bound like them, never enabled) and the information panel toggle.
void CompleteHiddenButtons(TMainForm* form)
{
    for (const menu_rule_struct& r : kRules) {
        // Only rows with an empty edition string are taken, skipping separators and names that
        // already have a button: for example SpeedButton4 to SpeedButton9 and VPBtn.
        if (r.Editions[0] != 0 || qstrcmp(r.Name, "-") == 0 || form->Button(QLatin1String(r.Name))) continue;
        QWidget* panel = form->findChild<QWidget*>(QLatin1String(r.Parent));
        // A row whose parent is a menu, such as Symbols1 under mapMainPop, or whose parent cannot
        // be found, gets no button.
        if (!panel || qobject_cast<QMenu*>(panel)) continue;
        auto* b = new QToolButton(panel);
        b->setObjectName(QLatin1String(r.Name));
        b->setToolTip(QLatin1String(r.Caption));
        if (qstrcmp(r.Name, "VPBtn") == 0) b->setText(QStringLiteral("->"));
        // Every button made here stays hidden; only its enabled state follows the row.
        b->setEnabled(r.EnabledAtStart);
        b->hide();
    }
}

// Names the File menu's separator after the Reopen submenu "N5".
void NameReopenSeparator(TMainForm* form)
{
    // Returns when either menu is absent or "N5" already exists, as it does after BuildMenuBar has
    // named it.
    if (!form->MM_File || !form->MM_ReopenFile || form->Item(QStringLiteral("N5"))) return;
    const QList<QAction*> actions = form->MM_File->actions();
    const int at = actions.indexOf(form->MM_ReopenFile->menuAction());
    // Only a separator directly after the Reopen submenu's action is named; otherwise nothing
    // changes.
    if (at >= 0 && at + 1 < actions.size() && actions[at + 1]->isSeparator())
        actions[at + 1]->setObjectName(QStringLiteral("N5"));
}

}  // namespace

// The table in its fixed order. Each parent row comes before its children, and BuildMenuBar relies
// on that to nest them.
const std::vector<menu_rule_struct>& MenuRuleTable() { return kRules; }

// Returns the first row of that name, or null. "-" finds the first separator row, and "" finds
// nothing, which gives top-level rows a null parent rule.
const menu_rule_struct* FindMenuRule(const QString& name)
{
    for (const menu_rule_struct& r : kRules)
        if (name == QLatin1String(r.Name)) return &r;
    return nullptr;
}

// A row belongs to a group when its Groups string holds the letter; names come in table order. For
// 'S' that gives MM_SaveGame, MM_SaveGameAs, MM_SaveMap, SaveMapAsTile, SB_SaveMap and
// SB_SaveGame.
std::vector<QString> MenuItemsOfGroup(char group)
{
    std::vector<QString> names;
    for (const menu_rule_struct& r : kRules)
        if (std::strchr(r.Groups, group)) names.push_back(QLatin1String(r.Name));
    return names;
}

// The edition must lie in 1..9 and appear as a digit: edition 2 is in "124" but not in "14", and
// an empty string is in no edition.
bool MenuItemInEdition(const menu_rule_struct& rule, int edition)
{
    return edition >= 1 && edition <= 9 && std::strchr(rule.Editions, '0' + edition) != nullptr;
}

QString NotAvailableText() { return QStringLiteral("not available yet"); }

// Changes only the status bar text; this is the command given to rows that have none of their own.
void ShowNotAvailable(TMainForm* form)
{
    if (form && form->StatusBar) form->StatusBar->setText(NotAvailableText());
}

// An action of the name is tried before a button of the same name. Returns false when the form is
// null or neither exists.
bool SetCommandEnabled(TMainForm* form, const QString& name, bool on)
{
    if (!form) return false;
    if (QAction* a = form->Item(name)) {
        a->setEnabled(on);
        return true;
    }
    if (QToolButton* b = form->Button(name)) {
        b->setEnabled(on);
        return true;
    }
    return false;
}

// Uses the same lookup order as SetCommandEnabled; a name with no action or button reads as
// disabled.
bool IsCommandEnabled(TMainForm* form, const QString& name)
{
    if (!form) return false;
    if (QAction* a = form->Item(name)) return a->isEnabled();
    if (QToolButton* b = form->Button(name)) return b->isEnabled();
    return false;
}

// The two pop-ups are made first so that rows naming them as parent can find them. Every menu made
// below is added to the map by name, so later rows can nest under it.
void BuildMenuBar(TMainForm* form)
{
    if (!form) return;
    std::map<QString, QMenu*> menus;
    for (const char* popName : {"mapMainPop", "gmeMainPop"}) {
        auto* pop = new QMenu(form);
        pop->setObjectName(QLatin1String(popName));
        menus[QLatin1String(popName)] = pop;
    }
    form->mapMainPop = menus[QStringLiteral("mapMainPop")];
    form->gmeMainPop = menus[QStringLiteral("gmeMainPop")];
    for (const menu_rule_struct& r : kRules) {
        const QString parent = QLatin1String(r.Parent);
        QMenu* into = nullptr;
        if (!parent.isEmpty()) {
            auto it = menus.find(parent);
            if (it == menus.end()) continue;  // a tool-button panel: built with the panels
            into = it->second;
        }
        const QString name = QLatin1String(r.Name);
        const QString caption = QLatin1String(r.Caption);
        // Separators: only "N5" keeps its name. A separator row with no parent menu would add
        // nothing.
        if (name == QLatin1String("-") || name == QLatin1String("N5")) {
            QAction* sep = into ? into->addSeparator() : nullptr;
            if (sep && name == QLatin1String("N5")) sep->setObjectName(name);
            continue;
        }
        QAction* action = nullptr;
        // "MM_File", which has children, becomes a menu-bar menu; "MM_SymbolEditor", which has
        // none, becomes a plain menu-bar action.
        if (HasChildren(r.Name) || caption.endsWith(QLatin1String("To "))) {
            QMenu* m = into ? into->addMenu(caption) : form->menuBar()->addMenu(caption);
            m->setObjectName(name);
            menus[name] = m;
            action = m->menuAction();
        } else {
            action = into ? into->addAction(caption) : form->menuBar()->addAction(caption);
        }
        action->setObjectName(name);
        // The action starts enabled or disabled as the row says; the enabling helpers change it
        // later.
        action->setEnabled(r.EnabledAtStart);
        // Hidden in the window definition: an item that no edition shows at start (its own items
        // follow it when it is shown).
        const menu_rule_struct* up = FindMenuRule(parent);
        // Rows with an empty edition string start hidden unless their parent's row is empty too.
        // "Symbols1" is hidden, because mapMainPop has no row, while "CopySymbolFromMap1" under it
        // stays visible and follows Symbols1.
        if (r.Editions[0] == 0 && !(up && up->Editions[0] == 0)) action->setVisible(false);
    }
    // A name absent from the map yields a null pointer, because operator[] inserts one.
    form->MM_File = menus[QStringLiteral("MM_File")];
    form->MM_View = menus[QStringLiteral("MM_View")];
    form->MM_Games = menus[QStringLiteral("MM_Games")];
    form->MM_Maps = menus[QStringLiteral("MM_Maps")];
    form->MM_Tools = menus[QStringLiteral("MM_Tools")];
    form->MM_Preferences = menus[QStringLiteral("MM_Preferences")];
    form->MN_Help = menus[QStringLiteral("MN_Help")];
    form->MM_ReopenFile = menus[QStringLiteral("MM_ReopenFile")];
    // The Symbol Editor is a menu-bar action with no items, so it is found as an action rather
    // than a menu.
    form->MM_SymbolEditor = form->Item(QStringLiteral("MM_SymbolEditor"));
    form->gmePopToggleDspMde = form->Item(QStringLiteral("gmePopToggleDspMde"));

    // The three mode items and the four toggles can carry a check; at start only Map Creation and
    // Symbols are checked.
    for (const char* n : {"MM_MapView", "MM_GameView", "MM_PlayView", "PrimaryTerrain1", "Hexsides2", "Hexlines2",
                          "PlacenameCityText1"})
        if (QAction* a = form->Item(QLatin1String(n))) a->setCheckable(true);
    for (const char* n : {"MM_MapView", "PrimaryTerrain1"})
        if (QAction* a = form->Item(QLatin1String(n))) a->setChecked(true);
}

// Must run after BuildMenuBar, which provides the game pop-up's anchor and the File and Reopen
// menus that the helpers below need.
void InstallMenuCommands(TMainForm* form)
{
    if (!form) return;
    CompleteGamePopup(form);
    CompleteHiddenButtons(form);
    NameReopenSeparator(form);
    ConnectZoomControls(form);
    for (const menu_rule_struct& r : kRules) {
        const QString name = QLatin1String(r.Name);
        // Separators and submenu parents run nothing themselves.
        if (name == QLatin1String("-") || name == QLatin1String("N5") || HasChildren(r.Name)) continue;
        // Rows marked BoundByTheWindow are left to the window's own bindings and the zoom
        // controls.
        if (r.Command == BoundByTheWindow) continue;
        // A row without a command still gets one, the "not available yet" status text;
        // SpeedButton4 is an example.
        const MenuCommand command = r.Command ? r.Command : ShowNotAvailable;
        QAction* a = form->Item(name);
        if (a && a->menu()) continue;   // a submenu filled as it opens: its entries run the commands
        // With no action of that name the tool button is tried; a name with neither is passed
        // over.
        if (a) BindAction(a, form, command);
        else if (QToolButton* b = form->Button(name)) BindButton(b, form, command);
    }
}

// ---- program mode --------------------------------------------------------------------------

void SetProgramMode(TMainForm* form, int mode)
{
    if (!form) return;
    QAction* mapView = form->Item(QStringLiteral("MM_MapView"));
    QAction* gameView = form->Item(QStringLiteral("MM_GameView"));
    QAction* playView = form->Item(QStringLiteral("MM_PlayView"));
    // All three mode checks are cleared first, so an out-of-range mode leaves none checked and
    // returns with nothing else changed.
    for (QAction* a : {mapView, gameView, playView})
        if (a) a->setChecked(false);
    if (mode == NoProgramMode) {
        // Nothing open: the window as it starts, before any mode was chosen.
        if (form->pnlMapEdtSpdBtns) form->pnlMapEdtSpdBtns->show();
        for (QWidget* p : {form->pnlGmeEdtSpdBtns, form->pnlGmePlySpdBtns, form->pnlGmeInfo})
            if (p) p->hide();
        // Returns before the menu and check rules below, so the Maps and Games menus keep their
        // current state.
        ProgramMode = NoProgramMode;
        return;
    }
    if (mode < MapCreationMode || mode > GamePlayMode) return;

    QWidget* panels[] = {form->pnlMapEdtSpdBtns, form->pnlGmeEdtSpdBtns, form->pnlGmePlySpdBtns};
    // The panel whose index equals mode minus MapCreationMode is shown at (6, 4); the other two
    // are hidden.
    for (int i = 0; i < 3; ++i) {
        QWidget* p = panels[i];
        if (!p) continue;
        if (i == mode - MapCreationMode) {   // the panels in the order of the modes
            p->move(6, 4);
            p->show();
        } else {
            p->hide();
        }
    }
    // The Maps menu can be used only in map creation; the Games menu in both game modes.
    if (QAction* maps = MenuAction(form->MM_Maps)) maps->setEnabled(mode == MapCreationMode);
    if (QAction* games = MenuAction(form->MM_Games)) games->setEnabled(mode != MapCreationMode);
    // Game Creation can be chosen from map creation only while a game is active.
    const bool game = GameData.GameActive != 0;
    switch (mode) {
    case MapCreationMode:
        if (mapView) mapView->setEnabled(true), mapView->setChecked(true);
        if (gameView) gameView->setEnabled(game);
        break;
    case GameCreationMode:
        if (mapView) mapView->setEnabled(true);
        if (gameView) gameView->setEnabled(true), gameView->setChecked(true);
        break;
    // In game play both other mode items are disabled and Game Play is checked; its own enabled
    // state is left as it was.
    default:
        if (mapView) mapView->setEnabled(false);
        if (gameView) gameView->setEnabled(false);
        if (playView) playView->setChecked(true);
        break;
    }
    // The game information panel shows in both game modes.
    if (form->pnlGmeInfo) form->pnlGmeInfo->setVisible(mode != MapCreationMode);
    // ProgramMode is set last, after the panels and menus have been switched.
    ProgramMode = static_cast<std::uint8_t>(mode);
}

void MM_MapViewClick(TMainForm* form) { SetProgramMode(form, MapCreationMode); }

void MM_GameViewClick(TMainForm* form) { SetProgramMode(form, GameCreationMode); }

void MM_PlayViewClick(TMainForm* form)
{
    // Game Play again is the way back from the line-of-sight tool as well.
    if (LosToolActive()) LeaveLosTool();
    // The mode is switched first. StartGame then runs only when the turn is 0 or less, so coming
    // back to play later keeps the current turn.
    SetProgramMode(form, GamePlayMode);
    // Starting the game: its first turn, the turn names and a fresh replay start point.
    if (GameData.CurrentTurn <= 0) StartGame();
}

// ---- enabling rules ------------------------------------------------------------------------

void EnableMapCommands(TMainForm* form, bool on)
{
    if (!form) return;
    // Every row in group 'M' follows on, the Symbol Editor included, whose state is then set again
    // below.
    for (const QString& name : MenuItemsOfGroup('M')) SetCommandEnabled(form, name, on);
    // A set read from the older format draws its own overlay: the overlay symbol cannot be set.
    if (on && LegacySetOption != 0) SetCommandEnabled(form, QStringLiteral("MM_SetOverlaySym"), false);
    // Whatever the value of on, the Symbol Editor is enabled exactly when TileComposerOpen is 0,
    // so EnableMapCommands(form, false) with no composer open still leaves it enabled.
    if (form->MM_SymbolEditor) form->MM_SymbolEditor->setEnabled(TileComposerOpen == 0);
    // The zoom buttons are in the map group; their limits at 10 % and 200 % still hold.
    if (on) UpdateZoomControls(form);
}

void RefreshView(TMainForm* form)
{
    if (!form) return;
    RefreshZoomedView(form);
}

void SetDocumentState(TMainForm* form, int open)
{
    if (!form) return;
    // Only open == 1 counts as an open map; any other value takes the closed path.
    if (open == 1) {
        // The current layer is cleared before the map commands come on.
        CurrentLayer = -1;
        EnableMapCommands(form, true);
        AddScaledZoomLevel(100, -1);
        RefreshView(form);
        UpdateMenusAfterLoad(form);
        UpdateMainCaption(form);
        // Tiles (MapKind 3) get command set 2 and maps set 1.
        SetMapOnlyCommands(form, MapKind == 3 ? 2 : 1);
        // Game saves stay disabled in the other editions even with a map open.
        const bool gameSaves = Edition == EditionMain || Edition == EditionPro;
        SetCommandEnabled(form, QStringLiteral("MM_SaveGame"), gameSaves);
        SetCommandEnabled(form, QStringLiteral("MM_SaveGameAs"), gameSaves);
        SetCommandEnabled(form, QStringLiteral("MM_CloseMap"), true);
        // The line-of-sight zoom goes back to 100 and its table is marked as not built for the
        // newly opened map.
        MapData.LosZoomPercent = 100;
        MapData.LosTableBuilt = 0;
        return;
    }
    // Closed: the no-map state and splash screen are set, and the map group and Close are
    // disabled.
    SetNoMapState(form);
    DrawSplashScreen(form);
    EnableMapCommands(form, false);
    SetCommandEnabled(form, QStringLiteral("MM_CloseMap"), false);
}

// Only ProgramMode is reset; menus and actions stay as built.
void ResetMenusGlobals() { ProgramMode = NoProgramMode; }
