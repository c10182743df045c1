// Rolling dice: the values and the two result lines, the spread of a seeded run, and the dice
// window's roll and message entries in the replay log by program mode and turn.
#include "QelTest.h"

#include "core/Game_records.h"
#include "platform/Random.h"
#include "play/Play_dice.h"
#include "core/Play_records.h"
#include "game/Replay_recording.h"
#include "play/forms/TGMEDice.h"
#include "state/View_state.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Rolling ten one-sided dice gives only ones, so the expected lines can be written out in full.
// The first line carries the sum, and ten ones make 10. The second line has each value followed by
// one space, so it ends in a space even for a single die, as in "4 ".
TEST(Dice, ValuesAndResultLines)
{
    const std::vector<int> ones = RollDice(10, 1);
    EXPECT_EQ(ones, std::vector<int>(10, 1));
    EXPECT_EQ(DiceResultLines(ones), QStringList({"Results: 10", "1 1 1 1 1 1 1 1 1 1 "}));
    EXPECT_EQ(DiceResultLines({3, 6, 1}), QStringList({"Results: 10", "3 6 1 "}));
    EXPECT_EQ(DiceResultLines({4}), QStringList({"Results: 4", "4 "}));
    EXPECT_EQ(RollDice(3, 0), std::vector<int>(3, 1));   // a die without sides shows 1
    // No dice gives an empty vector, not an error.
    EXPECT_TRUE(RollDice(0, 6).empty());
}

// Each side count is rolled 60 times per face, for example 360 rolls of a six-sided die, so every
// face has room to appear. Reseeding with the same value before the second run must reproduce the
// same sequence exactly.
TEST(Dice, ASeededRunStaysOnTheFacesShowsEveryOneAndRepeatsWithTheSeed)
{
    for (int sides : {2, 6, 20, 100}) {
        SCOPED_TRACE(sides);
        SeedPlayRandom(2024);
        const std::vector<int> values = RollDice(60 * sides, sides);
        EXPECT_GE(*std::min_element(values.begin(), values.end()), 1);
        EXPECT_LE(*std::max_element(values.begin(), values.end()), sides);
        // Together with the bounds above, a set of exactly `sides` distinct values means every
        // face from 1 to sides showed at least once.
        EXPECT_EQ(std::set<int>(values.begin(), values.end()).size(), static_cast<std::size_t>(sides));
        SeedPlayRandom(2024);
        EXPECT_EQ(RollDice(60 * sides, sides), values);
    }
}

// Splitting on newline gives a last empty piece when the memo ends in a newline, which is why a
// fresh window reads {"Results", ""}.
QStringList MemoLines(const TGMEDice& w) { return w.Memo1->toPlainText().split(QLatin1Char('\n')); }

// The memo is rewritten on every click, but a replay entry is expected only in mode 3 with a turn
// above 0. Mode 2 at turn 1 and mode 3 at turn 0 record nothing.
TEST(Dice, TheWindowRecordsARollOnlyInGamePlayFromTurnOne)
{
    TGMEDice w;
    EXPECT_EQ(MemoLines(w), QStringList({"Results", ""}));
    EXPECT_EQ(w.udNum->value(), 1);
    EXPECT_EQ(w.udSides->value(), 6);
    EXPECT_EQ(w.btnRoll->text(), "Roll  Dice");
    // Edit2 drives udNum (the count) and Edit1 drives udSides, as the two asserts that follow
    // check.
    w.Edit2->setText("4");   // typed into the edits of the spin boxes
    w.Edit1->setText("8");
    ASSERT_EQ(w.udNum->value(), 4);
    ASSERT_EQ(w.udSides->value(), 8);

    struct Case { int mode, turn; bool recorded; };
    for (const Case c : {Case{2, 1, false}, Case{3, 0, false}, Case{3, 2, true}}) {
        // The trace packs mode and turn into two digits, for example 32 for mode 3, turn 2.
        SCOPED_TRACE(c.mode * 10 + c.turn);
        // The log is cleared before each click, so its size counts only this roll.
        ReplayEntries.clear();
        ProgramMode = static_cast<std::uint8_t>(c.mode);
        GameData.CurrentTurn = c.turn;
        w.btnRoll->click();
        const QStringList lines = MemoLines(w);
        ASSERT_EQ(lines.size(), 2);
        std::vector<int> shown;
        int sum = 0;
        // SkipEmptyParts drops the empty piece after the trailing space, leaving exactly the four
        // values.
        for (const QString& v : lines[1].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            shown.push_back(v.toInt());
            sum += v.toInt();
        }
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(lines[0], QStringLiteral("Results: %1").arg(sum));
        EXPECT_TRUE(lines[1].endsWith(QLatin1Char(' ')));
        ASSERT_EQ(ReplayEntries.size(), c.recorded ? 1u : 0u);
        if (!c.recorded) continue;
        // A recorded roll keeps the dice count and side count as its first two values and the
        // values shown in the memo as its objects.
        const replay_struct& e = ReplayEntries[0];
        EXPECT_EQ(e.entryKind, ReplayDice);
        EXPECT_EQ(e.entryValues[0], 4);
        EXPECT_EQ(e.entryValues[1], 8);
        EXPECT_EQ(e.entryObjects, shown);
    }
}

// The Add button is enabled only while the edit holds text. Unlike a roll, a message is recorded
// in modes 1, 2 and 3, but never at turn 0.
TEST(Dice, AddMessageFollowsTheEditAndRecordsTheWholeTextInAnyModeFromTurnOne)
{
    TGMEDice w;
    EXPECT_FALSE(w.btnAddMsg->isEnabled());
    const QString text = QStringLiteral("Hold the bridge \u2192 north \u00e9");
    w.edtMsg->setText(text);
    EXPECT_TRUE(w.btnAddMsg->isEnabled());

    // At turn 0 nothing is recorded even in mode 2, so the log stays empty.
    ProgramMode = 2;
    GameData.CurrentTurn = 0;
    w.btnAddMsg->click();
    EXPECT_TRUE(ReplayEntries.empty());
    for (int mode : {1, 2, 3}) {
        ProgramMode = static_cast<std::uint8_t>(mode);
        GameData.CurrentTurn = 1;
        w.btnAddMsg->click();
    }
    ASSERT_EQ(ReplayEntries.size(), 3u);
    for (const replay_struct& e : ReplayEntries) {
        EXPECT_EQ(e.entryKind, ReplayMessage);
        EXPECT_EQ(e.entryText, text);
    }
    // Adding does not clear the edit, so the same text went out three times.
    EXPECT_EQ(w.edtMsg->text(), text);

    w.edtMsg->clear();
    EXPECT_FALSE(w.btnAddMsg->isEnabled());
}

}  // namespace
