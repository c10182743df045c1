/*
 * Starts the program. The application object catches any exception that escapes an event handler
 * and shows it in an error message box instead of ending the run. WinMain reads the command line,
 * finds the program folder if none is set, applies the visual style named by the preference byte,
 * and creates the long-lived windows in a fixed order with the main window first. It then runs the
 * message loop. Exceptions from start-up or from the loop are shown the same way, and at the end
 * only the first window is deleted.
 */
#include "app/WinMain.h"

#include "app/Visual_styles.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include "mapedit/forms/TDsnPnl_PlaceSyms.h"
#include "mapedit/forms/TDsnPnl_Elevation.h"
#include "mapedit/forms/TDsnPnl_Sketch.h"
#include "play/forms/TDsnPnl_MoveUnits.h"
#include "symedit/forms/TDsnPnl_Symbols.h"
#include "mapedit/forms/TDsnPnl_Lines.h"
#include "mapedit/forms/TDsnPnl_RndTer.h"
#include "mapedit/forms/TDsnPnl_Text.h"
#include "mapedit/forms/TDsnPnl_XItems.h"
#include "play/forms/TDsnPnl_PlaceCards.h"
#include "mapedit/forms/TMAPQuickLayer.h"
#include "mapstruct/forms/TMAPGridNumbering.h"
#include "mapedit/forms/TMAPVerifyElevations.h"
#include "mapstruct/forms/TUVOPlotsmith.h"
#include "play/forms/TGMEDice.h"
#include "game/forms/TGMEUnits.h"
#include "game/forms/TGMECardClasses.h"
#include "play/forms/TDsnPnl_Combat.h"
#include "game/forms/TGMEGetUnitFromTemplate.h"
#include "game/forms/TGMEFlipDefs.h"
#include "play/forms/TGMEMoveCards.h"
#include "game/forms/TGMEStackSyms.h"
#include "play/forms/TTCPIPChat.h"
#include "los/forms/TLOSForm.h"
#include "play/forms/TGMESelectCombatUnits.h"
#include "game/forms/TDsnPnl_PlaceUnits.h"
#include "play/forms/TGMELocSelUnits.h"
#include "play/forms/TGMESelectObjects.h"
#include "play/forms/TGMEReplay.h"
#include "symedit/forms/TSymLoadImages.h"
#include "symedit/forms/TSymImportSheet.h"
#include "mapedit/forms/TMapGetPinToLvl.h"
#include "mapedit/forms/TMAPAdjustImageLayer.h"
#include "game/forms/TGMESetUnitDspOrder.h"

#include <QApplication>
#include <QDockWidget>

#include <exception>

namespace {

// The application object: an exception that escapes an event handler is shown, not fatal.
class TQelApplication : public QApplication {
public:
    TQelApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    // Every event Qt delivers passes through here. A std::exception or any other thrown value is
    // caught and shown, and the event then counts as unhandled (false), so the loop keeps running.
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            // what() is a narrow string, read here in the local 8-bit encoding.
            ShowException(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            ShowException(QStringLiteral("Unknown exception."));
        }
        return false;
    }
    // Static so that WinMain's own catch blocks can use it outside any event.
    static void ShowException(const QString& text) { Dialogs::MessageBox(QStringLiteral("Error"), text); }
};

// Adds the panel to MainForm's right dock area, so MainForm must already exist, and hides it at
// once. It returns the same pointer so that creating and assigning fit in one statement. Panel
// must convert to QDockWidget* for addDockWidget.
template <typename Panel>
Panel* Dock(Panel* panel)
{
    MainForm->addDockWidget(Qt::RightDockWidgetArea, panel);
    panel->hide();
    return panel;
}

}  // namespace

// Index 0, the program path, is skipped. "--seed" takes the next argument only when one follows,
// and that argument is consumed even if it does not parse. For example, "--seed 42 map.qm3" seeds
// with 42 and leaves StartupArguments holding only map.qm3. "--seed x" consumes x and seeds from
// the clock. A trailing "--seed" with nothing after it is kept as an ordinary argument.
void ParseStartupArguments(const QStringList& arguments)
{
    // Cleared first so that a second call does not add to the entries of the first.
    StartupArguments.clear();
    bool seeded = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--reveal-all")) {
            RevealAllObjects = 1;
        } else if (a == QLatin1String("--seed") && i + 1 < arguments.size()) {
            bool ok = false;
            const uint seed = arguments[++i].toUInt(&ok);
            if (ok) {
                // With several valid seeds, each one reseeds the generator, so the last one wins.
                SeedPlayRandom(seed);
                seeded = true;
            }
        } else {
            StartupArguments.append(a);
        }
    }
    // Runs only when no valid seed was seen, so a fixed seed is never overwritten by the clock.
    if (!seeded) SeedPlayRandomFromClock();
}

