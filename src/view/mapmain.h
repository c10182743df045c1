// The main window: start-up and shut-down of the program, the edition's menus and captions, the
// off-screen bitmaps of the map view and the one redraw entry of the whole program (RefreshMap).
#pragma once

#include "state/Main_window.h"

#include <vector>

#include <QCursor>
#include <QMainWindow>
#include <QPoint>
#include <QString>

#include <cstdint>

class QAction;
struct TRect;
class QCloseEvent;
class QEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QPaintEvent;
class QPlainTextEdit;
class QResizeEvent;
class QScrollBar;
class QTableWidget;
class QShowEvent;
class QTimer;
class QToolButton;
class QWidget;

class TMainForm;

// The map window: shows MapWinBitmap; its size is the map window size of the view.
class TMapWinView : public QWidget {
    Q_OBJECT
public:
    explicit TMapWinView(TMainForm* form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TMainForm* form_;
};

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Builds the components, then runs FormCreate.
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // A command component (menu item, menu or tool button action) by its name; null when absent.
    QAction* Item(const QString& name) const;
    QToolButton* Button(const QString& name) const;

    // ---- components ----
    QMenu* MM_File = nullptr;
    QMenu* MM_View = nullptr;
    QMenu* MM_Games = nullptr;
    QMenu* MM_Maps = nullptr;
    QAction* MM_SymbolEditor = nullptr;
    QMenu* MM_Tools = nullptr;
    QMenu* MM_Preferences = nullptr;
    QMenu* MN_Help = nullptr;
    QMenu* MM_ReopenFile = nullptr;
    QMenu* mapMainPop = nullptr;
    QMenu* gmeMainPop = nullptr;
    QAction* gmePopToggleDspMde = nullptr;

    QWidget* SCPanel = nullptr;           // tool column
    QWidget* pnlMapEdtSpdBtns = nullptr;
    QWidget* pnlGmeEdtSpdBtns = nullptr;
    QWidget* pnlGmePlySpdBtns = nullptr;
    QWidget* Panel1 = nullptr;            // display panel with the zoom controls
    QLabel* lblZmScale = nullptr;
    QToolButton* ZoomIn = nullptr;
    QToolButton* ZoomOut = nullptr;
    QToolButton* btnDebug = nullptr;
    QWidget* MapPnl = nullptr;            // holds the map window
    TMapWinView* MapWin = nullptr;
    QScrollBar* ScrollHorz = nullptr;
    QScrollBar* ScrollVert = nullptr;
    QWidget* VPanel = nullptr;            // side panel
    QWidget* DockPanel = nullptr;         // inside VPanel: the docked design panel
    QToolButton* VPBtn = nullptr;         // "->", kept hidden
    QWidget* MHIBox = nullptr;            // information column
    QWidget* pnlMapInfo = nullptr;
    QWidget* pnlGmeInfo = nullptr;
    QLabel* Label4 = nullptr;             // "GAME:", then what the location holds
    QLabel* Label7 = nullptr;             // "Turn: 000": the game's current turn
    QLabel* lblGmePlr = nullptr;          // the logged-on player
    QTableWidget* untStatsGrid = nullptr; // the pieces of the location under the pointer
    QLabel* MHI_Hex = nullptr;
    QLabel* MapElv = nullptr;
    QPlainTextEdit* TerMemo = nullptr;
    QWidget* Panel2 = nullptr;
    QToolButton* UnDoIt = nullptr;
    QLabel* StatusBar = nullptr;          // the status text

    QTimer* XTW = nullptr;                // closes the program after an unattended build
    QTimer* ShowPlotsmithTimer = nullptr; // opens the tile composer after start-up
    QTimer* dragDropTimer = nullptr;      // press-or-drag decision

    // ---- private fields of the window ----
    int FormClosing = 0;
    std::uint8_t ButtonHeld = 0;
    int PressHex = -1;
    int PressX = 0;        // window pixel of the last press
    int PressY = 0;
    QPoint LastPopupPoint; // where the last right press opened its pop-up (screen pixels)
    QMenu* LastPopup = nullptr;
    bool PopupMenus = true; // false: the right press prepares its pop-up without showing it (tests)
    int PaintSeen = 0;     // paints handled by FormPaint (tests)

    // ---- handlers ----
    void FormCreate();
    void FormShow();
    void FormPaint();
    void FormResize();
    void FormCloseQuery(bool& CanClose);
    void FormClose();
    void XTWTimer();
    void ShowPlotsmithTimerTimer();
    void Exit1Click();
    void AboutPlotsmithClick();
    void MM_SetPreferencesClick();
    void MapPnlResize();
    // The map window's mouse events (window pixels).
    void MapWinMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void MapWinMouseMove(Qt::KeyboardModifiers shift, int X, int Y);
    void MapWinMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void UnDoItClick();
    void pnlGmeInfoClick();
    void dragDropTimerTimer();
    void MapWinDblClick();
    // The location read-outs (location, elevation, symbols, lines, text, the pieces there) for
    // a location of the map; the second for the location under the pointer, after a change that
    // came without a pointer move (a drop, an Undo).
    void ShowReadOuts(int location);
    void ShowReadOutsUnderPointer();
    void btnDebugClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MapWinLeftPress(int location, int X, int Y);
    void MapWinRightPress(int location, int X, int Y);
    friend class TMapWinView;
    void BuildMenus();
    void BuildPanels();
    bool shown_ = false;
    bool closed_ = false;
};

// ---- operations of the main window ----

// The redraw after a change within the rectangles of the view buffer (a sketch object moved).
void RefreshMapRegions(TMainForm* form, const std::vector<TRect>& rects);
// Sizes MapBuffer, OverlayBuffer and ObjectHitBitmap to the view; false after a failed allocation.
bool AllocMapBuffers(TMainForm* form);
// The caption's text: the edition's title, then the game's or the map's file name.
QString MainCaptionText();
// Menus, buttons and titles of an edition.
void ApplyEdition(TMainForm* form, int edition);
// state 2 (a tile is open) disables the map-only commands, any other value enables them.
void SetMapOnlyCommands(TMainForm* form, int state);
// The menus after a map or game has been opened or created.
void UpdateMenusAfterLoad(TMainForm* form);
// The no-document state: no map, scroll bars, zoom and map save commands disabled.
void SetNoMapState(TMainForm* form);

// The start-up stamp that names the run's replay start point: the zero-padded time "HHMMSS", "-"
// and the process id (09:05:07 in process 4711 -> "090507-4711").
QString StartupStamp();

void RegisterProgramCursors();
