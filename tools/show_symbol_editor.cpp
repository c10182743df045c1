// Shows the symbol editor's set windows, for a look or a screenshot:
//   show_symbol_editor <program folder> <style> editor|aftermap|asktwice|closemap|rotations|newset|symsize|resize
// The style is "Aqua Light Slate" or "Charcoal Dark Slate". The window stays up for 20 seconds.
// "editor" goes through a designer's steps without a map: a terrain set of two levels (40 and 55)
// is created, a symbol added and drawn on, the set saved as "Drawn Terrain.tst" and opened again;
// the editor then shows the list and its caption. "aftermap" opens the sample map, the editor
// from the main window's menu, and closes the map (not saved): the editor then offers its set
// commands again and shows no set. "asktwice" draws on a symbol and runs Remove Symbols: "Save
// work to active symbol?" is answered Yes and the warning that follows stays up over the
// editor. "closemap" opens the sample map and the editor from the main window's menu, draws on
// the open symbol and chooses File > Close in the main window: "Save work to active symbol?"
// stays up with Yes, No and Cancel. "rotations" shows the rotation symbols' window over the sample terrain set with the
// last symbol's mirror cell clicked. The other three show their window over the sample sets.
#include "Demo_shots.h"

#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "symedit/Symbol_edit_tools.h"
#include "core/Symbol_editor_state.h"
#include "symedit/forms/TCreateNewSet.h"
#include "symedit/forms/TDsnPnl_Symbols.h"
#include "symedit/forms/TReSizeSyms.h"
#include "symedit/forms/TUnitSymSize.h"
#include "symedit/forms/TUpDownBox.h"
#include "core/Map_file.h"
#include "core/Preferences.h"
#include "mapstruct/forms/TSetUvoSymRotations.h"
#include "symbols/Sample_data.h"
#include "view/Map_commands.h"
#include "view/mapmain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableWidget>
#include <QPushButton>

#include <cstdio>

