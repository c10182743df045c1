// The symbol design panel on copies of the sample sets: the fixture and the mouse helpers of the
// panel's tests.
#pragma once

#include "QelTest.h"
#include "MainFormFixture.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "symbols/Sample_data.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "symedit/forms/TDsnPnl_Symbols.h"
#include "controls/TSymImageBox.h"
#include "state/View_state.h"
#include "view/Map_commands.h"
#include "view/Menus.h"
#include "view/mapmain.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <memory>
#include <vector>

// The number of symbols a set file holds; -1 when it cannot be read.
inline int StoredSymbolCount(const QString& path, int kind)
{
    int grid = -1, hex = -1, zooms = 0;
    std::vector<symbol_data_struct> symbols;
    symbol_header_struct header;
    std::vector<std::int32_t> order;
    QString text;
    if (!ReadSymbolSetHeader(path, kind, grid, hex, zooms, symbols, header, order, text)) return -1;
    return static_cast<int>(symbols.size());
}

inline void Mouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Equal pixels.
inline bool Same(const TBitmap* a, const TBitmap* b)
{
    return a && b && a->Image().convertToFormat(QImage::Format_RGB32) == b->Image().convertToFormat(QImage::Format_RGB32);
}

class SymbolPanel : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        ASSERT_TRUE(MakeSampleData(ProgramFolder));
        terrainPath_ = SymbolSetsFolder + SampleTerrainSetName;
        unitPath_ = SymbolSetsFolder + SampleUnitSetName;
        mapPath_ = MapsFolder + SampleMapName;
        ResetAll();
    }
    void TearDown() override
    {
        delete panel_;
        panel_ = nullptr;
        MainFormFixture::TearDown();
    }
    // The sample terrain set (and unit set) in memory, no map.
    void LoadSets(bool units = true)
    {
        ASSERT_TRUE(LoadSymbolSet(terrainPath_, 1));
        if (units) {
            int slot = -1;
            ASSERT_TRUE(LoadSymbolSet(unitPath_, 2, 1, &slot));
            CurUnitSet = static_cast<std::int8_t>(slot);
            UnitSetFileName = unitPath_;
        }
    }
    // The main window behind, the editor (a tool window on top) opened in front of it and made
    // active, as a user who works in it has it.
    TDsnPnl_Symbols* OpenInFrontOfTheMainWindow()
    {
        form_ = std::make_unique<TMainForm>();
        form_->setGeometry(0, 0, 800, 600);
        form_->show();
        LoadSets();
        TDsnPnl_Symbols* p = Open();
        p->setGeometry(100, 80, 640, 480);
        p->activateWindow();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return p;
    }
    TDsnPnl_Symbols* Open()
    {
        panel_ = new TDsnPnl_Symbols(nullptr);
        DsnPnl_Symbols = panel_;
        panel_->resize(900, 600);
        panel_->show();   // without a main window nothing else shows it
        MM_SymbolEditorClick(nullptr);
        QApplication::processEvents();
        panel_->FormActivate();
        return panel_;
    }
    // The main window with the sample map, and the editor opened from its menu.
    void OpenMapInEditor()
    {
        Edition = 1;
        form_ = std::make_unique<TMainForm>();
        InstallMenuCommands(form_.get());
        ASSERT_EQ(LoadMap(form_.get(), mapPath_, MapOpening::Command), 1);
        panel_ = new TDsnPnl_Symbols(form_.get());
        DsnPnl_Symbols = panel_;
        form_->Item("MM_SymbolEditor")->trigger();
    }
    int M() const { return SymEditMagnification; }
    // Mouse on the grid at the centre of a cell.
    void Press(int cx, int cy, Qt::MouseButton b = Qt::LeftButton)
    {
        Mouse(panel_->DrwGrd, QEvent::MouseButtonPress, cx * M() + M() / 2, cy * M() + M() / 2, b);
    }
    void MoveTo(int cx, int cy) { Mouse(panel_->DrwGrd, QEvent::MouseMove, cx * M() + M() / 2, cy * M() + M() / 2, Qt::NoButton); }
    void Release(int cx, int cy, Qt::MouseButton b = Qt::LeftButton)
    {
        Mouse(panel_->DrwGrd, QEvent::MouseButtonRelease, cx * M() + M() / 2, cy * M() + M() / 2, b);
    }
    void Drag(int x0, int y0, int x1, int y1, Qt::MouseButton b = Qt::LeftButton)
    {
        Press(x0, y0, b);
        MoveTo(x1, y1);
        Release(x1, y1, b);
    }
    TColor Px(int x, int y) { return panel_->Canvas()->Canvas()->Pixel(x, y); }
    // The pixel of the edited symbol's cell on a sheet.
    TColor SheetPx(int kind, int zoom, int symbol, int x, int y)
    {
        int l, r, t, b;
        GetSymbolRect(kind, zoom, symbol, l, r, t, b);
        return SetOfKind(kind)->Sheets[zoom].Sheet->Canvas()->Pixel(l + x, t + y);
    }

    // The edited symbol's cell on a sheet.
    QImage Cell(int kind, int zoom, int symbol)
    {
        int l, r, t, b;
        GetSymbolRect(kind, zoom, symbol, l, r, t, b);
        return SetOfKind(kind)->Sheets[zoom].Sheet->Image().copy(l, t, r - l + 1, b - t + 1).convertToFormat(QImage::Format_RGB32);
    }

    TDsnPnl_Symbols* panel_ = nullptr;
    QString terrainPath_, unitPath_, mapPath_;
};

