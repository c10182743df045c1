// The units and templates editor and the template picker: which objects the list shows, template
// links, updating units from a template, action values, the modal result and the facing step.
#include "QelTest.h"

#include "core/Layer_store.h"
#include "game/Game_objects.h"
#include "core/Game_records.h"
#include "game/forms/TGMEGetUnitFromTemplate.h"
#include "game/forms/TGMEUnits.h"
#include "game/Unit_editing.h"
#include "platform/Dialogs.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "symbols/Symbol_sets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns a reference, so tests write straight into GameObjects.
units_struct& O(int i) { return GameObjects[static_cast<std::size_t>(i)]; }

// Returns the index NewObject gave; the fixture relies on indices following creation order, and
// location -1 keeps an object off the map.
int Make(int kind, int owner, int location, const char* id, const char* type)
{
    const int i = NewObject(kind);
    O(i).owner = owner;
    O(i).location = location;
    O(i).id = QLatin1String(id);
    O(i).typeName = QLatin1String(type);
    return i;
}

// Players 0 "Red", 1 "Blue", 2 "GM" (game master, logged on). Objects: 0 Red unit at 5, 1 Blue
// unit at 5, 2 Red unit off the map, 3 Red template "T1 Tank" (symbol 3), 4 a card at 5, 5 Red
// unit at 7.
class UnitsEditor : public ::testing::Test {
protected:
    // Three players, with player 2 the logged-on game master, and six objects made in a fixed
    // order so their indices match the list above. RebuildOnMapObjects runs after every Make so
    // the placed objects are counted as on the map. The picker is published in the global
    // GMEGetUnitFromTemplate before the editor is built.
    void SetUp() override
    {
        MapData.MapCols = 10;
        MapData.MapRows = 10;
        MapData.MapHexCount = 100;
        PlayerList.resize(3);
        PlayerList[0].name = QStringLiteral("Red");
        PlayerList[1].name = QStringLiteral("Blue");
        PlayerList[2].name = QStringLiteral("GM");
        PlayerList[2].gameMaster = 1;
        GameData.CurrentPlayer = 2;
        Make(1, 0, 5, "A1", "Inf");
        Make(1, 1, 5, "B1", "Inf");
        Make(1, 0, -1, "A2", "Inf");
        tmpl_ = Make(4, 0, -1, "T1", "Tank");
        O(tmpl_).symbol = 3;
        Make(2, 0, 5, "C", "Card");
        Make(1, 0, 7, "A3", "Inf");
        RebuildOnMapObjects();
        picker_ = std::make_unique<TGMEGetUnitFromTemplate>();
        GMEGetUnitFromTemplate = picker_.get();
        editor_ = std::make_unique<TGMEUnits>();
    }
    // The editor is released first, then the picker the global still points at.
    void TearDown() override
    {
        editor_.reset();
        picker_.reset();
    }
    // The ids of the list entries.
    std::vector<QString> Listed() const
    {
        std::vector<QString> ids;
        for (int o : editor_->ShownObjects) ids.push_back(O(o).id);
        return ids;
    }
    // Sets the combo index, then runs the handler a user's change would run.
    void SelectFilterPlayer(int player)
    {
        editor_->gmePlrCombo->setCurrentIndex(player);
        editor_->gmePlrComboChange();
    }
    void ClickEntry(int row)
    {
        editor_->lbUnits->setCurrentRow(row);
        editor_->lbUnitsClick();
    }
    int tmpl_ = -1;
    std::unique_ptr<TGMEGetUnitFromTemplate> picker_;
    std::unique_ptr<TGMEUnits> editor_;
};