// The symbol editor on screen with an ellipse drawn and not yet stored into its symbol.
static TDsnPnl_Symbols* ShowEditorWithUnsavedDrawing()
{
    TDsnPnl_Symbols* p = DsnPnl_Symbols;
    p->resize(900, 600);
    p->move(60, 40);
    p->show();
    p->activateWindow();
    p->SetDrawMode(SymToolEllipse);
    p->PushEditUndo();
    SymEditChanged = 8;
    p->SetCanvasColours(1);
    p->DrawToolShape(12, 12, 44, 44);
    return p;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    demo::StartWindowTool(argc, argv, "show_symbol_editor <program folder> <style> editor|aftermap|asktwice|closemap|rotations|newset|symsize|resize", true);
    const QString which = QString::fromLocal8Bit(argv[3]);
    const QString sets = ProgramFolder + QStringLiteral("Symbol Sets/");
    SymbolSetsFolder = sets;

    QWidget* shown = nullptr;
    if (which == QLatin1String("editor")) {
        MM_SymbolEditorClick(MainForm);
        TDsnPnl_Symbols* p = DsnPnl_Symbols;
        p->resize(900, 600);
        p->move(20, 20);
        p->show();
        {
            TCreateNewSet create;
            create.btnAdd->click();   // 100 and 115
            create.LevelBox->setCurrentRow(0);
            create.LevelBoxClick();
            create.UpDown1->SetPosition(40);
            create.LevelBox->setCurrentRow(1);
            create.LevelBoxClick();
            create.UpDown1->SetPosition(55);
            create.OKBtn->click();
        }
        Dialogs::QueueModal(1);
        p->CreateTerrainSet1Click();
        p->NewSymClick();
        SymEditPrimaryColor = 0x2050C0;
        p->ShowDrawColors();
        p->SetDrawMode(SymToolEllipse);
        p->PushEditUndo();
        SymEditChanged = 8;
        p->SetCanvasColours(1);
        p->DrawToolShape(12, 12, 44, 44);
        p->SaveImg->click();
        Dialogs::QueueSave(sets + QStringLiteral("Drawn Terrain.tst"));
        p->SE_SaveSetAsClick();
        Dialogs::QueueOpen(sets + QStringLiteral("Drawn Terrain.tst"));
        p->TerrainSet1Click();
        p->SelectListRow(1);
        p->SymGridClick(1);
        shown = p;
    } else if (which == QLatin1String("aftermap")) {
        InitProgramFolders();
        MainForm->resize(1000, 700);
        MainForm->show();
        LoadMap(MainForm, MapsFolder + QString::fromLatin1(SampleMapName), MapOpening::Command);
        MainForm->Item(QStringLiteral("MM_SymbolEditor"))->trigger();
        Dialogs::QueueButton(2);   // the map: not saved
        MainForm->Item(QStringLiteral("MM_CloseMap"))->trigger();
        DsnPnl_Symbols->resize(900, 600);
        // The File menu open, to show its items.
        QTimer::singleShot(1500, [] {
            if (auto* file = DsnPnl_Symbols->findChild<QMenu*>(QStringLiteral("SE_File")))
                file->popup(DsnPnl_Symbols->mapToGlobal(QPoint(10, 30)));
        });
        shown = DsnPnl_Symbols;
    } else if (which == QLatin1String("asktwice")) {
        LoadSymbolSet(sets + QStringLiteral("Sample Terrain.tst"), 1);
        TerrainSetFileName = sets + QStringLiteral("Sample Terrain.tst");
        MainForm->resize(1000, 700);
        MainForm->show();
        MM_SymbolEditorClick(MainForm);
        TDsnPnl_Symbols* p = ShowEditorWithUnsavedDrawing();
        Prefs.PrefMessageFlags = {1};
        Dialogs::SetScripted(false);
        // The first question is answered Yes; the second stays up.
        QTimer::singleShot(1500, [] {
            if (QWidget* first = QApplication::activeModalWidget())
                if (auto* yes = first->findChild<QPushButton*>(QStringLiteral("Button1"))) yes->click();
        });
        QTimer::singleShot(500, [p] {
            p->Item(QStringLiteral("SE_XSyms"))->setEnabled(true);
            p->Item(QStringLiteral("SE_XSyms"))->trigger();
        });
        QTimer::singleShot(20000, qApp, &QApplication::quit);
        return QApplication::exec();
    } else if (which == QLatin1String("closemap")) {
        InitProgramFolders();
        MainForm->resize(1000, 700);
        MainForm->show();
        LoadMap(MainForm, MapsFolder + QString::fromLatin1(SampleMapName), MapOpening::Command);
        MainForm->Item(QStringLiteral("MM_SymbolEditor"))->trigger();
        ShowEditorWithUnsavedDrawing();
        Dialogs::SetScripted(false);
        QTimer::singleShot(500, [] { MainForm->Item(QStringLiteral("MM_CloseMap"))->trigger(); });
        QTimer::singleShot(20000, qApp, &QApplication::quit);
        return QApplication::exec();
    } else if (which == QLatin1String("rotations")) {
        LoadSymbolSet(sets + QStringLiteral("Sample Terrain.tst"), 1);
        TerrainSetFileName = sets + QStringLiteral("Sample Terrain.tst");
        auto* w = new TSetUvoSymRotations(MainForm);
        w->resize(900, 600);
        w->show();
        QApplication::processEvents();
        const int row = w->DrawGrid->rowCount() - 1;
        w->DrawGrid->scrollToBottom();
        QApplication::processEvents();
        const QRect cell = w->DrawGrid->visualRect(w->DrawGrid->model()->index(row, 3));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(cell.center()), w->DrawGrid->viewport()->mapToGlobal(QPointF(cell.center())),
                          Qt::LeftButton, type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w->DrawGrid->viewport(), &e);
        }
        shown = w;
    } else if (which == QLatin1String("newset")) {
        auto* w = new TCreateNewSet(MainForm);
        w->btnAdd->click();
        shown = w;
    } else if (which == QLatin1String("symsize")) {
        LoadSymbolSet(sets + QStringLiteral("Sample Terrain.tst"), 1);
        auto* w = new TUnitSymSize(MainForm);
        w->Mode = 1;
        w->FormActivate();
        shown = w;
    } else if (which == QLatin1String("resize")) {
        LoadSymbolSet(sets + QStringLiteral("Sample Terrain.tst"), 1);
        SymbolEditKind = 1;
        auto* w = new TReSizeSyms(MainForm);
        w->FormActivate();
        w->LevelBox->setCurrentRow(2);
        shown = w;
    } else {
        std::fprintf(stderr, "no window named %s\n", argv[3]);
        return 2;
    }
    return demo::ShowForAWhile(shown);
}
