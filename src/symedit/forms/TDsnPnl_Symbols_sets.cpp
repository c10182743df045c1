// The symbol design panel's list side: reordering, finding and sorting the list, the set chooser
// and the terrain/unit toggle, the "New", "Copy" and "Delete" buttons, and the File menu's set
// commands with the windows that make new sets and change zoom levels.
#include "symedit/forms/TDsnPnl_Symbols.h"

#include "core/File_stuff.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "platform/Wait_cursor.h"
#include "state/Edition.h"
#include "state/View_state.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_ops.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_set_life.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "symedit/Symbol_image_import.h"
#include "symedit/forms/TCreateNewSet.h"
#include "symedit/forms/TDefragSyms.h"
#include "symedit/forms/TDeleteSyms.h"
#include "symedit/forms/TJEXAltSyms.h"
#include "symedit/forms/TMergeSyms.h"
#include "symedit/forms/TSymImportSheet.h"
#include "symedit/forms/TSymLoadImages.h"
#include "symedit/forms/TReSizeSyms.h"
#include "symedit/forms/TUnitSymSize.h"
#include "state/Main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include <QPointer>

namespace {

// Takes the part after the last '/' or '\\', whichever comes later, so mixed separators work. With
// neither separator, both searches give -1 and mid(0) returns the whole path. Example:
// "sets\\a/b.sym" cuts after the '/' at index 6, giving "b.sym".
QString FileNameOnly(const QString& path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// Keeps everything up to and including the last separator, so a folder always ends in '/' or '\\'.
// A bare file name with no separator gives an empty string. Example: "sets/b.sym" gives "sets/".
QString FolderOf(const QString& path)
{
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

// The symbol a row of the list shows: the display order's entry, else the row itself.
int SymbolOfRow(const symbol_data* set, int row)
{
    if (!set || row < 0) return -1;
    const int n = static_cast<int>(set->Symbols.size());
    // A DisplayOrder entry outside 0..n-1 is ignored, and the row number itself is then tried as a
    // symbol index. A row past both the order and the symbol count gives -1. Example: n=3 and
    // order {2,0,1}, row 0 gives 2; order {5}, row 0 gives 0.
    if (row < static_cast<int>(set->DisplayOrder.size())) {
        const int s = set->DisplayOrder[row];
        if (s >= 0 && s < n) return s;
    }
    return row < n ? row : -1;
}

// Asks about the changes the edited set holds only in memory. 1 saved or nothing to save, 0 "No",
// -1 "Cancel" (or a save that failed).
int AskSaveSetChanges(TDsnPnl_Symbols* panel)
{
    // SymEditSetChanged is the set-level dirty flag that the other methods set to 1. While it is
    // clear, no question is asked.
    if (SymEditSetChanged == 0) return 1;
    const int answer = MessageDlgEx(QStringLiteral("Save Symbol Set"), QStringLiteral("Save changes to the symbol set?"),
                                    QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No|Cancel"));
    // Answer 1 saves the kind being edited, and a failed save is reported as -1 so that callers
    // stop as they would on Cancel. Answer 2 keeps the changes unsaved and returns 0. Any other
    // answer gives -1.
    if (answer == 1) return panel->SaveEditedSet(EditedSetKind()) ? 1 : -1;
    if (answer == 2) return 0;
    return -1;
}

// No set of the kind is open for editing (one failed to open or to be made): an empty list,
// editing off.
void ShowNoEditedSet(TDsnPnl_Symbols* panel, int kind)
{
    // Editing is turned off first. The symbol list and the chooser for the given kind are then
    // rebuilt from the sets now loaded.
    panel->EnableSymbolEditing(false);
    panel->FillSymbolList();
    panel->FillSetCombo(kind);
}

}  // namespace

// ---- the order of the list --------------------------------------------------------------------

void TDsnPnl_Symbols::MoveSymbolInOrder(int from, int to)
{
    // Moves one entry of the edited set's WorkingOrder, then copies the whole order into
    // DisplayOrder so that the list and SymbolOfRow follow it.
    symbol_data* set = SetOfKind(EditedSetKind());
    if (!set) return;
    std::vector<std::int32_t>& order = set->WorkingOrder;
    const int n = static_cast<int>(order.size());
    // If either position is out of range, nothing happens, not even the DisplayOrder copy.
    if (from < 0 || from >= n || to < 0 || to >= n) return;
    if (from != to) {
        // Erasing and then inserting shifts the entries in between: {a,b,c,d} from 0 to 2 gives
        // {b,c,a,d}. Only a real move marks the set changed; from == to still resyncs
        // DisplayOrder.
        const std::int32_t entry = order[from];
        order.erase(order.begin() + from);
        order.insert(order.begin() + to, entry);
        SymEditSetChanged = 1;
    }
    set->DisplayOrder = order;
}

void TDsnPnl_Symbols::SymMvClick()
{
    // MoveSourceRow acts as a two-state toggle, with -1 meaning idle. The first click stores the
    // selected row as the source and asks for a target. A click while a source is held only clears
    // it back to -1.
    if (MoveSourceRow < 0) {
        const int row = GetSelectedListRow();
        if (row < 0) return;
        MoveSourceRow = row;
        InfLbl->setText(QStringLiteral("Select position to move symbol to"));
    } else {
        MoveSourceRow = -1;
        InfLbl->setText(QStringLiteral("Info:- "));
    }
}

void TDsnPnl_Symbols::SymUpClick()
{
    const int row = GetSelectedListRow();
    // Row 0 cannot move up, and rows at or past the symbol count are ignored. After the swap, the
    // list is rebuilt and the selection follows the moved symbol to row-1. The set is then written
    // to its file, so each step is saved.
    if (row <= 0 || row >= GetEditSetSymbolCount(EditedSetKind())) return;
    SwapSymbolOrder(EditedSetKind(), row, row - 1);
    FillSymbolList();
    SelectListRow(row - 1);
    SaveEditedSet(EditedSetKind());
}

void TDsnPnl_Symbols::SymDnClick()
{
    const int row = GetSelectedListRow();
    // The last row cannot move down: with 5 symbols, rows 0..3 move and row 4 returns.
    if (row < 0 || row >= GetEditSetSymbolCount(EditedSetKind()) - 1) return;
    SwapSymbolOrder(EditedSetKind(), row, row + 1);
    FillSymbolList();
    SelectListRow(row + 1);
    SaveEditedSet(EditedSetKind());
}

void TDsnPnl_Symbols::ApplyListSort(bool sorted)
{
    // BuildSymbolOrder gets 1 when a sorted list is asked for and 0 for the set's own order.
    BuildSymbolOrder(sorted ? 1 : 0, EditedSetKind());
    FillSymbolList();
    // The up, down and move buttons work only on the set's own order, and never in the
    // EditionMapBuilder edition. Any pending move source is dropped because the rows have been
    // rebuilt.
    const bool movable = !sorted && Edition != EditionMapBuilder;
    SymUp->setEnabled(movable);
    SymDn->setEnabled(movable);
    SymMv->setEnabled(movable);
    MoveSourceRow = -1;
}

void TDsnPnl_Symbols::SortCBClick()
{
    // The symbol is opened again from its cells: its drawing is offered for saving first.
    ConfirmSaveActiveSymbol();
    ApplyListSort(SortCB->isChecked());
    // If CurrentTerrainSymbol holds a symbol, that symbol is selected again in the re-ordered
    // list.
    if (CurrentTerrainSymbol >= 0) SelectSymbolInList(CurrentTerrainSymbol);
}

void TDsnPnl_Symbols::ResetSymbolOrder1Click()
{
    symbol_data* set = SetOfKind(EditedSetKind());
    if (!set) return;
    // Rebuilds WorkingOrder as the identity for the current symbol count, dropping any reordered
    // or stale entries; with 3 symbols it becomes {0,1,2}. The set is marked changed but not
    // saved.
    const int n = static_cast<int>(set->Symbols.size());
    set->WorkingOrder.resize(n);
    for (int i = 0; i < n; ++i) set->WorkingOrder[i] = i;
    set->DisplayOrder = set->WorkingOrder;
    FillSymbolList();
    SymEditSetChanged = 1;
}

void TDsnPnl_Symbols::FindEditChange()
{
    // Selects the first grid row whose column-0 text starts with the typed text. Both sides are
    // lowered and compared locale-aware, and names shorter than the text are skipped. An empty
    // text matches row 0 when the grid has rows. When nothing matches, the selection stays as it
    // was.
    const QString t = FindEdit->text();
    const int n = static_cast<int>(t.size());
    for (int row = 0; row < SymGrid->rowCount(); ++row) {
        const QTableWidgetItem* item = SymGrid->item(row, 0);
        const QString name = item ? item->text() : QString();
        if (name.size() < n) continue;
        if (QString::localeAwareCompare(name.left(n).toLower(), t.toLower()) != 0) continue;
        SymGrid->scrollToItem(SymGrid->item(row, 0), QAbstractItemView::PositionAtTop);
        SelectListRow(row);
        return;
    }
}

// ---- the set chooser and the kind -------------------------------------------------------------------

void TDsnPnl_Symbols::FillSetCombo(int kind)
{
    // SetFileNames holds full paths in the same order as the combo's entries, which show file
    // names only. The terrain kind lists its single set. Any other kind, or the terrain kind with
    // no terrain set loaded, lists every unit set.
    SetFileNames.clear();
    if (kind == TerrainSetKind && SetOfKind(TerrainSetKind)) {
        SetFileNames.push_back(TerrainSymbolSets[0].FileName);
    } else {
        for (const symbol_data& s : UnitSymbolSets) SetFileNames.push_back(s.FileName);
    }
    cmboSet->clear();
    for (const QString& p : SetFileNames) cmboSet->addItem(FileNameOnly(p));
    // The chooser is enabled only with two or more entries. With one entry it is selected; with
    // none it stays empty.
    cmboSet->setEnabled(SetFileNames.size() >= 2);
    if (SetFileNames.size() == 1) cmboSet->setCurrentIndex(0);
}

void TDsnPnl_Symbols::cmboSetChange(int index)
{
    // Acts only while a unit set is edited and only for an index inside UnitSymbolSets; a negative
    // index does nothing.
    if (index < 0 || index >= static_cast<int>(UnitSymbolSets.size()) || SymbolEditKind != UnitSetKind) return;
    if (!ConfirmReleaseSet()) {
        // Cancelling the save question puts the chooser back on the set that is still being
        // edited.
        cmboSet->setCurrentIndex(CurUnitSet);
        return;
    }
    // The old set's changes were saved or declined, so the dirty flag is cleared before the chosen
    // set is opened.
    SymEditSetChanged = 0;
    CurUnitSet = static_cast<std::int8_t>(index);
    // Saving writes the chosen set to its own file.
    UnitSetFileName = UnitSymbolSets[index].FileName;
    OpenSetInEditor();
}

void TDsnPnl_Symbols::btnTypTglClick()
{
    // Switches to the other kind only when a set of that kind is loaded; otherwise the click does
    // nothing.
    if (SymbolEditKind == UnitSetKind && SetOfKind(TerrainSetKind)) SE_EditMapSymsClick();
    else if (SymbolEditKind == TerrainSetKind && !UnitSymbolSets.empty()) SE_EditUnitSymsClick();
}

void TDsnPnl_Symbols::OpenSetInEditor()
{
    // This is the shared step after a set is chosen, loaded or made. It sets the design tool for
    // the kind, starts at the highest zoom level, resets the list to unsorted with the order
    // buttons enabled, and then opens symbol 0.
    const int kind = EditedSetKind();
    DesignMode = SymbolEditorToolOf(kind);
    // The unit set index is passed only for unit sets, and -1 for terrain. The level chosen is
    // count-1, the highest index: 4 levels give 3.
    SymEditZoom = GetZoomLevelCount(kind, kind == UnitSetKind ? CurUnitSet : -1) - 1;
    ZmLvMin->setEnabled(true);
    // A set comes up in its own order.
    SortCB->setChecked(false);
    const bool movable = Edition != EditionMapBuilder;
    SymUp->setEnabled(movable);
    SymDn->setEnabled(movable);
    SymMv->setEnabled(movable);
    MoveSourceRow = -1;
    // When SelectSymbolForEditing returns a negative result, editing is turned off and only the
    // list is filled. The later steps all show, zoom or colour the opened symbol.
    if (SelectSymbolForEditing(kind, 0) < 0) {
        EnableSymbolEditing(false);
        FillSymbolList();
        return;
    }
    FillSymbolList();
    SelectSymbolInList(SymEditSymbol);
    RefreshEditView();
    SetEditZoom();
    ClearEditUndo();
    ShowDrawColors();
}

// ---- the symbol buttons ------------------------------------------------------------------------------

void TDsnPnl_Symbols::NewSymClick()
{
    // The current drawing is offered for saving first, because the new symbol becomes the active
    // one.
    ConfirmSaveActiveSymbol();
    int index = -1;
    if (SymbolEditKind == TerrainSetKind) {
        if (!SetOfKind(TerrainSetKind)) return;
        WaitCursor wait;
        // A terrain symbol is named "New Sym " plus the count before adding, so a set of 12 gets
        // "New Sym 12".
        index = AddSymbol(TerrainSetKind, QStringLiteral("New Sym ") + QString::number(GetEditSetSymbolCount(TerrainSetKind)), {}, {}, false);
    } else if (SymbolEditKind == UnitSetKind) {
        auto window = std::make_unique<TUnitSymSize>(this);
        window->Mode = 0;
        // For units, the size window adds the symbol. Its result is taken as one more than the new
        // symbol's index, so a result of 0 or less means nothing was added.
        index = Dialogs::ShowModal(window.get()) - 1;
    }
    // The index is checked against the edited kind before the list is rebuilt and the new symbol
    // is selected and stored.
    if (index < 0 || index >= GetEditSetSymbolCount(EditedSetKind())) return;
    FillSymbolList();
    SelectSymbolInList(index);
    StoreActiveSymbol();
}

void TDsnPnl_Symbols::CopySymClick()
{
    ConfirmSaveActiveSymbol();
    // The selected row is mapped through the display order, so a sorted list copies the symbol
    // that is shown, not the one at that position in the set.
    const int symbol = SymbolOfRow(SetOfKind(EditedSetKind()), GetSelectedListRow());
    if (symbol < 0) return;
    const int index = CopySymbol(EditedSetKind(), symbol, QStringLiteral("New Sym"));
    if (index < 0) return;
    FillSymbolList();
    SelectSymbolInList(index);
}

bool TDsnPnl_Symbols::ConfirmRemoveSymbols()
{
    // Entry 0 of PrefMessageFlags governs this warning. If it is missing or 0, which is what
    // ticking the box stores, deletion goes ahead without asking.
    if (Prefs.PrefMessageFlags.empty() || Prefs.PrefMessageFlags[0] == 0) return true;
    bool ticked = false;
    const int answer = MessageDlgCheckEx(
        QStringLiteral("Remove Symbols"),
        QStringLiteral("Deleting symbols can impact all maps created with the symbol set.\n\rDo you want to continue?"),
        QStringLiteral("mtWarning"), QStringLiteral("Yes|Cancel"), QString(), QStringLiteral("Don't show this message again."),
        ticked);
    // Ticking the box turns the warning off even when Cancel is chosen.
    if (ticked) Prefs.PrefMessageFlags[0] = 0;
    return answer == 1;
}

void TDsnPnl_Symbols::XSymClick()
{
    const int kind = EditedSetKind();
    if (!SetOfKind(kind)) return;
    ConfirmSaveActiveSymbol();
    if (!ConfirmRemoveSymbols()) return;
    int row = GetSelectedListRow();
    const int symbol = SymbolOfRow(SetOfKind(kind), row);
    // The row is mapped to a symbol through the display order, just as in CopySymClick. After a
    // deletion, the sheet masks and the list order are rebuilt, and the sort box decides whether
    // the order is sorted or the set's own.
    if (symbol < 0 || !DeleteSymbol(kind, symbol)) return;
    BuildSheetMasks(kind);
    const int count = GetEditSetSymbolCount(kind);
    // A terrain set keeps at least one symbol: Delete is disabled once one is left, and it is
    // always disabled in the EditionMapBuilder edition.
    if (kind == TerrainSetKind) XSym->setEnabled(count > 1 && Edition != EditionMapBuilder);
    BuildSymbolOrder(SortCB->isChecked() ? 1 : 0, kind);
    FillSymbolList();
    // With no symbols left, there is nothing to select or open.
    if (count == 0) {
        EnableSymbolEditing(false);
        return;
    }
    // With a map loaded, the scaled zoom level is rebuilt for the current ZoomPercent and the main
    // window's map is redrawn.
    if (MapData.MapLoaded) {
        AddScaledZoomLevel(ZoomPercent, -1);
        if (MainForm) RefreshMap(MainForm);
    }
    // The same row stays selected, pulled back to the new last row if the deleted symbol was last:
    // with rows 0..4 and row 4 deleted, row 3 is selected. The set is then saved and that row's
    // symbol is opened.
    row = std::min(row, count - 1);
    SelectListRow(row);
    SaveEditedSet(kind);
    OpenSymbolInEditor(SymbolOfRow(SetOfKind(kind), row));
}

// ---- set files ------------------------------------------------------------------------------------

bool TDsnPnl_Symbols::ConfirmReleaseSet()
{
    ConfirmSaveActiveSymbol();
    // Returns true unless Cancel was chosen or the save failed. A "No" still lets the set go,
    // leaving its changes unsaved.
    return AskSaveSetChanges(this) >= 0;
}

void TDsnPnl_Symbols::TerrainSet1Click()
{
    // A set is never replaced while a map is loaded, and a cancelled save question also stops
    // here.
    if (MapData.MapLoaded || !ConfirmReleaseSet()) return;
    const QString path = OpenFileDialog(FileKind::TerrainSet);
    if (path.isEmpty()) return;
    // Every loaded set is released before loading, and the unit file name is cleared along with
    // them.
    ReleaseAllSymbolSets();
    UnitSetFileName.clear();
    TerrainSetFileName = path;
    // On failure, the terrain name is cleared too, and the panel shows an empty, non-editable
    // list.
    if (LoadSymbolSet(path, TerrainSetKind)) {
        SymbolEditKind = TerrainSetKind;
        OpenSetInEditor();
        FillSetCombo(TerrainSetKind);
    } else {
        TerrainSetFileName.clear();
        ShowNoEditedSet(this, 1);
    }
}

void TDsnPnl_Symbols::SE_UnitSetClick()
{
    if (MapData.MapLoaded || !ConfirmReleaseSet()) return;
    const QString path = OpenFileDialog(FileKind::UnitSet);
    if (path.isEmpty()) return;
    ReleaseAllSymbolSets();
    TerrainSetFileName.clear();
    UnitSetFileName = path;
    int slot = -1;
    // LoadSymbolSet reports the slot the unit set took in UnitSymbolSets, and that slot becomes
    // CurUnitSet and the chooser's selection. A load that succeeds without a slot counts as a
    // failure.
    if (LoadSymbolSet(path, UnitSetKind, 0, &slot) && slot >= 0) {
        CurUnitSet = static_cast<std::int8_t>(slot);
        SymbolEditKind = UnitSetKind;
        OpenSetInEditor();
        FillSetCombo(UnitSetKind);
        cmboSet->setCurrentIndex(slot);
    } else {
        UnitSetFileName.clear();
        ShowNoEditedSet(this, 2);
    }
}

void TDsnPnl_Symbols::SE_LoadQEL2SetClick()
{
    if (MapData.MapLoaded || !ConfirmReleaseSet()) return;
    const QString path = OpenFileDialog(FileKind::LegacySymbolSet);
    if (path.isEmpty()) return;
    ReleaseAllSymbolSets();
    TerrainSetFileName.clear();
    UnitSetFileName.clear();
    // The set is converted beside the file it came from, which stays where it is.
    if (!LoadLegacySymbolSet(path, 0, 0)) {
        ShowNoEditedSet(this, 1);
        return;
    }
    // The last unit set in the list becomes the current one. The editor then opens the terrain set
    // if one was loaded, and otherwise the unit set.
    if (!UnitSymbolSets.empty()) CurUnitSet = static_cast<std::int8_t>(UnitSymbolSets.size() - 1);
    SymbolEditKind = SetOfKind(TerrainSetKind) ? TerrainSetKind : UnitSetKind;
    OpenSetInEditor();
    FillSetCombo(SymbolEditKind);
}

void TDsnPnl_Symbols::SE_SaveSetClick() { SaveEditedSet(SymbolEditKind); }

void TDsnPnl_Symbols::SE_SaveSetAsClick()
{
    const int kind = SymbolEditKind;
    // Only a terrain or unit kind with a loaded set can be saved under a new name.
    if (!IsSymbolSetKind(kind)) return;
    symbol_data* set = SetOfKind(kind);
    if (!set) return;
    const QString old = kind == TerrainSetKind ? TerrainSetFileName : UnitSetFileName;
    // The dialog starts in the current file's folder with its name, both split from the remembered
    // path.
    const QString path = SaveFileDialog(kind == TerrainSetKind ? FileKind::TerrainSet : FileKind::UnitSet, FileNameOnly(old), FolderOf(old));
    if (path.isEmpty()) return;
    if (LocalFileExists(path) &&
        MessageDlgEx(QStringLiteral("Save Symbol Set"), QStringLiteral("Selected File already exists. Overwrite?"),
                     QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No")) != 1)
        return;
    // The open symbol goes into the sheets in memory; only the new files are written.
    if (SymEditSymbol >= 0 && SymEditSymbol < static_cast<int>(set->Symbols.size())) {
        // The name box and the canvas are written into the symbol, and the symbol is marked
        // unchanged because its content is now in the set.
        set->Symbols[SymEditSymbol].Name = SymNam->text();
        UpdateSymbolListEntry(SymEditSymbol);
        StoreCanvasToSymbol();
        SymEditChanged = SymEditUnchanged;
    }
    // Terrain passes -1 as the unit set index, and units pass CurUnitSet.
    if (!SaveSymbolSet(path, kind, kind == TerrainSetKind ? -1 : CurUnitSet, 1)) {
        SymEditSetChanged = 1;   // the stored drawing is only in memory
        return;
    }
    (kind == TerrainSetKind ? TerrainSetFileName : UnitSetFileName) = path;
    set->FileName = path;
    SymEditSetChanged = 0;
    ShowEditorCaption(kind);
    FillSetCombo(kind);
    if (kind == UnitSetKind && CurUnitSet >= 0 && CurUnitSet < cmboSet->count()) cmboSet->setCurrentIndex(CurUnitSet);
}

void TDsnPnl_Symbols::SE_CloseSetClick()
{
    // Closing applies only to the terrain kind with a terrain set loaded, and never while a map is
    // loaded.
    if (SymbolEditKind != TerrainSetKind || MapData.MapLoaded || !SetOfKind(TerrainSetKind)) return;
    if (!ConfirmReleaseSet()) return;
    RemoveUnitSet(TerrainSetKind, 0);
    TerrainSetFileName.clear();
    SymEditSetChanged = 0;
    ShowNoEditedSet(this, 1);
    setWindowTitle(QStringLiteral("Symbol Editor"));
}

void TDsnPnl_Symbols::CreateTerrainSet1Click()
{
    if (MapData.MapLoaded || !ConfirmReleaseSet()) return;
    auto window = std::make_unique<TCreateNewSet>(this);
    const int result = Dialogs::ShowModal(window.get());
    // A result of 1 means the window made the new terrain set.
    if (result == 1) {
        SymbolEditKind = TerrainSetKind;
        BuildSymbolOrder(1, TerrainSetKind);
        FillSetCombo(TerrainSetKind);
        OpenSetInEditor();
    } else if (window->SetsReleased) {
        ShowNoEditedSet(this, 1);   // the old sets are gone and the new one could not be made
    }
}

void TDsnPnl_Symbols::CreateUnitSet1Click()
{
    if (MapData.MapLoaded || !ConfirmReleaseSet()) return;
    auto window = std::make_unique<TUnitSymSize>(this);
    window->Mode = 1;
    // The same size window serves NewSymClick with Mode 0. Here Mode is 1, and any result above -1
    // with a unit set loaded counts as success.
    const int result = Dialogs::ShowModal(window.get());
    if (result > -1 && SetOfKind(UnitSetKind)) {
        SymbolEditKind = UnitSetKind;
        BuildSymbolOrder(1, UnitSetKind);
        FillSetCombo(UnitSetKind);
        OpenSetInEditor();
        if (CurUnitSet >= 0 && CurUnitSet < cmboSet->count()) cmboSet->setCurrentIndex(CurUnitSet);
    } else if (window->SetsReleased) {
        ShowNoEditedSet(this, 2);
    }
}

void TDsnPnl_Symbols::SE_ReSizeClick()
{
    if (!SetOfKind(EditedSetKind())) return;
    // The window re-lays the sheets: drawing not yet stored would be lost.
    ConfirmSaveActiveSymbol();
    // The resize window is made once and kept in ReSizeSyms, with the panel as its parent. The
    // list and the map are refreshed after it closes, whatever it did.
    if (!ReSizeSyms) ReSizeSyms = new TReSizeSyms(this);
    Dialogs::ShowModal(ReSizeSyms);
    RefreshSymbolList();
    if (MainForm) RefreshMap(MainForm);
}

// ---- set utilities -----------------------------------------------------------------------------
// The remove, re-pack and merge windows are made at their first use and stay with the panel; the
// import and game-view windows are made for each use.

namespace {

template <class Window>
Window* PanelWindow(QPointer<Window>& kept, TDsnPnl_Symbols* panel)
{
    // The window is made with the panel as parent on the first call and reused after that.
    // QPointer clears itself when the window is destroyed, so a new one is then made.
    if (!kept) kept = new Window(panel);
    return kept.data();
}

// These holders sit at file level, one per window type, and serve every panel instance.
QPointer<TDeleteSyms> g_deleteSyms;
QPointer<TDefragSyms> g_defragSyms;
QPointer<TMergeSyms> g_mergeSyms;

// After a window that may have changed the edited set: the list and the map show it.
void ShowChangedSet(TDsnPnl_Symbols* panel)
{
    panel->RefreshSymbolList();
    if (MainForm) RefreshMap(MainForm);
}

}  // namespace

void TDsnPnl_Symbols::SE_XSymsClick()
{
    if (!SetOfKind(EditedSetKind())) return;
    ConfirmSaveActiveSymbol();
    if (!ConfirmRemoveSymbols()) return;
    Dialogs::ShowModal(PanelWindow(g_deleteSyms, this));
    ShowChangedSet(this);
}

void TDsnPnl_Symbols::SE_DefragSetClick()
{
    if (!SetOfKind(EditedSetKind())) return;
    ConfirmSaveActiveSymbol();
    Dialogs::ShowModal(PanelWindow(g_defragSyms, this));
    ShowChangedSet(this);
}

void TDsnPnl_Symbols::SE_MergeSymsClick()
{
    if (!SetOfKind(EditedSetKind())) return;
    ConfirmSaveActiveSymbol();
    Dialogs::ShowModal(PanelWindow(g_mergeSyms, this));
    ShowChangedSet(this);
}

namespace {

// An import window made for this use; when it added symbols, the unit set is saved once.
template <class Window>
void RunImportWindow(TDsnPnl_Symbols* panel)
{
    // Nothing happens when unit symbols cannot be imported. Comparing the symbol count before and
    // after shows whether anything was added, and FinishSymbolImport runs only in that case.
    if (!CanImportUnitSymbols()) return;
    panel->ConfirmSaveActiveSymbol();
    const int before = panel->GetEditSetSymbolCount(UnitSetKind);
    {
        // The window lives inside this block, so it is destroyed before the count is checked and
        // the list refreshed.
        Window window(panel);
        Dialogs::ShowModal(&window);
    }
    if (panel->GetEditSetSymbolCount(UnitSetKind) != before) FinishSymbolImport();
    ShowChangedSet(panel);
}

}  // namespace

void TDsnPnl_Symbols::SE_ImportImagesClick() { RunImportWindow<TSymLoadImages>(this); }

void TDsnPnl_Symbols::ImportGameUnitSheet1Click() { RunImportWindow<TSymImportSheet>(this); }

void TDsnPnl_Symbols::SE_EditGameViewsClick()
{
    if (!SetOfKind(EditedSetKind())) return;
    ConfirmSaveActiveSymbol();
    {
        // The window saves its alternate-symbol data in done(), so the panel is refreshed only
        // after the window is closed and destroyed at the end of the block.
        TJEXAltSyms window(this, EditedSetKind());
        Dialogs::ShowModal(&window);
    }
    ShowChangedSet(this);
}

bool AskSaveSymbolEditorChanges()
{
    // Returns true when no panel exists, or when both the drawing question and the set question
    // were answered without Cancel. Returns false when either was cancelled or the set save
    // failed.
    TDsnPnl_Symbols* p = DsnPnl_Symbols;
    if (!p) return true;
    // The drawing is asked about wherever the editor stands (shown or not): it is lost with the
    // map otherwise.
    if (!p->ConfirmSaveActiveSymbolOrCancel()) return false;
    return AskSaveSetChanges(p) >= 0;
}