TEST_F(UnitsEditor, WhoSeesWhichObjects)
{
    // Each case: the logged-on viewer, whether Blue has a password, the owner selected in the
    // filter, the location filter (-1 for none), Templates mode, and the ids expected in list
    // order.
    struct Case { int viewer; bool passwords; int selected; int filter; bool templates; std::vector<QString> ids; };
    const Case cases[] = {
        {2, false, 2, -1, false, {"A1", "B1", "A2", "A3"}},   // a game master under his own name: every owner
        {2, false, 2, 5, false, {"A1", "B1"}},                // ... and the location filter still holds
        {2, false, 0, -1, false, {"A1", "A2", "A3"}},         // another name: that player's alone
        {0, false, 1, -1, false, {"B1"}},                     // no game master: the selected owner
        {0, true, 1, -1, false, {}},                          // only own objects: none of Blue's
        {0, true, 0, 5, false, {"A1"}},
        {2, false, 0, -1, true, {"T1"}},                      // templates only; cards never
        {-1, false, -1, -1, false, {}},                       // nobody logged on: own objects only, none
    };
    // With a password on Blue, a viewer who is not game master sees only his own objects, so Red
    // selecting Blue gets nothing.
    for (const Case& c : cases) {
        GameData.CurrentPlayer = c.viewer;
        PlayerList[1].password = c.passwords ? QStringLiteral("x") : QString();
        std::vector<QString> ids;
        for (int o : EditorObjectList(c.filter, c.selected, c.templates)) ids.push_back(O(o).id);
        EXPECT_EQ(ids, c.ids) << c.viewer << " " << c.selected << " " << c.filter << " " << c.templates;
    }
    // An object on the map gets its location appended; off-map units and templates show only id
    // and type.
    EXPECT_EQ(EditorEntryText(0, false), QStringLiteral("A1 Inf  (Loc: 5)"));
    EXPECT_EQ(EditorEntryText(2, false), QStringLiteral("A2 Inf"));
    EXPECT_EQ(EditorEntryText(tmpl_, true), QStringLiteral("T1 Tank"));
}

TEST_F(UnitsEditor, TheLocationFilterIsKeptByAPlayerChangeAndDroppedByAModeChange)
{
    // No preselected object and location 5: the filter starts on the logged-on player, and the
    // first listed entry is edited.
    ShowUnitsEditor(editor_.get(), -1, 5);
    EXPECT_EQ(editor_->gmePlrCombo->currentIndex(), 2);   // the logged-on player
    EXPECT_EQ(Listed(), (std::vector<QString>{"A1", "B1"}));
    EXPECT_EQ(editor_->EditedObject, 0);   // the first entry
    // The player change keeps location 5, so Red's list is A1 alone.
    SelectFilterPlayer(0);
    EXPECT_EQ(Listed(), std::vector<QString>{"A1"});
    // Templates mode drops the location filter, so returning to Units lists Red's off-map A2 as
    // well.
    editor_->rbTemplates->setChecked(true);
    editor_->rbTemplatesClick();
    EXPECT_EQ(Listed(), std::vector<QString>{"T1"});
    EXPECT_TRUE(editor_->btnUpdateUnits->isEnabled());
    editor_->rbUnits->setChecked(true);
    editor_->rbUnitsClick();
    EXPECT_EQ(Listed(), (std::vector<QString>{"A1", "A2", "A3"}));
    // A preselected object chooses its owner's name and is the edited one.
    ShowUnitsEditor(editor_.get(), 1, -1);
    // Object 1 belongs to Blue, so the filter moves to index 1.
    EXPECT_EQ(editor_->gmePlrCombo->currentIndex(), 1);
    EXPECT_EQ(editor_->EditedObject, 1);
    EXPECT_EQ(editor_->edtID->text(), QStringLiteral("B1"));
}

TEST_F(UnitsEditor, ANewUnitIsLinkedToAMatchingTemplateOrToOneMadeForIt)
{
    // Runs the same flow twice: symbol 3 with id T1 and type Tank matches the template, while
    // symbol 9 matches none.
    for (bool matching : {true, false}) {
        SCOPED_TRACE(matching);
        ShowUnitsEditor(editor_.get(), -1, -1);
        SelectFilterPlayer(0);
        const int before = static_cast<int>(GameObjects.size());
        // Answers the symbol picker that New opens; the unit is still made, at the end of
        // GameObjects.
        Dialogs::QueueModal(2);   // the symbol picker: cancelled
        editor_->btnNewUnitClick();
        const int made = before;
        ASSERT_EQ(editor_->EditedObject, made);
        EXPECT_EQ(O(made).kind, 1);
        EXPECT_EQ(O(made).owner, 0);
        O(made).symbol = matching ? 3 : 9;
        editor_->edtID->setText(QStringLiteral("T1"));
        editor_->edtIDChange();
        editor_->edtTyp->setText(QStringLiteral("Tank"));
        editor_->edtTypChange();
        // Clicking another entry commits the edit, and that is when the unit is linked: to tmpl_
        // when the symbol also matches, otherwise to a new off-map template (kind 4) made right
        // after it with its symbol.
        ClickEntry(0);
        if (matching) {
            EXPECT_EQ(O(made).templateIndex, tmpl_);
            EXPECT_EQ(static_cast<int>(GameObjects.size()), before + 1);
        } else {
            ASSERT_EQ(static_cast<int>(GameObjects.size()), before + 2);
            const int made2 = before + 1;
            EXPECT_EQ(O(made2).kind, 4);
            EXPECT_EQ(O(made2).symbol, 9);
            EXPECT_EQ(O(made2).location, -1);
            EXPECT_EQ(O(made).templateIndex, made2);
        }
        EXPECT_EQ(editor_->EditedObject, 0);
    }
}

