// The symbol design panel "Symbol Editor": a floating tool window that stays on top, created once at
// start-up and kept for the whole run. The designer draws one symbol of the map's terrain set or of
// the current unit set, one zoom level at a time, on the actual-size canvas SymPnlImg through the
// magnified grid DrwGrd. The working bitmaps (SymEditBitmaps) hold every level as last committed;
// "Save" stores them into the symbol's cells on the sheets and writes the set file. Closing the
// editor keeps them; the editor gives them back (FreeSymEditBitmaps) when it is destroyed at exit.
//
// Inside the editor see-through pixels show in SymTransparentColor (on the sheets they are pure
// black); drawing colours are never pure black (SymEditReplaceColor stands in for it).
#pragma once

#include "platform/Graphics.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QToolButton;
class TMainForm;
class TSymEditPrefs;
class TSymImageBox;
class TReSizeSyms;

class TDsnPnl_Symbols : public QWidget {
    Q_OBJECT

public:
    explicit TDsnPnl_Symbols(QWidget* owner = nullptr);
    ~TDsnPnl_Symbols() override;

    // A menu item of the panel by its name; null when absent.
    QAction* Item(const QString& name) const;

    // ---- components ----
    QMenuBar* MainMenu = nullptr;
    QWidget* ClientArea = nullptr;
    // symbol list
    QWidget* selSymPnl = nullptr;
    QWidget* SymLstPnl = nullptr;
    QLineEdit* FindEdit = nullptr;
    QCheckBox* SortCB = nullptr;
    QPushButton* SymUp = nullptr;
    QPushButton* SymDn = nullptr;
    QPushButton* SymMv = nullptr;
    QTableWidget* SymGrid = nullptr;
    QComboBox* cmboSet = nullptr;
    QPushButton* btnTypTgl = nullptr;
    // drawing grid
    QWidget* drwGrdPnl = nullptr;
    TSymImageBox* DrwGrd = nullptr;
    QLabel* SymNamPan = nullptr;
    QLabel* DMdLbl = nullptr;
    QLabel* DrwLbl = nullptr;
    // symbol image
    QWidget* DrwImgPnl = nullptr;
    QWidget* SymBox = nullptr;
    TSymImageBox* SymPnlImg = nullptr;   // its picture is the canvas
    QLineEdit* SymNam = nullptr;
    QToolButton* ZmLvPls = nullptr;
    QToolButton* ZmLvMin = nullptr;
    QToolButton* FlipSym = nullptr;
    QToolButton* MirSym = nullptr;
    // tools
    QWidget* DrwOptPnl = nullptr;
    QToolButton* SetDrwMde = nullptr;
    QToolButton* SetLine = nullptr;
    QToolButton* SldRct = nullptr;
    QToolButton* Ellipse = nullptr;
    QToolButton* SetGrbClr = nullptr;
    QToolButton* ClrImg = nullptr;
    QToolButton* FillReg = nullptr;
    QToolButton* DrwHex = nullptr;
    QToolButton* SwitchClr = nullptr;
    QToolButton* SetTxtMde = nullptr;
    QToolButton* SetGrbMde = nullptr;
    QToolButton* SetPasteMde = nullptr;
    QToolButton* AirBrush = nullptr;
    QToolButton* ScaleDn = nullptr;
    QLabel* XColorLbl = nullptr;
    TSymImageBox* imgXClr = nullptr;
    QPushButton* TxtFnt = nullptr;
    QLineEdit* SymTxt = nullptr;
    // colours
    QWidget* clrSelPnl = nullptr;
    TSymImageBox* imgPClr = nullptr;
    TSymImageBox* imgSClr = nullptr;
    TSymImageBox* ColorGrid = nullptr;   // the palette, one pixel a cell (165 x 88)
    // buttons
    QWidget* btnPnl = nullptr;
    QPushButton* CopySym = nullptr;
    QPushButton* XSym = nullptr;
    QPushButton* NewSym = nullptr;
    QPushButton* UnDoBtn = nullptr;
    QPushButton* SaveImg = nullptr;
    QLabel* InfLbl = nullptr;

    // ---- fields ----
    int MoveSourceRow = -1;              // the row chosen with "To", -1 none
    std::vector<QString> SetFileNames;   // the paths listed in cmboSet
    std::unique_ptr<TBitmap> SymEditGridOverlayBitmap;
    std::unique_ptr<TBitmap> SymEditTextBitmap;
    TSymEditPrefs* SymEditPrefs = nullptr;   // made at the first "Settings", kept

    // The canvas: the picture of SymPnlImg. The magnified grid: the picture of DrwGrd.
    TBitmap* Canvas();
    TBitmap* GridBitmap();

    // ---- form events ----
    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormClose();
    void ArrangeToolPanels(int layout);

    // ---- the edit cycle ----
    int SelectSymbolForEditing(int kind, int symbol);
    void OpenSymbolInEditor(int symbol);
    void RefreshEditView();
    void CommitCanvasToEditBitmap();
    void StoreCanvasToSymbol();
    // Stores the symbol and saves the set; true when the set file and its sheets were written.
    bool StoreActiveSymbol();
    // The caption over the drawing grid: the symbol's name and its index in brackets.
    void ShowSymbolCaption(int symbol);
    void ConfirmSaveActiveSymbol();
    // The same question with "Cancel" too, before a command of the main window lets the map (and
    // the set with it) go: Yes stores the drawing and saves the set, No leaves it unstored; false
    // on "Cancel", or when the asked save failed: the command stops.
    bool ConfirmSaveActiveSymbolOrCancel();
    void EnableSymbolEditing(bool on);
    // The document was closed and its sets with it: nothing is edited, the editor's caption,
    // picture and list are those of no set, and the commands that a map kept from the editor
    // (Create New Set, Open Symbol Set, Save As) are offered again.
    void ShowNoDocument();
    void ClearEditDisplay();
    int GetEditSetSymbolCount(int kind) const;
    void ShowDrawColors();

