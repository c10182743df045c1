// What a user types into the set-up editors, through the Games menu: a value that cannot stand is
// refused with a message and the old one kept; a typed name or facing is the one used.
#include "GameFormFixture.h"

#include "core/Play_records.h"
#include "game/Game_utilities.h"
#include "game/forms/TGMECardClasses.h"
#include "game/forms/TGMEEditGameTurns.h"
#include "game/forms/TGMEGetUnitFromTemplate.h"
#include "game/forms/TGMEUnits.h"
#include "game/forms/TGme_EditPlayerForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class TypedValues : public GameForm {
protected:
    static constexpr int Red = 2;
    TMainForm* Open()
    {
        TMainForm* f = CreateWithGame();
        GMEUnits = new TGMEUnits(f);
        GMEGetUnitFromTemplate = new TGMEGetUnitFromTemplate(f);
        GMECardClasses = new TGMECardClasses(f);
        return f;
    }
    void TearDown() override
    {
        GMEUnits = nullptr;
        GMEGetUnitFromTemplate = nullptr;
        GMECardClasses = nullptr;
        GameForm::TearDown();
    }
    // Typing into a line edit: its text, then the signal typing gives.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    static bool AskedTitled(const char* title)
    {
        for (const Dialogs::Request& r : Dialogs::Asked())
            if (r.title == QLatin1String(title) && r.kind == Dialogs::Kind::MessageDlg) return true;
        return false;
    }
};