TEST_F(UnitsEditor, ATemplateMadeForALinkDuringPlayIsRecordedBeforeItsUse)
{
    // Turn 1 is the play phase, in which additions go into the replay log.
    GameData.CurrentTurn = 1;
    const int unit = Make(1, 0, -1, "Z", "New");
    // No template has id Z and type New, so one is made at the next index and logged as
    // ReplayUnitAdded; the second call finds that template and logs nothing.
    const int made = LinkObjectToTemplate(unit);
    ASSERT_EQ(made, unit + 1);
    ASSERT_EQ(ReplayEntries.size(), 1u);
    EXPECT_EQ(ReplayEntries[0].entryKind, ReplayUnitAdded);
    EXPECT_EQ(ReplayEntries[0].entryObject, made);
    EXPECT_EQ(LinkObjectToTemplate(unit), made);   // found the second time: nothing recorded
    EXPECT_EQ(ReplayEntries.size(), 1u);
}

TEST_F(UnitsEditor, UpdateUnitsCopiesTheTemplateButKeepsWhatIsTheUnitsOwn)
{
    // Two units made from the template in Units mode, one unit not linked.
    ShowUnitsEditor(editor_.get(), -1, -1);
    SelectFilterPlayer(0);
    // udCreate asks for two units, and the modal answer tmpl_+1 chooses the template, because the
    // picker answers its index plus one.
    picker_->udCreate->setValue(2);
    Dialogs::QueueModal(tmpl_ + 1);
    editor_->btnCreateFromTemplateClick();
    // tmpl_ is 3, and the card and A3 take 4 and 5, so the new units are 6 and 7.
    const int a = tmpl_ + 3, b = tmpl_ + 4;   // after the card and A3
    ASSERT_EQ(static_cast<int>(GameObjects.size()), b + 1);
    EXPECT_EQ(O(a).templateIndex, tmpl_);
    EXPECT_EQ(O(b).templateIndex, tmpl_);
    EXPECT_EQ(editor_->EditedObject, b);
    // Unit a gets its own id, type, owner, location and points, so the update can be shown to
    // leave them alone.
    O(a).id = QStringLiteral("U1");
    O(a).typeName = QStringLiteral("Mine");
    O(a).owner = 1;
    O(a).location = 8;
    O(a).pointA[0] = 4;
    O(a).pointB[1] = 6;

    // The template fields the update must copy: both symbols, facing, flip partner and action
    // values.
    units_struct& t = O(tmpl_);
    t.symbol = 11;
    t.hiddenSymbol = 2;
    t.facing = 90;
    t.flipPartner = 0;
    t.actionValues = {{0, 5, {}}};
    editor_->rbTemplates->setChecked(true);
    editor_->rbTemplatesClick();
    ASSERT_EQ(editor_->ShownObjects, std::vector<int>{tmpl_});
    // Cancelling the confirmation copies nothing, so unit a keeps symbol 3 from its creation.
    Dialogs::QueueButton(2);   // "Cancel"
    editor_->btnUpdateUnitsClick();
    EXPECT_EQ(O(a).symbol, 3);
    Dialogs::QueueButton(1);   // "Update"
    editor_->btnUpdateUnitsClick();
    EXPECT_EQ(Dialogs::Asked().back().text, QStringLiteral("Update all units derived from this template?"));
    for (int u : {a, b}) {
        EXPECT_EQ(O(u).symbol, 11);
        EXPECT_EQ(O(u).hiddenSymbol, 2);
        EXPECT_EQ(O(u).facing, 90);
        EXPECT_EQ(O(u).flipPartner, 0);
        ASSERT_EQ(O(u).actionValues.size(), 1u);
        EXPECT_EQ(O(u).actionValues[0].value, 5);
        EXPECT_EQ(O(u).kind, 1);
        EXPECT_EQ(O(u).templateIndex, tmpl_);
    }
    EXPECT_EQ(O(a).id, QStringLiteral("U1"));
    EXPECT_EQ(O(a).typeName, QStringLiteral("Mine"));
    EXPECT_EQ(O(a).owner, 1);
    EXPECT_EQ(O(a).location, 8);
    EXPECT_EQ(O(a).pointA[0], 4);
    EXPECT_EQ(O(a).pointB[1], 6);
    EXPECT_EQ(O(2).symbol, -1);   // not linked: unchanged
    // The update counts as a change, so Ok yields 1.
    editor_->btnOkClick();
    EXPECT_EQ(editor_->result(), 1);
}

