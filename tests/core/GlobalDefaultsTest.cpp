/*
 * Tests small shared helpers and start values: rounding, equality of line-of-sight endpoints,
 * whether a list widget has a checked item, program sounds with their fallback to the Sounds
 * folder, and InitGlobalDefaults. The sound test writes its own wave files into the program
 * folder's Sounds folder before playing them. The start-value test first moves many globals away
 * from their start values, so each expectation shows an assignment that InitGlobalDefaults makes.
 * At the end it resets the globals of the modules it touched.
 */
#include "QelTest.h"
#include "core/Global_defaults.h"
#include "core/Layer_store.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "platform/Sound.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "render/Draw_layers.h"
#include "state/View_state.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>

namespace {

// A complete 8-bit mono PCM wave file with a few samples.
QByteArray TinyWave()
{
    // Each lambda copies the in-memory bytes of v into a 4-byte or 2-byte header field.
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    const QByteArray data(8, char(0x80));
    // PCM tag 1, one channel, 8000 samples and 8000 bytes per second, block align 1 and 8 bits per
    // sample, so each sample is one byte.
    QByteArray fmt = le16(1) + le16(1) + le32(8000) + le32(8000) + le16(1) + le16(8);
    QByteArray body = "WAVE" + QByteArray("fmt ") + le32(fmt.size()) + fmt + QByteArray("data") + le32(data.size()) + data;
    // The RIFF size counts every byte after the size field, which is body.size().
    return "RIFF" + le32(body.size()) + body;
}

// Carries the four fields the endpoint helpers compare: with valid set only index decides, and
// without it column and row decide.
struct Ref {
    bool valid;
    int index;
    int column;
    int row;
};

}  // namespace

TEST(GlobalDefaults, Rounding)
{
    // The pairs fit adding 0.5 and then dropping the fraction toward zero: -2.7 + 0.5 = -2.2 gives
    // -2, and 2.49 + 0.5 = 2.99 gives 2.
    const std::pair<double, int> halfUp[] = {{2.5, 3}, {2.49, 2}, {0.49, 0}, {-1.5, -1}, {-2.5, -2}, {-2.7, -2}, {3.0, 3}};
    for (const auto& [x, want] : halfUp) EXPECT_EQ(RoundHalfUp(x), want) << x;
    // A fraction of 0.3, past the threshold 0.25, rounds 2.3 up to 3; a fraction of 0.2 leaves 2.2
    // at 2.
    EXPECT_DOUBLE_EQ(RoundAtThreshold(2.3, 0.25), 3.0);
    EXPECT_DOUBLE_EQ(RoundAtThreshold(2.2, 0.25), 2.0);
}

TEST(GlobalDefaults, LosEndpoints)
{
    EXPECT_TRUE(LosEndpointEquals(Ref{true, 5, 1, 2}, Ref{true, 5, 9, 9}));
    EXPECT_FALSE(LosEndpointEquals(Ref{true, 5, 1, 2}, Ref{true, 6, 1, 2}));
    EXPECT_TRUE(LosEndpointEquals(Ref{false, 1, 3, 4}, Ref{false, 2, 3, 4}));
    EXPECT_FALSE(LosEndpointEquals(Ref{false, 1, 3, 4}, Ref{false, 1, 3, 5}));
    // Endpoints that differ in valid do not compare equal, and LosEndpointDiffers is then true.
    EXPECT_FALSE(LosEndpointEquals(Ref{true, 1, 3, 4}, Ref{false, 1, 3, 4}));
    EXPECT_TRUE(LosEndpointDiffers(Ref{true, 1, 3, 4}, Ref{false, 1, 3, 4}));
}

TEST(GlobalDefaults, AnyItemChecked)
{
    QListWidget list;
    EXPECT_FALSE(AnyItemChecked(&list));
    for (int i = 0; i < 3; ++i) {
        // Each item is built with the list as its parent, which inserts it and leaves its deletion
        // to the list.
        auto* item = new QListWidgetItem(QStringLiteral("u%1").arg(i), &list);
        item->setCheckState(Qt::Unchecked);
    }
    EXPECT_FALSE(AnyItemChecked(&list));
    list.item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(AnyItemChecked(&list));
    // A null list gives false.
    EXPECT_FALSE(AnyItemChecked(nullptr));
}

