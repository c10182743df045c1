/*
 * Checks the program's start-up pieces. CreateProgramWindows builds the main window and 34 further
 * windows in a fixed class order, all hidden. ParseStartupArguments picks out switches and keeps
 * the file arguments. A scheme number selects one of two named visual styles, and the test checks
 * their palettes and how controls paint under them. Each test saves and restores the process-wide
 * state it touches: Edition, the application palette, and the module globals reset after the
 * window tree is deleted.
 */
#include "QelTest.h"
#include "app/Visual_styles.h"
#include "app/WinMain.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "platform/Random.h"
#include "state/Edition.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QWidget>

TEST(Startup, WindowsAreCreatedInTheirFixedOrderAndHidden)
{
    // Saved so that the edition set for creation is put back at the end, whatever value earlier
    // tests left.
    const std::int8_t saved = Edition;
    Edition = 1;
    const std::vector<QWidget*> windows = CreateProgramWindows();
    const char* order[] = {
        "TMainForm", "TDsnPnl_PlaceSyms", "TDsnPnl_Elevation", "TDsnPnl_Sketch", "TDsnPnl_MoveUnits",
        "TDsnPnl_Symbols", "TDsnPnl_Lines", "TDsnPnl_RndTer", "TDsnPnl_Text", "TDsnPnl_XItems",
        "TDsnPnl_PlaceCards", "TMAPQuickLayer", "TMAPGridNumbering", "TMAPVerifyElevations", "TUVOPlotsmith",
        "TGMEDice", "TGMEUnits", "TGMECardClasses", "TDsnPnl_Combat", "TGMEGetUnitFromTemplate", "TGMEFlipDefs",
        "TGMEMoveCards", "TGMEStackSyms", "TTCPIPChat", "TLOSForm", "TGMESelectCombatUnits",
        "TDsnPnl_PlaceUnits", "TGMELocSelUnits", "TGMESelectObjects", "TGMEReplay", "TSymLoadImages",
        "TSymImportSheet", "TMapGetPinToLvl", "TMAPAdjustImageLayer", "TGMESetUnitDspOrder"};
    // 35 is the main window plus the 34 windows after it in the order table. A size mismatch stops
    // the test before the loop can index order[] past its end.
    ASSERT_EQ(windows.size(), 35u);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_STREQ(windows[i]->metaObject()->className(), order[i]);
        EXPECT_FALSE(windows[i]->isVisible()) << order[i];
        // Every window but the first must have a parent, so deleting the main window frees the
        // whole tree.
        if (i > 0) {
            EXPECT_NE(windows[i]->parent(), nullptr) << order[i];
        }
    }
    // CreateProgramWindows stores the main window in the global MainForm, and destroying that
    // window clears the global again.
    EXPECT_EQ(MainForm, windows.front());
    delete windows.front();  // the main window owns the others
    EXPECT_EQ(MainForm, nullptr);
    // Creating the windows fills globals of several modules, so these are reset and later tests
    // start from their defaults.
    ResetViewStateGlobals();
    ResetPreferencesGlobals();
    ResetLayerStoreGlobals();
    ResetMapFileGlobals();
    ResetGameRecordsGlobals();
    ResetProgramFoldersGlobals();
    Edition = saved;
}

TEST(Startup, CommandLineSwitches)
{
    ResetViewStateGlobals();
    // Switches and file names may be interleaved. "--seed" takes the next value "7", and
    // "--reveal-all" sets RevealAllObjects. Only the non-switch arguments are kept, in order, and
    // the program name is left out.
    ParseStartupArguments({"qel3", "--seed", "7", "maps/a.qm3", "--reveal-all", "b.qm3"});
    EXPECT_EQ(RevealAllObjects, 1);
    EXPECT_EQ(StartupArguments, (QStringList{"maps/a.qm3", "b.qm3"}));
    // The first raw draw after parsing must equal the first draw after an explicit seed of 7,
    // which shows that the switch seeded the play generator with 7.
    const int first = PlayRandomRaw();
    SeedPlayRandom(7);
    EXPECT_EQ(PlayRandomRaw(), first);

    ResetViewStateGlobals();
    ParseStartupArguments({"qel3"});
    EXPECT_EQ(RevealAllObjects, 0);
    EXPECT_TRUE(StartupArguments.isEmpty());
    // Resets the play generator so that the fixed seed does not carry into later tests.
    ResetRandomGlobals();
}