TEST_F(UnitsEditor, TheModalResultFollowsWhatChanged)
{
    // Nothing done.
    ShowUnitsEditor(editor_.get(), -1, -1);
    // Ok with no change yields -1; each creation or edit below yields 1.
    editor_->btnOkClick();
    EXPECT_EQ(editor_->result(), -1);
    // One "Create New".
    ShowUnitsEditor(editor_.get(), -1, -1);
    Dialogs::QueueModal(2);
    editor_->btnNewUnitClick();
    editor_->btnOkClick();
    EXPECT_EQ(editor_->result(), 1);
    // An edit, then "Ok" at once: found, and recorded during play.
    GameData.CurrentTurn = 1;
    ShowUnitsEditor(editor_.get(), 0, -1);
    editor_->edtTyp->setText(QStringLiteral("Guards"));
    editor_->edtTypChange();
    editor_->btnOkClick();
    EXPECT_EQ(editor_->result(), 1);
    ASSERT_FALSE(ReplayEntries.empty());
    EXPECT_EQ(ReplayEntries.back().entryKind, ReplayUnitAdjusted);
    EXPECT_EQ(ReplayEntries.back().entryObject, 0);
    // The close box counts as "Ok".
    ShowUnitsEditor(editor_.get(), 0, -1);
    editor_->edtID->setText(QStringLiteral("Q"));
    editor_->edtIDChange();
    editor_->reject();
    EXPECT_EQ(editor_->result(), 1);
}

TEST_F(UnitsEditor, RemovingIsWithheldDuringPlayAndATemplateIsAskedFor)
{
    // Outside play, removal is enabled. A template is removed only once its confirmation is
    // answered with button 1, which frees its slot (kind -1) and empties the list; button 2 keeps
    // it.
    ShowUnitsEditor(editor_.get(), -1, -1);
    EXPECT_TRUE(editor_->btnUntRem->isEnabled());
    SelectFilterPlayer(0);
    editor_->rbTemplates->setChecked(true);
    editor_->rbTemplatesClick();
    Dialogs::QueueButton(2);
    editor_->btnUntRemClick();
    EXPECT_EQ(O(tmpl_).kind, 4);
    EXPECT_EQ(Dialogs::Asked().back().title, QStringLiteral("Delete Template"));
    Dialogs::QueueButton(1);
    editor_->btnUntRemClick();
    EXPECT_EQ(O(tmpl_).kind, -1);
    EXPECT_TRUE(editor_->ShownObjects.empty());

    // From turn 1 the remove button stays disabled whichever entry is picked, and calling the
    // handler directly removes nothing.
    GameData.CurrentTurn = 1;
    ShowUnitsEditor(editor_.get(), 0, -1);
    EXPECT_FALSE(editor_->btnUntRem->isEnabled());
    ClickEntry(1);
    EXPECT_FALSE(editor_->btnUntRem->isEnabled());
    editor_->btnUntRemClick();
    EXPECT_EQ(O(0).kind, 1);
}

