// Every stored text of the map and game files reopens: a text longer than a file string holds is
// saved cut to whole characters, and the file reads back with everything after it in place.
#include "QelTest.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "symbols/Reset_all_data.h"
#include "game/Game_file.h"
#include "core/Game_records.h"
#include "game/Sample_game.h"
#include "symbols/Sample_data.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

namespace {

struct Length {
    int chars;
    QChar c;     // 'é' one byte a character, '€' three bytes in UTF-8
    int kept;    // the characters that come back
};

// The expected counts fit a limit of 30000 units, with 'é' taking one unit and '€' three. So 40000
// 'é' come back as 30000, while 29999, 30000 or 10001 '€' come back as 10000.
const Length kLengths[] = {
    {29999, QChar(0xE9), 29999}, {30000, QChar(0xE9), 30000}, {40000, QChar(0xE9), 30000},
    {29999, QChar(0x20AC), 10000}, {30000, QChar(0x20AC), 10000}, {40000, QChar(0x20AC), 10000},
    {10001, QChar(0x20AC), 10000},
};

// field returns a reference, so one lambda both sets the text before saving and reads it after
// reopening. It is called afresh each time, so it reaches the data as read back.
struct StoredText {
    const char* name;
    std::function<QString&()> field;
};

// Returns the first text entry of the first layer that holds any. With no entries it falls back to
// a shared empty record, which the non-empty check on each pass rules out.
text_struct& FirstText()
{
    for (layer_struct& l : MapLayers)
        for (auto& list : l.HexTextLists)
            if (!list.empty()) return list.front();
    static text_struct none;
    return none;
}

// Each of the five map texts is tried at each of the seven lengths. Every pass starts again from
// the sample map, so one case's long text never carries into the next.
TEST(StoredTexts, EveryMapTextReopensWhateverItsLength)
{
    ASSERT_TRUE(MakeSampleData(QelTest::ProgramDir()));
    const QString sample = MapsFolder + SampleMapName;
    const QString path = MapsFolder + "Long.qm3";
    const StoredText texts[] = {
        {"description", [] () -> QString& { return MapDescription; }},
        {"layer name", [] () -> QString& { return MapLayers[0].LayerName; }},
        {"layer description", [] () -> QString& { return MapLayers[0].LayerDescription; }},
        {"text entry", [] () -> QString& { return FirstText().Text; }},
        {"line type", [] () -> QString& { return LineDefs.front().LineName; }},
    };
    for (const StoredText& t : texts)
        for (const Length& len : kLengths) {
            SCOPED_TRACE(::testing::Message() << t.name << ", " << len.chars << " x U+" << std::hex << int(len.c.unicode()));
            ResetAllData();
            ASSERT_EQ(ReadMapFile(0, sample), 1);
            ASSERT_FALSE(LineDefs.empty());
            ASSERT_FALSE(FirstText().Text.isEmpty());
            // These values are recorded before the text is stored, then checked after reopening.
            // The file must read on correctly past the shortened string.
            const int cols = MapData.MapCols, layers = static_cast<int>(MapLayers.size());
            const QString font = FirstText().FontName;
            const QString text(len.chars, len.c);
            // Only the field under test is replaced; everything else keeps the sample map's
            // contents.
            t.field() = text;
            ASSERT_EQ(WriteMapFile(path), 1);

            ResetAllData();
            ASSERT_EQ(ReadMapFile(0, path), 1);
            EXPECT_EQ(MapData.MapCols, cols);
            EXPECT_EQ(static_cast<int>(MapLayers.size()), layers);
            EXPECT_EQ(FirstText().FontName, font);
            // left(kept) is the whole text when it fits, otherwise its first kept characters, as
            // cut on save.
            EXPECT_EQ(t.field(), text.left(len.kept));
        }
}

// The same lengths are checked for five texts held in the game file.
TEST(StoredTexts, EveryGameTextReopensWhateverItsLength)
{
    ASSERT_TRUE(MakeSampleData(QelTest::ProgramDir()));
    ASSERT_TRUE(MakeSampleGame(QelTest::ProgramDir()));
    // The program folders must be set up without error before the sample game is opened from
    // GamesFolder.
    ASSERT_GE(InitProgramFolders(), 0);
    const QString sample = GamesFolder + SampleGameName;
    const QString path = GamesFolder + "Long.gme";
    const StoredText texts[] = {
        {"player name", [] () -> QString& { return PlayerList[0].name; }},
        {"piece id", [] () -> QString& { return GameObjects[0].id; }},
        {"piece type", [] () -> QString& { return GameObjects[0].typeName; }},
        {"pool name", [] () -> QString& { return GameData.ForcePoolList[0].name; }},
        {"option text", [] () -> QString& { return ActionValueDefs[0].name; }},
    };
    for (const StoredText& t : texts)
        for (const Length& len : kLengths) {
            SCOPED_TRACE(::testing::Message() << t.name << ", " << len.chars << " x U+" << std::hex << int(len.c.unicode()));
            ResetAllData();
            ASSERT_TRUE(LoadGameFile(sample, false, false, false));
            ASSERT_FALSE(GameData.ForcePoolList.empty());
            ASSERT_FALSE(ActionValueDefs.empty());
            // Object and player counts must match after reopening. A string read with the wrong
            // length would throw the records after it out of step.
            const std::size_t objects = GameObjects.size(), players = PlayerList.size();
            const QString text(len.chars, len.c);
            t.field() = text;
            ASSERT_TRUE(SaveGameFile(path, false));

            ResetAllData();
            ASSERT_TRUE(LoadGameFile(path, false, false, false));
            EXPECT_EQ(GameObjects.size(), objects);
            EXPECT_EQ(PlayerList.size(), players);
            EXPECT_EQ(t.field(), text.left(len.kept));
        }
}

}  // namespace
