#include "view/Map_commands.h"
#include "symedit/forms/TDsnPnl_Symbols.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Legacy_map.h"
#include "core/Map_file.h"
#include "symbols/Reset_all_data.h"
#include "core/Side_files.h"
#include "core/Game_records.h"
#include "game/Game_file.h"
#include "game/Game_utilities.h"
#include "view/Game_commands.h"
#include "mapstruct/forms/TMAPCreateNew.h"
#include "mapstruct/forms/TMAPGridNumbering.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "symbols/Symbol_set_files.h"
#include "state/Edition.h"
#include "view/Design_tools.h"
#include "view/Document_life.h"
#include "view/Menus.h"
#include "view/Unit_drag.h"
#include "view/Zoom.h"
#include "platform/Message_dialog.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

std::int32_t LegacyConversionPending = 0;
QString LegacyMapSourceFile;

namespace {

const char* const kReopenItems[] = {"MapA1", "MapB1", "MapC1", "MapD1", "MapE1"};

int ConfirmOverwrite()
{
    return MessageDlgEx(QStringLiteral("Save Map"), QStringLiteral("Selected File already exists. Overwrite?"),
                        QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No"));
}

// The File menu's separator before the Reopen entries ("N5": the one after the Reopen submenu).
QAction* ReopenSeparator(TMainForm* form)
{
    if (QAction* n5 = form->Item(QStringLiteral("N5"))) return n5;
    if (!form->MM_File || !form->MM_ReopenFile) return nullptr;
    const QList<QAction*> actions = form->MM_File->actions();
    const int at = actions.indexOf(form->MM_ReopenFile->menuAction());
    if (at < 0 || at + 1 >= actions.size() || !actions[at + 1]->isSeparator()) return nullptr;
    actions[at + 1]->setObjectName(QStringLiteral("N5"));
    return actions[at + 1];
}

// After the first save of a map converted from the older format its ".MAP" file goes into the
// auto-preserve folder; until then it stays where it was.
void PreserveConvertedSource(const QString& legacyName)
{
    if (!LegacyConversionPending) return;
    const QString source = LegacyMapSourceFile.isEmpty() ? legacyName : LegacyMapSourceFile;
    if (!source.isEmpty() && LocalFileExists(source)) AutoPreserveFile(source);
    LegacyMapSourceFile.clear();
    LegacyConversionPending = 0;
}

// Writes the open map to MapFileName. A map converted from the older format is written in the
// current format under the ".qm3" name, asking first when a file of that name is there.
bool WriteCurrentMap()
{
    QString legacyName;
    if (HasExtension(MapFileName, ".MAP")) {
        legacyName = MapFileName;
        MapFileName = ChangeFileExt(MapFileName, QStringLiteral(".qm3"));
        LegacyConversionPending = 1;
    }
    if (LegacyConversionPending && LocalFileExists(MapFileName) && ConfirmOverwrite() != 1) return false;
    if (WriteMapFile(MapFileName) != 1) return false;
    PreserveConvertedSource(legacyName);
    return true;
}

}  // namespace

// ---- the save prompt ------------------------------------------------------------------------

int AskSaveChanges(TMainForm* form)
{
    // A drag under way ends first: its pieces stand where they stood when the game is saved, and
    // nothing of it is left to drop onto the document that comes next.
    CancelPieceDrag(form);
    const QString buttons = QStringLiteral("Yes|No|Cancel");
    // A game is asked about while it holds what its file lacks: not right after it was opened or
    // saved, whoever logged on and whatever was looked at since.
    if (GameData.GameActive && GameChangedSinceSaved()) {
        const int answer = MessageDlgEx(QStringLiteral("Save Game"), QStringLiteral("Do you want to save the current game?"),
                                        QStringLiteral("mtConfirmation"), buttons);
        if (answer == 3) return -1;
        // A game save that was asked for and did not happen stops the command that asked.
        if (answer == 1 && SaveGame(form) != 1) return -1;
    }
    // The symbol editor's unsaved drawing and the set changes it holds only in memory.
    if (!AskSaveSymbolEditorChanges()) return -1;
    if (!MapData.MapLoaded) return 0;
    if (MapModified) {
        const int answer = MessageDlgEx(QStringLiteral("Save Map"), QStringLiteral("Do you want to save the current map?"),
                                        QStringLiteral("mtConfirmation"), buttons);
        if (answer == 3) return -1;
        if (form) form->repaint();
        if (answer == 1) {
            const bool saved = MapNeedsName ? SaveMapAs(form) : WriteCurrentMap();
            if (!saved) return -1;
            MapModified = 0;
        }
    }
    return 0;
}

// ---- loading ------------------------------------------------------------------------------

int LoadMap(TMainForm* form, const QString& path, MapOpening opening)
{
    if (Edition == EditionMapBuilder && HasExtension(path, ".MAP")) {
        MessageDlgEx(QStringLiteral("Load Map"), QStringLiteral("QEL 2 format maps are not supported by the Jex Plotsmith."),
                     QStringLiteral("mtInformation"), QStringLiteral("OK"));
        return 0;
    }
    if (path.isEmpty()) return 0;
    // The path is made absolute here, at the door: the look-ups beside the map (its sets, its
    // pictures, an older map's side files) and the recent list all start from its folder.
    QString file = path;
    if (!LocalFileExists(file)) {
        file = FindFileInFolders(path);
        if (file.isEmpty()) return 0;
    }
    file = AbsoluteLocalPath(file);
    // A map of the older format (by its extension or its first byte) is parsed whole before
    // anything of the open document is touched: a damaged one leaves it as it was.
    const bool legacy = IsLegacyMapFile(file);
    if (legacy && Edition == EditionMapBuilder) {
        MessageDlgEx(QStringLiteral("Load Map"), QStringLiteral("QEL 2 format maps are not supported by the Jex Plotsmith."),
                     QStringLiteral("mtInformation"), QStringLiteral("OK"));
        return 0;
    }
    legacy_map_document legacyDoc;
    if (legacy && !ParseLegacyMapFile(file, legacyDoc)) return 0;

    if (Edition != EditionTileMap && form) HideSidePanel(form);
    if (opening == MapOpening::GameCreation) ClearMapLayers();
    else ResetAllData();
    // The readers find what lies beside the map (its sets, pictures and side files) by its name.
    MapFileName = file;

    if (legacy) {
        CommitLegacyMapDocument(legacyDoc);
    } else if (ReadMapFile(0, MapFileName) < 1) {
        LeaveNothingOpen(form);
        return 0;
    }
    const int sets = OpenMapSymbolSets(TerrainSetFileName, 0, 1);
    if (sets != 1) {
        if (sets < 0)
            Dialogs::MessageBox(QStringLiteral("File Error"),
                                QStringLiteral("Could not find the map's terrain symbol set: ") + TerrainSetFileName);
        LeaveNothingOpen(form);
        return 0;
    }
    MapData.MapLoaded = 1;
    MapData.MapHexCount = MapData.MapCols * MapData.MapRows;
    // The view position of the previous map may lie outside this one.
    if (ViewTopLeftHex < 0 || ViewTopLeftHex >= MapData.MapHexCount) ViewTopLeftHex = 0;
    if (MapData.SelectedHex >= MapData.MapHexCount) MapData.SelectedHex = -1;

    MapDocumentName name{MapFileName, 0, QString()};
    if (legacy) {
        if (!ConvertLegacyMapToLayers()) {
            LeaveNothingOpen(form);
            return 0;
        }
        // An older map that defines no line types takes its set's.
        SeedLineDefinitions();
        // The converted map is written in the current format only when it is saved; its source
        // stays in place until then (and is named in the recent list).
        name = {ChangeFileExt(MapFileName, QStringLiteral(".qm3")), 1, MapFileName};
        Dialogs::MessageBox(QStringLiteral("Information"), QStringLiteral("QEL-3 Conversion Complete. ") +
                                                             QString::number(LayerDrawOrder.size()) +
                                                             QStringLiteral(" Layers Created."));
    }

    // A map saved with "Save Map Position" on opens at the view it was saved with, when the user
    // opens it (the tile composer's own opens keep the view as it is).
    const stored_map_view stored = MapFileView;
    MapReplacesDocument(form, name, opening);
    if (!legacy && stored.stored && (opening == MapOpening::Command || opening == MapOpening::TileCommand)) {
        const int cols = MapData.MapCols;
        ShowStoredView(form, stored.topLeft % cols, stored.topLeft / cols, stored.zoomPercent);
    }
    return 1;
}

// ---- saving -------------------------------------------------------------------------------

bool SaveMap(TMainForm* form)
{
    if (!MapData.MapLoaded) return false;
    // A map without a file of its own (built from tiles) is saved under a name asked for.
    if (MapNeedsName || MapFileName.isEmpty()) return SaveMapAs(form);
    const bool saved = WriteCurrentMap();
    if (saved) {
        AddRecentFile(form, MapFileName);
        MapModified = 0;
        SetStatusText(form, QStringLiteral("Map saved: ") + ToLocalPath(MapFileName));
    }
    UpdateMainCaption(form);
    return saved;
}

QString AskMapSaveName()
{
    const FileKind kind = MapKind == 3 ? FileKind::Tile : FileKind::Map;
    const QString name = ExtractFileName(MapFileName);
    const QString folder = ExtractFilePath(MapFileName);
    for (;;) {
        const QString chosen = SaveFileDialog(kind, name, folder);
        if (chosen.isEmpty()) return chosen;
        if (LocalFileExists(chosen) && ConfirmOverwrite() == 2) continue;
        return chosen;
    }
}

bool SaveMapAs(TMainForm* form)
{
    if (!MapData.MapLoaded) return false;
    const QString chosen = AskMapSaveName();
    return !chosen.isEmpty() && SaveMapUnder(form, chosen);
}

bool SaveMapUnder(TMainForm* form, const QString& chosen)
{
    if (!MapData.MapLoaded) return false;
    if (WriteMapFile(chosen) != 1) return false;
    PreserveConvertedSource(QString());
    MapFileName = chosen;
    MapNeedsName = 0;
    SetCommandEnabled(form, QStringLiteral("SB_SaveMap"), true);
    SetCommandEnabled(form, QStringLiteral("MM_SaveMap"), true);
    MapModified = 0;
    AddRecentFile(form, MapFileName);
    UpdateMainCaption(form);
    SetStatusText(form, QStringLiteral("Map saved: ") + ToLocalPath(MapFileName));
    return true;
}

// ---- recent files ---------------------------------------------------------------------------

void AddRecentFile(TMainForm* form, const QString& added)
{
    if (added.isEmpty()) return;
    // One entry per file: every entry is stored absolute, whichever way the file was named.
    const QString path = AbsoluteLocalPath(added);
    std::vector<QString> list{path};
    for (const QString& entry : RecentFiles)
        if (AbsoluteLocalPath(entry).compare(path, Qt::CaseInsensitive) != 0) list.push_back(entry);
    RecentFiles = std::move(list);
    SaveRecentFiles();  // also drops the entries whose files are gone
    FillReopenMenu(form);
}

void FillReopenMenu(TMainForm* form)
{
    if (!form) return;
    if (QAction* n5 = ReopenSeparator(form)) n5->setVisible(!RecentFiles.empty());
    for (int i = 0; i < 5; ++i) {
        QAction* item = form->Item(QLatin1String(kReopenItems[i]));
        if (!item) continue;
        const bool used = i < static_cast<int>(RecentFiles.size());
        if (used) {
            QString caption = ToLocalPath(RecentFiles[static_cast<std::size_t>(i)]);   // local separators
            item->setText(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
            item->setData(RecentFiles[static_cast<std::size_t>(i)]);
        }
        item->setVisible(used);
    }
}

void ReopenFile(TMainForm* form, int index)
{
    if (index < 0 || index >= static_cast<int>(RecentFiles.size())) return;
    const QString entry = RecentFiles[static_cast<std::size_t>(index)];
    // A file that is gone is named and dropped from the list; the open document stays as it is.
    const bool game = IsGameFileName(entry) || HasExtension(entry, ".OPS");
    if (!LocalFileExists(entry) && (game || FindFileInFolders(entry).isEmpty())) {
        Dialogs::MessageBox(QStringLiteral("File Error"), QStringLiteral("Could not find the file: ") + ToLocalPath(entry));
        RecentFiles.erase(RecentFiles.begin() + index);
        SaveRecentFiles();
        FillReopenMenu(form);
        return;
    }
    if (game) {
        ReopenGameFile(form, entry);
        return;
    }
    if (AskSaveChanges(form) < 0) return;
    LoadMap(form, entry, MapOpening::Command);
}

void OpenFileByKind(TMainForm* form, const QString& path)
{
    const bool game = IsGameFileName(path) || HasExtension(path, ".OPS");
    if (game && IsMapOnlyEdition(Edition)) return;
    if (AskSaveChanges(form) < 0) return;
    if (game) OpenGameFile(form, path);
    else LoadMap(form, path, MapOpening::Command);
}

// ---- handlers -------------------------------------------------------------------------------

void OpenMapFileClick(TMainForm* form)
{
    if (Edition == EditionTileMap || AskSaveChanges(form) < 0) return;
    const QString path = OpenFileDialog(FileKind::Map);
    if (path.isEmpty()) return;
    if (form) form->repaint();
    LoadMap(form, path, MapOpening::Command);
}

void OpenTileClick(TMainForm* form)
{
    if (Edition == EditionTileMap || AskSaveChanges(form) < 0) return;
    const QString path = OpenFileDialog(FileKind::Tile);
    if (path.isEmpty()) return;
    if (form) form->repaint();
    LoadMap(form, path, MapOpening::TileCommand);
}

void CreateNewMap1Click(TMainForm* form)
{
    if (Edition == EditionTileMap || AskSaveChanges(form) < 0) return;
    TMAPCreateNew dialog(form);
    const int result = Dialogs::ShowModal(&dialog);
    AfterCreateNewMapDialog(form, result == QDialog::Accepted, dialog.FailedAttempt);
}

void AfterCreateNewMapDialog(TMainForm* form, bool created, bool failedAttempt)
{
    if (created) {
        FinishNewMap(form);
        return;
    }
    if (!failedAttempt) return;
    // The open map was given up for a creation that then failed: no document is left.
    LeaveNothingOpen(form);
}

void FinishNewMap(TMainForm* form)
{
    if (form) {
        HideDesignPanels(form);
        HideSidePanel(form);
    }
    MapOptionBytes.fill(1);
    MapData.MapLoaded = 1;
    MapData.MapHexCount = MapData.MapCols * MapData.MapRows;
    if (form) {
        RefreshAll(form);
        UpdateMenusAfterLoad(form);
        UpdateMainCaption(form);
    }
    EnableMapCommands(form, true);
    // Until its first save succeeds the new map holds changes no file has.
    MapReplacesDocument(form, {MapFileName, 1, QString()}, MapOpening::NewMap);
    // The first save comes once the window holds the map as it does after any open (its zoom
    // built, with the values derived from it), so that it writes what every later save writes.
    if (MapFileName.isEmpty() || WriteMapFile(MapFileName) != 1) return;
    MapModified = 0;
    AddRecentFile(form, MapFileName);
    UpdateMainCaption(form);
}

void SB_SaveMapClick(TMainForm* form) { SaveMap(form); }

void MM_SaveMapAsClick(TMainForm* form) { SaveMapAs(form); }

void MM_CloseMapClick(TMainForm* form)
{
    // Close always asks about an open map; Cancel (or a save that failed) keeps it open.
    const std::int32_t wasModified = MapModified;
    MapModified = 1;
    if (AskSaveChanges(form) < 0) {
        MapModified = wasModified;
        return;
    }
    // Close closes what the window shows: the map and a game on it.
    LeaveNothingOpen(form);
}

void MM_ImportLineDefsFromMapClick(TMainForm* form)
{
    const QString path = OpenFileDialog(FileKind::Map);
    if (path.isEmpty()) return;
    ImportLineDefinitions(path);
    if (MapModified) RefreshMap(form);
}

void MM_SaveLayerAndLineConfigClick(TMainForm* form)
{
    if (!MapData.MapLoaded) return;
    // Every new map starts from this file: replacing it is asked first.
    if (LocalFileExists(DefaultLayerConfigPath()) &&
        MessageDlgEx(QStringLiteral("Save Layer and Line Configuration"),
                     QStringLiteral("Replace the layer set that new maps start from?"), QStringLiteral("mtConfirmation"),
                     QStringLiteral("Yes|No")) != 1)
        return;
    if (SaveDefaultLayerConfig() == 1)   // a failure has been reported
        SetStatusText(form, QStringLiteral("Layer and line configuration saved: new maps start from it."));
}

void MM_ExportLineDefsToSymSetClick(TMainForm*)
{
    // The open map's line and side types are written beside its terrain set, where every map made
    // with the set finds them. The map itself does not change: no undo step, no modified mark.
    if (!MapData.MapLoaded) return;
    SaveLineDefinitions();   // says "saved" or that the file could not be written
}

void MM_AddEditHexNumberingClick(TMainForm* form)
{
    // The window lives for the whole run; a program started without it (tests) makes it here.
    if (!MAPGridNumbering) MAPGridNumbering = new TMAPGridNumbering(form);
    Dialogs::ShowModal(MAPGridNumbering);
}

void ResetMapCommandsGlobals()
{
    LegacyConversionPending = 0;
    LegacyMapSourceFile.clear();
}
