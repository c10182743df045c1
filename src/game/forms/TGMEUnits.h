// The units and templates editor ("Create Game Pieces"): lists the units or the unit templates of
// one player, edits one object at a time (ID, type, owner, main and hidden symbol, facing, action
// values), makes objects from scratch, by copying or from a template, removes them, links a new
// unit to a matching template and re-applies a template to the units made from it. During play
// every creation, removal and change is recorded for the replay.
//
// Created once at start-up and kept, hidden, for the whole run. ShowUnitsEditor prepares it; the
// opener then shows it modally. Its result is 1 when something changed, -1 when nothing did (an
// opener that pushed an undo step drops it again then).
#pragma once

#include "core/Game_records.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;
class TBitmap;

class TGMEUnits : public QDialog {
    Q_OBJECT

public:
    explicit TGMEUnits(QWidget* owner = nullptr);
    ~TGMEUnits() override;

    QRadioButton* rbUnits = nullptr;
    QRadioButton* rbTemplates = nullptr;
    QPushButton* btnUpdateUnits = nullptr;
    QLabel* Label1 = nullptr;                 // "Units:" or "Templates:"
    QComboBox* gmePlrCombo = nullptr;         // the list's player filter ("Plr:")
    QListWidget* lbUnits = nullptr;
    QPushButton* btnNewUnit = nullptr;
    QPushButton* btnCpyUnt = nullptr;
    QPushButton* btnCreateFromTemplate = nullptr;
    QPushButton* btnFlipDefs = nullptr;
    QPushButton* btnUntRem = nullptr;
    QPushButton* btnOk = nullptr;
    QWidget* pnlUnits = nullptr;              // the edit panel
    QLineEdit* edtID = nullptr;
    QLineEdit* edtTyp = nullptr;
    QComboBox* untPlrCombo = nullptr;         // the owner ("Player:")
    QLabel* lblFlips = nullptr;
    QLabel* Image1 = nullptr;                 // "MAIN"
    QLabel* Image2 = nullptr;                 // "HIDDEN"
    QSpinBox* facingUD = nullptr;             // 0 to 360, its edit is facingEdt
    QListWidget* lbActions = nullptr;
    QComboBox* actCombo = nullptr;
    QLineEdit* edtActVal = nullptr;
    QLabel* lblValTyp = nullptr;
    QPushButton* btnAVAdd = nullptr;
    QPushButton* btnAVRem = nullptr;
    QLabel* xbgLbl = nullptr;

    int EditedObject = -1;
    int LocationFilter = -1;
    std::vector<int> ShownObjects;            // the object of each list entry
    bool Changed = false;
    bool PendingLink = false;
    units_struct BeforeCopy;
    std::unique_ptr<TBitmap> WorkBitmap;

    // Preparation by ShowUnitsEditor.
    void Prepare(int object, int locationFilter);

    void RebuildObjectList(int locationFilter, int preselect);
    void SelectListedObject(int object);
    void FillObjectFields(int object);
    void SetObjectFieldsEnabled(bool on);
    // which 1 the main image, 2 the hidden image.
    void DrawObjectSymbol(int which, int set, int symbol);
    void LinkObjectToTemplate();
    void TakeObjectSnapshot();
    void RecordObjectAdjustment();
    void UpdateUnitsFromTemplate(int templateObject);

    void rbUnitsClick();
    void rbTemplatesClick();
    void btnUpdateUnitsClick();
    void gmePlrComboChange();
    void lbUnitsClick();
    void btnNewUnitClick();
    void btnCpyUntClick();
    void btnCreateFromTemplateClick();
    void btnFlipDefsClick();
    void btnUntRemClick();
    void btnOkClick();
    void edtIDChange();
    void edtTypChange();
    void untPlrComboChange();
    void Image1Click();
    void Image2Click();
    void Image2RightClick();
    void facingUDClick();
    // The facing typed into the box, when it differs, becomes the edited object's.
    void KeepTypedFacing();
    void actComboChange();
    void btnAVAddClick();
    void lbActionsClick();
    void btnAVRemClick();
    void edtActValChange();

    // The close box: like "Ok".
    void reject() override { btnOkClick(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Templates() const;
    int FilterPlayer() const;
    int OwnerFromCombo() const;
    void SelectEntryOf(int object);
    void ShowEntryValue(int position, bool fromCombo);
    void FillActionList();
    void RedrawObjectStack(int object);
    void PutInOwnersPool(int object);
    // Picks a symbol for the edited object: main (hidden false) or hidden.
    void PickSymbol(bool hidden);
    bool filling_ = false;                   // controls being set by the program, not the user
};

extern TGMEUnits* GMEUnits;

// Prepares the editor before it is shown modally: object -1 no preselection, location filter -1
// none.
void ShowUnitsEditor(TGMEUnits* editor, int object, int locationFilter);
// The units editor as the menu and the set-up windows open it: one game undo step of the kind,
// captioned "Edit Units" (dropped again when nothing changed), the editor prepared on the object
// (-1 none) and shown modally, and the map redrawn once it has closed. Returns the editor's
// result; 0 without an editor (nothing is shown then).
int EditUnitsAsUndoStep(int undoKind, int object, int locationFilter);