// Red's search ranges and name typed in the players editor and left with "Done".
TEST_F(TypedValues, ThePlayersEditorRefusesAShortRangeBeyondTheLongOneAndAnEmptyName)
{
    TMainForm* f = Open();
    struct Case {
        const char* name;
        int typedShort, typedLong;
        const char* typedName;
        bool refusedRanges, refusedName;
    };
    const Case cases[] = {
        {"short above long", 9999, 10, "Red", true, false},
        {"short equal to long", 7, 7, "Red", false, false},
        {"short below long", 3, 12, "Red", false, false},
        {"empty name", 4, 9, "", false, true},
        {"blank name", 4, 9, "   ", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dialogs::ResetScript();
        const int oldShort = PlayerList[Red].searchShort, oldLong = PlayerList[Red].searchLong;
        Dialogs::QueueModal([&c](QDialog* d) {
            auto* w = static_cast<TGme_EditPlayerForm*>(d);
            w->cmboPlr->setCurrentIndex(Red);
            w->cmboPlrChange();
            if (!w->cbUseHidden->isChecked()) w->cbUseHidden->click();
            w->UpDown1->setValue(c.typedShort);
            w->UpDown3->setValue(c.typedLong);
            Type(w->edtPlrNam, QLatin1String(c.typedName));
            w->btnDneClick();
            return w->result();
        });
        if (c.refusedRanges || c.refusedName) Dialogs::QueueButton(1);
        f->Item(QStringLiteral("MM_EditPlayers"))->trigger();
        EXPECT_EQ(Dialogs::UnansweredCount(), 0);
        EXPECT_EQ(AskedTitled("Players"), c.refusedRanges || c.refusedName);
        EXPECT_EQ(PlayerList[Red].searchShort, c.refusedRanges ? oldShort : c.typedShort);
        EXPECT_EQ(PlayerList[Red].searchLong, c.refusedRanges ? oldLong : c.typedLong);
        EXPECT_EQ(PlayerList[Red].name, QStringLiteral("Red"));
    }
}

// The turn-names editor: an emptied name box leaves the turn its name and says so when left;
// Return in the box adds no turn.
TEST_F(TypedValues, TheTurnNamesEditorKeepsANameAndReturnAddsNoTurn)
{
    TMainForm* f = Open();
    std::size_t turnsInside = 0;
    QString shownAfter;
    Dialogs::QueueModal([&](QDialog* d) {
        auto* w = static_cast<TGMEEditGameTurns*>(d);
        w->btnFPNewClick();   // "Turn 1", selected
        const QString named = GameData.TurnNames.back().name;
        Type(w->trnEdt, QString());
        EXPECT_EQ(GameData.TurnNames.back().name, named);
        emit w->trnEdt->editingFinished();
        shownAfter = w->trnEdt->text();
        Type(w->trnEdt, QStringLiteral("Dawn"));
        turnsInside = GameData.TurnNames.size();
        w->trnEdt->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w->trnEdt, &press);
        EXPECT_EQ(GameData.TurnNames.size(), turnsInside);
        EXPECT_TRUE(w->isVisible());
        w->btnDoneClick();
        return w->result();
    });
    Dialogs::QueueButton(1);   // "A turn needs a name"
    f->Item(QStringLiteral("MM_TurnNames"))->trigger();
    EXPECT_TRUE(AskedTitled("Game Turns"));
    EXPECT_EQ(shownAfter, QStringLiteral("Turn 1"));
    EXPECT_EQ(GameData.TurnNames.size(), turnsInside);
    EXPECT_EQ(GameData.TurnNames.back().name, QStringLiteral("Dawn"));
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

// A game without card groups: the name typed before "Add Deck" names the new deck.
TEST_F(TypedValues, TheNameTypedBeforeAddDeckNamesTheDeck)
{
    TMainForm* f = Open();
    CardContainers.clear();
    Dialogs::QueueModal([](QDialog* d) {
        auto* w = static_cast<TGMECardClasses*>(d);
        EXPECT_TRUE(w->edtClsNam->isEnabled());
        Type(w->edtClsNam, QStringLiteral("Event Cards"));
        w->btnAddClsClick();
        w->btnDoneClick();
        return w->result();
    });
    f->Item(QStringLiteral("MM_Cards"))->trigger();
    ASSERT_EQ(CardContainers.size(), 1u);
    EXPECT_EQ(CardContainers[0].name, QStringLiteral("Event Cards"));
    EXPECT_EQ(CardContainers[0].kind, 1);
}

// The units editor from the Games menu: a facing typed into its box (no arrow pressed) is the
// unit's on "Ok"; two new templates are named apart.
TEST_F(TypedValues, TheUnitsEditorKeepsATypedFacingAndNamesNewTemplatesApart)
{
    TMainForm* f = Open();
    int edited = -1;
    Dialogs::QueueModal([&edited](QDialog*) {
        TGMEUnits* w = GMEUnits;
        EXPECT_GE(w->EditedObject, 0);
        edited = w->EditedObject;
        QLineEdit* box = w->facingUD->findChild<QLineEdit*>();
        EXPECT_NE(box, nullptr);
        if (box) box->setText(QStringLiteral("120"));
        w->btnOkClick();
        return w->result();
    });
    f->Item(QStringLiteral("MM_CreateUnits"))->trigger();
    ASSERT_GE(edited, 0);
    EXPECT_EQ(GameObjects[std::size_t(edited)].facing, 120);

    std::vector<int> made;
    Dialogs::QueueModal([&made](QDialog*) {
        TGMEUnits* w = GMEUnits;
        w->rbTemplates->click();
        for (int i = 0; i < 2; ++i) {
            Dialogs::QueueModal(0);   // the symbol picker, left as it is
            w->btnNewUnitClick();
            made.push_back(w->EditedObject);
        }
        w->btnOkClick();
        return w->result();
    });
    f->Item(QStringLiteral("MM_CreateUnits"))->trigger();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(GameObjects[std::size_t(made[0])].kind, ObjectTemplate);
    EXPECT_NE(GameObjects[std::size_t(made[0])].typeName, GameObjects[std::size_t(made[1])].typeName);
}

// In play, "Create New From Template" for Blue: the new unit waits in Blue's first pool, where
// "Place Units" offers it.
TEST_F(TypedValues, AUnitMadeInPlayWaitsInItsOwnersFirstPool)
{
    TMainForm* f = Open();
    f->Item(QStringLiteral("MM_PlayView"))->trigger();
    ASSERT_GE(GameData.CurrentTurn, 1);
    int tmpl = -1;
    for (int i = 0; i < static_cast<int>(GameObjects.size()) && tmpl < 0; ++i)
        if (GameObjects[std::size_t(i)].kind == ObjectTemplate) tmpl = i;
    ASSERT_GE(tmpl, 0);
    GameObjects[std::size_t(tmpl)].forcePool = -1;
    const int made = static_cast<int>(GameObjects.size());
    Dialogs::QueueModal([tmpl](QDialog*) {
        TGMEUnits* w = GMEUnits;
        w->gmePlrCombo->setCurrentIndex(1);   // "Plr: Blue"
        w->gmePlrComboChange();
        Dialogs::QueueModal(tmpl + 1);
        w->btnCreateFromTemplateClick();
        w->btnOkClick();
        return w->result();
    });
    f->Item(QStringLiteral("MM_CreateUnits"))->trigger();
    ASSERT_EQ(static_cast<int>(GameObjects.size()), made + 1);
    const units_struct& o = GameObjects[std::size_t(made)];
    EXPECT_EQ(o.owner, 1);
    EXPECT_EQ(o.location, -1);
    std::vector<int> pools;
    GetPlayerForcePools(1, pools);
    ASSERT_FALSE(pools.empty());
    EXPECT_EQ(o.forcePool, pools.front());
}

// Blue in play, in a game without passwords: the players editor offers his record only, and the
// units editor lists his units only.
TEST_F(TypedValues, InPlayAPlayerEditsHisOwnRecordAndUnitsOnly)
{
    TMainForm* f = Open();
    f->Item(QStringLiteral("MM_PlayView"))->trigger();
    HandOverTo(f, 1);
    Dialogs::QueueModal([](QDialog* d) {
        auto* w = static_cast<TGme_EditPlayerForm*>(d);
        EXPECT_EQ(w->cmboPlr->currentIndex(), 1);
        EXPECT_FALSE(w->cmboPlr->isEnabled());
        EXPECT_FALSE(w->btnAddPlr->isEnabled());
        w->btnDneClick();
        return w->result();
    });
    f->Item(QStringLiteral("MM_EditPlayers"))->trigger();
    std::vector<int> listed;
    bool filterOpen = true;
    Dialogs::QueueModal([&](QDialog*) {
        listed = GMEUnits->ShownObjects;
        filterOpen = GMEUnits->gmePlrCombo->isEnabled();
        return -1;
    });
    f->Item(QStringLiteral("MM_CreateUnits"))->trigger();
    EXPECT_FALSE(filterOpen);
    ASSERT_FALSE(listed.empty());
    for (int o : listed) EXPECT_EQ(GameObjects[std::size_t(o)].owner, 1) << GameObjects[std::size_t(o)].id.toStdString();
    EXPECT_EQ(Dialogs::UnansweredCount(), 0);
}

}  // namespace