TEST_F(UnitsEditor, NumericActionValuesAreDigitsThatFitAnInteger)
{
    // Only plain decimal digits up to 2147483647 are accepted, leading zeros included; a sign, a
    // space, a letter, empty text or overflow is refused, and a refusal leaves value at -99.
    struct Case { const char* text; bool stored; int value; };
    const Case cases[] = {
        {"007", true, 7}, {"2147483647", true, 2147483647}, {"0", true, 0},
        {"12a", false, 0}, {"-3", false, 0}, {"99999999999", false, 0}, {"2147483648", false, 0},
        {"", false, 0}, {" 4", false, 0},
    };
    for (const Case& c : cases) {
        int value = -99;
        EXPECT_EQ(ParseNumericActionValue(QLatin1String(c.text), value), c.stored) << c.text;
        EXPECT_EQ(value, c.stored ? c.value : -99) << c.text;
    }
    // Through the window: definition 0 is numeric, a refused value stores nothing.
    ShowUnitsEditor(editor_.get(), 0, -1);
    ASSERT_FALSE(ActionValueDefs.empty());
    for (const char* text : {"12a", "007"}) {
        editor_->actCombo->setCurrentIndex(0);
        editor_->actComboChange();
        EXPECT_EQ(editor_->lblValTyp->text(), QStringLiteral("NUMERIC"));
        editor_->edtActVal->setText(QLatin1String(text));
        editor_->btnAVAddClick();
    }
    ASSERT_EQ(O(0).actionValues.size(), 1u);
    EXPECT_EQ(O(0).actionValues[0].value, 7);
    EXPECT_EQ(editor_->lbActions->item(0)->text(), ActionValueDefs[0].name + QStringLiteral(" 7"));
}

TEST_F(UnitsEditor, TheFacingArrowsStepByTheGrid)
{
    TerrainSymbolSets.resize(1);
    // Grid kinds 1 and 2 step the facing by 30 and kind 3 by 45; an arrow step writes the object's
    // facing, and the last kind run leaves it at 45.
    for (int kind : {1, 2, 3}) {
        TerrainSymbolSets[0].GridKind = kind;
        ShowUnitsEditor(editor_.get(), 0, -1);
        EXPECT_EQ(editor_->facingUD->singleStep(), kind == 3 ? 45 : 30) << kind;
        editor_->facingUD->setValue(0);
        editor_->facingUD->stepBy(1);
        EXPECT_EQ(O(0).facing, kind == 3 ? 45 : 30) << kind;
    }
    // Typing alone changes nothing.
    editor_->facingUD->setValue(120);
    EXPECT_EQ(O(0).facing, 45);
}

TEST_F(UnitsEditor, TheTemplatePickerStartsAtTheFirstRowAndAnswersTheIndexPlusOne)
{
    // With object 0 made a template, the picker lists two templates in index order.
    O(0).kind = 4;   // a template at object index 0
    picker_->FormActivate();
    ASSERT_EQ(picker_->ListedTemplates, (std::vector<int>{0, tmpl_}));
    // The first row is chosen on activation, so the answer is object 0 plus one; row 1 answers
    // tmpl_+1, and reopening returns to row 1's predecessor, the first row.
    EXPECT_EQ(picker_->ChosenResult(), 1);
    picker_->DrawGrid->setCurrentCell(1, 0);
    picker_->DrawGridClick();
    EXPECT_EQ(picker_->ChosenResult(), tmpl_ + 1);
    EXPECT_EQ(picker_->DrawGrid->item(1, 1)->text(), QStringLiteral("T1 Tank (3)  > 3"));
    picker_->FormActivate();   // reopened
    EXPECT_EQ(picker_->ChosenResult(), 1);
    // mdeBtn accepts with 1, while Close and Escape both give -1.
    picker_->mdeBtnClick();
    EXPECT_EQ(picker_->result(), 1);
    picker_->btnCloseClick();
    EXPECT_EQ(picker_->result(), -1);
    picker_->reject();   // Escape
    EXPECT_EQ(picker_->result(), -1);
    // The create count is held to 1..300.
    picker_->udCreate->setValue(0);
    EXPECT_EQ(picker_->udCreate->value(), 1);
    picker_->udCreate->setValue(301);
    EXPECT_EQ(picker_->udCreate->value(), 300);
    // No templates: nothing to choose.
    O(0).kind = 1;
    O(tmpl_).kind = 1;
    picker_->FormActivate();
    picker_->mdeBtnClick();
    EXPECT_EQ(picker_->result(), -1);
}

}  // namespace