TEST(Startup, SchemeSelectsTheVisualStyle)
{
    // Scheme 1 selects the light style, while 0 and -1 both select the dark one.
    EXPECT_EQ(VisualStyleForScheme(1), QStringLiteral("Aqua Light Slate"));
    EXPECT_EQ(VisualStyleForScheme(0), QStringLiteral("Charcoal Dark Slate"));
    EXPECT_EQ(VisualStyleForScheme(-1), QStringLiteral("Charcoal Dark Slate"));
    const QPalette light = VisualStylePalette(QStringLiteral("Aqua Light Slate"));
    const QPalette dark = VisualStylePalette(QStringLiteral("Charcoal Dark Slate"));
    // Lightness runs 0..255 in QColor. The thresholds require a clearly light window, a clearly
    // dark window, and light text on the dark one.
    EXPECT_GT(light.color(QPalette::Window).lightness(), 180);
    EXPECT_LT(dark.color(QPalette::Window).lightness(), 80);
    EXPECT_GT(dark.color(QPalette::WindowText).lightness(), 180);

    // The application palette is shared by the whole process, so it is saved here and restored
    // after ApplyVisualStyle changes it.
    const QPalette before = QApplication::palette();
    ApplyVisualStyle(QStringLiteral("Charcoal Dark Slate"));
    EXPECT_EQ(CurrentVisualStyle(), QStringLiteral("Charcoal Dark Slate"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), dark.color(QPalette::Window));
    QApplication::setPalette(before);
}

// A check box's indicator stands out from the window around it in both schemes: its ring is far
// from the window colour in lightness (Fusion's own ring hardly differs on the dark scheme).
TEST(Startup, CheckBoxIndicatorsShowInBothSchemes)
{
    const QPalette before = QApplication::palette();
    for (const char* style : {"Aqua Light Slate", "Charcoal Dark Slate"}) {
        SCOPED_TRACE(style);
        ApplyVisualStyle(QLatin1String(style));
        QCheckBox box(QStringLiteral("Show"));
        box.resize(box.sizeHint());
        QStyleOptionButton opt;
        opt.initFrom(&box);
        // The indicator rectangle is in widget coordinates. The two sample points sit mid-way
        // along its left and top edges, where its ring is drawn.
        const QRect ind = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, &box);
        ASSERT_TRUE(ind.isValid());
        const QImage img = box.grab().toImage();
        const int window = QApplication::palette().color(QPalette::Window).lightness();
        const QPoint left(ind.left(), ind.center().y()), top(ind.center().x(), ind.top());
        for (QPoint p : {left, top}) {
            // Multiplying by devicePixelRatio turns a logical point into a pixel of the grabbed
            // image, which is larger on high-density screens.
            const int ring = img.pixelColor(p * img.devicePixelRatio()).lightness();
            // A lightness gap of at least 50 between ring and window is the test's bar for a
            // visible indicator.
            EXPECT_GE(std::abs(ring - window), 50) << p.x() << "," << p.y();
        }
    }
    QApplication::setPalette(before);
}

// The tool-button glyphs take the scheme's button text colours, enabled and disabled, so that
// they read on the dark scheme too; disabled texts get no light etched copy there.
TEST(Startup, ToolButtonGlyphsFollowTheScheme)
{
    const QPalette before = QApplication::palette();
    for (const char* style : {"Aqua Light Slate", "Charcoal Dark Slate"}) {
        ApplyVisualStyle(QLatin1String(style));
        const QPalette pal = QApplication::palette();
        // When the disabled Light role equals the window colour, any etched copy under disabled
        // text vanishes into the background.
        EXPECT_EQ(pal.color(QPalette::Disabled, QPalette::Light), pal.color(QPalette::Window)) << style;
        TMainForm form;
        QToolButton* b = form.Button(QStringLiteral("Quick_Syms"));
        ASSERT_NE(b, nullptr);
        for (auto [mode, group] : {std::pair{QIcon::Normal, QPalette::Active}, std::pair{QIcon::Disabled, QPalette::Disabled}}) {
            const QImage img = b->icon().pixmap(20, 20, mode).toImage();
            // The scan keeps the first pixel of greatest alpha. Anti-aliased edges are less
            // opaque, so the pixel kept carries the glyph's full colour.
            QColor ink(0, 0, 0, 0);                    // the most opaque pixel of the glyph
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixelColor(x, y).alpha() > ink.alpha()) ink = img.pixelColor(x, y);
            // Alpha is forced to 255 so that only RGB is compared. Normal mode is checked against
            // the Active ButtonText and Disabled mode against the Disabled ButtonText.
            ink.setAlpha(255);
            EXPECT_EQ(ink.rgb(), pal.color(group, QPalette::ButtonText).rgb()) << style << " mode " << mode;
        }
    }
    QApplication::setPalette(before);
}