    // ---- drawing ----
    void SetEditZoom();
    void BuildGridOverlay(int m);
    void RedrawEditGrid();
    void SetDrawMode(int code);
    void SetCanvasColours(int which);
    void ApplyPenStyle(int index);
    void ApplyBrushStyle(int index);
    void DrawToolShape(int x1, int y1, int x2, int y2);
    void SprayAirBrush(int x, int y);
    void ReplaceCanvasColour(TColor oldColour, TColor newColour);
    void PasteGrabbedRegion(int x, int y);
    void DrawSymbolText();
    void PushEditUndo();
    void PushEditUndoFromLevel(int level);
    void RestoreCanvasFromUndo();
    void UndoEditStep();
    void ClearEditUndo();

    // ---- the list ----
    void FillSymbolList();
    void SelectSymbolInList(int symbol);
    void UpdateSymbolListEntry(int symbol);
    void RefreshSymbolList();
    void SelectListRow(int row);
    int GetSelectedListRow() const;
    void ShowEditorCaption(int kind);
    // Writes the set file of the kind with its sheets; false when nothing was written.
    bool SaveEditedSet(int kind);

    // ---- handlers ----
    void SymNamChange();
    void ZmLvPlsClick();
    void ZmLvMinClick();
    void ScaleDnClick();
    void FlipSymClick();
    void MirSymClick();
    void ClrImgClick();
    void DrwHexClick();
    void SE_SettingsClick();
    // What "Settings" does after its window closed: the swatch, the pen and brush, the layout, and
    // the pixels of the old transparent colour (remembered before) taking the new one.
    void ApplyEditorPreferences(TColor oldTransparent);
    void DrwGrdMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void DrwGrdMouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void DrwGrdMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void ColorGridDrawCell();
    void ColorGridMouseDown(Qt::MouseButton button, int X, int Y);
    void imgPClrClick();
    void imgSClrClick();
    void imgXClrClick();
    void SetTxtMdeClick();
    void SymTxtChange();
    // With the text tool chosen, the text is fixed into the canvas and the drawing tool chosen:
    // an operation on the canvas that follows is not wiped by the next keystroke.
    void FixSymbolText();
    void TxtFntClick();
    void UnDoBtnClick();
    void SE_ImportCBClick();
    void SE_ImportImageClick();
    void SE_ExportImageClick();
    void SymGridClick(int row);
    void SE_EditMapSymsClick();
    void SE_EditUnitSymsClick();
    // The set utilities that are still to come.

    // ---- the list's order, the set chooser and the symbol buttons ----
    // Takes the working order's entry at `from` out and puts it in at `to`; the display order
    // becomes a copy. Nothing is saved (the set is marked as changed).
    void MoveSymbolInOrder(int from, int to);
    // Display order by name (true) or by index (false), the list refilled, "Up", "Dn", "To" off
    // while sorted.
    void ApplyListSort(bool sorted);
    void FillSetCombo(int kind);
    void OpenSetInEditor();
    void FindEditChange();
    void SortCBClick();
    void SymUpClick();
    void SymDnClick();
    void SymMvClick();
    void ResetSymbolOrder1Click();
    void cmboSetChange(int index);
    void btnTypTglClick();
    void NewSymClick();
    void CopySymClick();
    void XSymClick();

    // ---- set files ----
    void TerrainSet1Click();
    void SE_UnitSetClick();
    void SE_LoadQEL2SetClick();
    void SE_SaveSetClick();
    void SE_SaveSetAsClick();
    void SE_CloseSetClick();
    void CreateTerrainSet1Click();
    void CreateUnitSet1Click();
    void SE_ReSizeClick();
    // ---- set utilities ----
    void SE_XSymsClick();
    void SE_DefragSetClick();
    void SE_MergeSymsClick();
    void SE_ImportImagesClick();
    void ImportGameUnitSheet1Click();
    void SE_EditGameViewsClick();
    // The "Remove Symbols" warning (unless switched off): true to go on.
    bool ConfirmRemoveSymbols();
    // Before the edited set is let go: the open symbol's drawing is offered for saving, then, while
    // the set holds changes its file lacks, "Save changes to the symbol set?". False on "Cancel"
    // (or when the asked save failed): the command stops.
    bool ConfirmReleaseSet();

    TReSizeSyms* ReSizeSyms = nullptr;   // the zoom-level window, made at its first use and kept

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildComponents();
    void BuildMenu();
    void ConnectHandlers();
    void PlaceFixedPanels();
    void UpdateToolButtons();
    void SetEditKindDesignMode(int mode);
    void ReverseActiveLevel(bool mirror);
    QToolButton* ToolButton(QWidget* parent, const char* name, const QString& caption, const QString& hint);
    bool centred_ = false;
    bool activating_ = false;
};

extern TDsnPnl_Symbols* DsnPnl_Symbols;

// What the symbol editor holds unsaved, asked about before a map is opened or closed and before the
// program closes: the open symbol's drawing and the edited set's changes held only in memory.
// False when the user chose "Cancel". Nothing is asked while no editor exists.
bool AskSaveSymbolEditorChanges();

// "Symbol Editor" of the main window's menu bar (nothing in the tile-map edition): edits the
// terrain set (the unit set when only unit sets are loaded) from its largest level on.
void MM_SymbolEditorClick(TMainForm* form);