// MainForm is not assigned here, so the TMainForm constructor must set it before the Dock calls
// and the parents below use it. Each window is stored in its global pointer and pushed in creation
// order.
std::vector<QWidget*> CreateProgramWindows()
{
    std::vector<QWidget*> windows;
    windows.push_back(new TMainForm);  // its creation runs the start-up before any other window exists
    DsnPnl_PlaceSyms = Dock(new TDsnPnl_PlaceSyms(MainForm));
    windows.push_back(DsnPnl_PlaceSyms);
    DsnPnl_Elevation = Dock(new TDsnPnl_Elevation(MainForm));
    windows.push_back(DsnPnl_Elevation);
    DsnPnl_Sketch = Dock(new TDsnPnl_Sketch(MainForm));
    windows.push_back(DsnPnl_Sketch);
    DsnPnl_MoveUnits = Dock(new TDsnPnl_MoveUnits(MainForm));
    windows.push_back(DsnPnl_MoveUnits);
    DsnPnl_Symbols = new TDsnPnl_Symbols(MainForm);  // floats on top, not docked
    windows.push_back(DsnPnl_Symbols);
    DsnPnl_Lines = Dock(new TDsnPnl_Lines(MainForm));
    windows.push_back(DsnPnl_Lines);
    DsnPnl_RndTer = Dock(new TDsnPnl_RndTer(MainForm));
    windows.push_back(DsnPnl_RndTer);
    DsnPnl_Text = Dock(new TDsnPnl_Text(MainForm));
    windows.push_back(DsnPnl_Text);
    DsnPnl_XItems = Dock(new TDsnPnl_XItems(MainForm));
    windows.push_back(DsnPnl_XItems);
    DsnPnl_PlaceCards = Dock(new TDsnPnl_PlaceCards(MainForm));
    windows.push_back(DsnPnl_PlaceCards);
    // Windows from here on that are not passed through Dock are plain children of MainForm and are
    // not docked.
    MAPQuickLayer = new TMAPQuickLayer(MainForm);
    windows.push_back(MAPQuickLayer);
    MAPGridNumbering = new TMAPGridNumbering(MainForm);
    windows.push_back(MAPGridNumbering);
    MAPVerifyElevations = new TMAPVerifyElevations(MainForm);
    windows.push_back(MAPVerifyElevations);
    UVOPlotsmith = new TUVOPlotsmith(MainForm);
    windows.push_back(UVOPlotsmith);
    GMEDice = new TGMEDice(MainForm);
    windows.push_back(GMEDice);
    GMEUnits = new TGMEUnits(MainForm);
    windows.push_back(GMEUnits);
    GMECardClasses = new TGMECardClasses(MainForm);
    windows.push_back(GMECardClasses);
    DsnPnl_Combat = Dock(new TDsnPnl_Combat(MainForm));
    windows.push_back(DsnPnl_Combat);
    GMEGetUnitFromTemplate = new TGMEGetUnitFromTemplate(MainForm);
    windows.push_back(GMEGetUnitFromTemplate);
    GMEFlipDefs = new TGMEFlipDefs(MainForm);
    windows.push_back(GMEFlipDefs);
    GMEMoveCards = new TGMEMoveCards(MainForm);
    windows.push_back(GMEMoveCards);
    GMEStackSyms = new TGMEStackSyms(MainForm);
    windows.push_back(GMEStackSyms);
    TCPIPChat = new TTCPIPChat(MainForm);
    windows.push_back(TCPIPChat);
    LOSForm = new TLOSForm(MainForm);
    windows.push_back(LOSForm);
    GMESelectCombatUnits = new TGMESelectCombatUnits(MainForm);
    windows.push_back(GMESelectCombatUnits);
    DsnPnl_PlaceUnits = Dock(new TDsnPnl_PlaceUnits(MainForm));
    windows.push_back(DsnPnl_PlaceUnits);
    GMELocSelUnits = new TGMELocSelUnits(MainForm);
    windows.push_back(GMELocSelUnits);
    GMESelectObjects = new TGMESelectObjects(MainForm);
    windows.push_back(GMESelectObjects);
    GMEReplay = new TGMEReplay(MainForm);
    windows.push_back(GMEReplay);
    SymLoadImages = new TSymLoadImages(MainForm);
    windows.push_back(SymLoadImages);
    SymImportSheet = new TSymImportSheet(MainForm);
    windows.push_back(SymImportSheet);
    MapGetPinToLvl = new TMapGetPinToLvl(MainForm);
    windows.push_back(MapGetPinToLvl);
    MAPAdjustImageLayer = new TMAPAdjustImageLayer(MainForm);
    windows.push_back(MAPAdjustImageLayer);
    GMESetUnitDspOrder = new TGMESetUnitDspOrder(MainForm);
    windows.push_back(GMESetUnitDspOrder);
    return windows;
}

// windows is declared outside the try so that the teardown after it can reach the list. If
// start-up throws before CreateProgramWindows returns, the list stays empty and nothing is
// deleted.
int WinMain(int argc, char** argv)
{
    TQelApplication app(argc, argv);
    std::vector<QWidget*> windows;
    try {
        ParseStartupArguments(QCoreApplication::arguments());
        // The folder is located only when nothing has set it already, so a folder set beforehand
        // is kept.
        if (ProgramFolder.isEmpty()) ProgramFolder = LocateProgramFolder();
        // The style and palette are set before any window is built, so every widget is created
        // under them.
        ApplyVisualStyle(VisualStyleForScheme(ReadUIStylePreference()));
        QCoreApplication::setApplicationName(QStringLiteral("QEL3"));
        windows = CreateProgramWindows();
        MainForm->show();
        // The value exec returns is not used; the exit status comes from ProgramExitStatus.
        app.exec();
    } catch (const std::exception& e) {
        TQelApplication::ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        TQelApplication::ShowException(QStringLiteral("Unknown exception."));
    }
    // The main window owns the others.
    if (!windows.empty()) delete windows.front();
    return ProgramExitStatus;
}