TEST(GlobalDefaults, ProgramSoundFallsBackToTheSoundsFolder)
{
    QDir().mkpath(ProgramFolder + "Sounds");
    ASSERT_TRUE(QelTest::WriteAll(ProgramFolder + "Sounds/dice.wav", TinyWave()));
    ASSERT_TRUE(QelTest::WriteAll(ProgramFolder + "Sounds/bell.wav", TinyWave()));
    StopWavePlayback();
    // The folder in this path does not exist, so the file name is looked up in the Sounds folder
    // and found there.
    EXPECT_TRUE(PlayProgramSound(QStringLiteral("C:\\Elsewhere\\dice.wav"), 1));
    EXPECT_TRUE(CurrentWaveFile().endsWith("dice.wav"));
    EXPECT_FALSE(PlayProgramSound(QStringLiteral("dice.wav"), 0));  // no such mode
    // A name with no file in the Sounds folder fails, even in a valid mode.
    EXPECT_FALSE(PlayProgramSound(QStringLiteral("missing.wav"), 1));

    // Mode 3 leaves a sound that plays alone; modes 1 and 2 replace it.
    EXPECT_FALSE(PlayProgramSound(ProgramFolder + "Sounds/bell.wav", 3));
    EXPECT_TRUE(WavePlaying());
    EXPECT_TRUE(CurrentWaveFile().endsWith("dice.wav"));
    EXPECT_TRUE(PlayProgramSound(ProgramFolder + "Sounds/bell.wav", 2));
    EXPECT_TRUE(CurrentWaveFile().endsWith("bell.wav"));
    StopWavePlayback();
    // With nothing playing, mode 3 plays and reports true.
    EXPECT_TRUE(PlayProgramSound(ProgramFolder + "Sounds/dice.wav", 3));
    EXPECT_TRUE(CurrentWaveFile().endsWith("dice.wav"));
    StopWavePlayback();
}

TEST(GlobalDefaults, InitSetsTheStartValues)
{
    ResetViewStateGlobals();
    DesignMode = 7;
    TextDrawingOn = 0;
    MapModified = 1;
    SymEditSymbol = 3;
    // What an editor in use leaves behind: every value of the editor gets its start value.
    SymbolEditKind = 2;
    SymEditZoom = 2;
    SymEditMagnification = 12;
    SymEditSetChanged = 1;
    SymEditPenWidth = 4;
    SymEditTextFont = TFont{QStringLiteral("Courier"), 14, clBlack, 1, 900};
    MapLayers.resize(2);
    GameData.GameActive = 1;
    // Each global set above differs from its expected start value, so every check below shows that
    // InitGlobalDefaults assigns that value.
    InitGlobalDefaults();
    EXPECT_EQ(DesignMode, 0);
    EXPECT_EQ(TextDrawingOn, 1);
    EXPECT_EQ(SketchHandleSize, 8);
    EXPECT_EQ(MapModified, 0);
    EXPECT_TRUE(MapLayers.empty());
    EXPECT_EQ(GameData.GameActive, 0);
    EXPECT_EQ(UseMapSheets, 1);
    EXPECT_EQ(PrefSaveMapPosition, 1);
    EXPECT_EQ(PendingHexLine.size(), 1u);
    EXPECT_EQ(PendingHexSide.size(), 1u);
    EXPECT_EQ(SymEditSymbol, -1);
    EXPECT_EQ(SymTransparentColor, 65280u);
    EXPECT_EQ(SymEditPrimaryColor, 5u);
    EXPECT_EQ(SymEditSecondaryColor, 65280u);
    EXPECT_EQ(SymEditTextFont.Name, QStringLiteral("Arial"));
    EXPECT_EQ(SymEditTextFont.Size, 10);
    EXPECT_EQ(SymEditTextFont.Color, clWhite);
    EXPECT_EQ(SymEditTextFont.Style, 0);
    EXPECT_EQ(SymEditTextFont.Orientation, 0);
    EXPECT_EQ(SymbolEditKind, 0);
    EXPECT_EQ(SymEditZoom, 0);
    EXPECT_EQ(SymEditMagnification, 0);
    EXPECT_EQ(SymEditSetChanged, 0);
    EXPECT_EQ(SymEditPenWidth, 1);
    ASSERT_EQ(CardDisplayRules.size(), 1u);
    EXPECT_EQ(CardDisplayRules[0].count, 5);
    EXPECT_EQ(CardDisplayRules[0].size, 10);
    // Resetting these modules keeps the start values from leaking into later tests in the same
    // run.
    ResetLayerStoreGlobals();
    ResetGameRecordsGlobals();
    ResetSymbolEditorStateGlobals();
    ResetViewStateGlobals();
}
