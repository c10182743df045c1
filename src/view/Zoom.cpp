/*
 * Turns zoom button presses and scroll bar changes into a new view origin (ViewTopLeftHex) and
 * zoom slot, then rebuilds through RefreshZoomedView: buffers, scroll bars, redraw, controls. Zoom
 * steps go through SetZoom, which keeps the centre stored in ZoomAnchor, so zooming in and back
 * out returns to the same place unless a location is selected. Scroll bar handlers scroll by the
 * difference between the bar value and ScrollCol or ScrollRow. The code sets bars with their
 * signals blocked, so it never re-enters those handlers. ConnectZoomControls binds each control
 * once, marked by a dynamic property.
 */
#include "view/Zoom.h"

#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "symbols/Scaled_zoom.h"
#include "symbols/Symbol_sets.h"
#include "render/Renderer.h"
#include "view/Map_blit.h"
#include "state/View_state.h"
#include "view/mapmain.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The middle of the view that the last zoom kept, and the origin it gave.
struct zoom_anchor {
    // A value of -1 makes the first SetZoom measure the middle afresh; SetZoom itself never stores
    // a negative origin.
    int topLeft = -1;
    // The map width the anchor was measured with; a different width forces a new measure.
    int cols = 0;
    int col = 0, row = 0;
};
zoom_anchor ZoomAnchor;

// Gives 0 for a level outside the step table; callers treat 0 as no step and skip their divisions.
int StepAt(const std::vector<std::int32_t>& steps)
{
    return ZoomLevel >= 0 && ZoomLevel < static_cast<int>(steps.size()) ? steps[ZoomLevel] : 0;
}

QToolButton* Control(TMainForm* form, const char* name)
{
    return form ? form->Button(QLatin1String(name)) : nullptr;
}

void Enable(QToolButton* b, bool on)
{
    if (b) b->setEnabled(on);
}

// Sets a scroll bar without letting the change call its handler back.
void SetBar(QScrollBar* bar, bool enabled, int maximum, int position)
{
    if (!bar) return;
    // The blocker lasts to the end of the function; without it setValue would fire valueChanged
    // and scroll the map a second time.
    const QSignalBlocker block(bar);
    // A disabled bar keeps its old range and value.
    if (enabled) {
        bar->setRange(0, maximum);
        bar->setValue(position);
    }
    bar->setEnabled(enabled);
}

void SetBarPosition(QScrollBar* bar, int position)
{
    if (!bar) return;
    const QSignalBlocker block(bar);
    bar->setValue(position);
}

// Binds a component's signal once (the component remembers that it is bound).
template <class Sender, class Signal, class Slot>
void BindOnce(Sender* sender, Signal signal, Slot slot)
{
    // The mark lives on the sender, so calling ConnectZoomControls again adds no second
    // connection; a null control is skipped.
    if (!sender || sender->property("qel3ZoomBound").toBool()) return;
    sender->setProperty("qel3ZoomBound", true);
    // The sender is also the context object, so the connection ends with the control.
    QObject::connect(sender, signal, sender, slot);
}

}  // namespace

// ---- handlers -------------------------------------------------------------------------------------

void ZoomInClick(TMainForm* form)
{
    // A second press while zoom by click is already waiting keeps the mode saved by the first.
    if (DesignMode != ToolZoomByClick) PrevDesignMode = DesignMode;
    // The zoom cursor shows that a click is awaited; ZoomByClickPress puts the hand cursor back.
    if (form && form->MapWin) form->MapWin->setCursor(ProgramCursor(ZoomCursor));
    DesignMode = ToolZoomByClick;
}

void ZoomOutClick(TMainForm* form) { ZoomStepOut(form); }

void QZmPClick(TMainForm* form) { ZoomStepIn(form); }

void QZmMClick(TMainForm* form) { ZoomStepOut(form); }

void ScrollHorzChange(TMainForm* form)
{
    if (!form || !form->ScrollHorz) return;
    // ScrollCol is read only after SplitViewOrigin, the call ScrollMap also makes before setting
    // the bar from ScrollCol.
    SplitViewOrigin();
    // Example: bar at 6, ScrollCol 2, gives d = 4 and scrolls right by 4; d = 0 does nothing.
    const int d = form->ScrollHorz->value() - ScrollCol;
    if (d >= 1) ScrollMap(form, QStringLiteral("right"), d);
    else if (d < 0) ScrollMap(form, QStringLiteral("left"), -d);
}

void ScrollVertChange(TMainForm* form)
{
    if (!form || !form->ScrollVert) return;
    SplitViewOrigin();
    const int d = form->ScrollVert->value() - ScrollRow;
    if (d >= 1) ScrollMap(form, QStringLiteral("down"), d);
    else if (d < 0) ScrollMap(form, QStringLiteral("up"), -d);
}

void ConnectZoomControls(TMainForm* form)
{
    if (!form) return;
    const std::pair<const char*, void (*)(TMainForm*)> buttons[] = {
        {"ZoomIn", ZoomInClick}, {"ZoomOut", ZoomOutClick}, {"QZmP", QZmPClick}, {"QZmM", QZmMClick}};
    for (const auto& [name, handler] : buttons) {
        // The handler is copied to a local because a structured binding cannot be captured by a
        // lambda before C++20.
        auto h = handler;
        BindOnce(Control(form, name), &QAbstractButton::clicked, [form, h] { h(form); });
    }
    BindOnce(form->ScrollHorz, &QAbstractSlider::valueChanged, [form] { ScrollHorzChange(form); });
    BindOnce(form->ScrollVert, &QAbstractSlider::valueChanged, [form] { ScrollVertChange(form); });
}

void ResetZoomGlobals() { ZoomAnchor = zoom_anchor{}; }

void ZoomByClickPress(TMainForm* form, int location)
{
    // The location is selected first, so SetZoom centres the new view on it.
    MapData.SelectedHex = location;
    ZoomStepIn(form);
    if (form && form->MapWin) form->MapWin->setCursor(ProgramCursor(HandCursor));
    DesignMode = PrevDesignMode;
}

// ---- zoom -------------------------------------------------------------------------------------------

void ZoomStepIn(TMainForm* form)
{
    // At 200 % the new value 210 is rejected by SetZoom, so the step does nothing; in level mode a
    // level past the last is rejected the same way.
    if (ZoomByLevel == 0) SetZoom(form, ZoomPercent + 10, -1, 1);
    else SetZoom(form, -1, BaseZoomLevel + 1, 1);
}

void ZoomStepOut(TMainForm* form)
{
    if (ZoomByLevel == 0) SetZoom(form, ZoomPercent - 10, -1, 0);
    else SetZoom(form, -1, BaseZoomLevel - 1, 0);
}

void SetZoom(TMainForm* form, int percent, int level, int zoomingIn)
{
    // Without a loaded map, or with an empty one, the zoom stays as it is.
    if (!MapData.MapLoaded || MapData.MapCols <= 0 || MapData.MapRows <= 0) return;
    if (ZoomByLevel == 0 && (percent < 10 || percent > 200)) return;
    // A level the set does not define would fall back to a 100 % copy of the last level.
    if (ZoomByLevel != 0 && (level < 0 || level >= GetZoomLevelCount(TerrainSetKind))) return;
    // The location in the middle of the view as it is now, measured at the steps it is drawn with
    // now. While the view stays where the last zoom put it, that zoom's middle is kept: a row of
    // zooms in and back out ends where it began.
    const int cols = MapData.MapCols;
    // The anchor is measured again only if the origin or map width changed since the last zoom,
    // e.g. after scrolling.
    if (ZoomAnchor.topLeft != ViewTopLeftHex || ZoomAnchor.cols != cols) {
        const int oldX = StepAt(HexStepX), oldY = StepAt(HexStepY);
        // Example: origin 205 on a 100-column map gives column 5, row 2; a 640-pixel window with
        // step 32 shows 20 columns, so the middle column is 5 + 10 = 15.
        ZoomAnchor.col = ViewTopLeftHex % cols + (oldX > 0 ? MapWinWidth / oldX : 0) / 2;
        ZoomAnchor.row = ViewTopLeftHex / cols + (oldY > 0 ? MapWinHeight / oldY : 0) / 2;
    }
    const int centreCol = ZoomAnchor.col, centreRow = ZoomAnchor.row;
    // The step tables read below come from the slot built here, so the visible counts are at the
    // new zoom.
    if (ZoomByLevel == 0) AddScaledZoomLevel(percent, -1, TextSizing::Pending);
    else AddScaledZoomLevel(100, level, TextSizing::Pending);

    const int sX = StepAt(HexStepX);
    const int sY = StepAt(HexStepY);
    // If either step is 0 the origin is left unchanged.
    if (sX > 0 && sY > 0) {
        const int vc = MapWinWidth / sX;
        const int vr = MapWinHeight / sY;
        int c = centreCol;
        int r = centreRow;
        // A selected location on the map overrides the anchor as the centre.
        if (MapData.SelectedHex >= 0 && MapData.SelectedHex < MapData.MapHexCount) {
            c = MapData.SelectedHex % cols;
            r = MapData.SelectedHex / cols;
        }
        // Example: centre column 15 with 40 visible columns gives -5, which is clamped to 0 below.
        int col = c - vc / 2;
        int row = r - vr / 2;
        // Only when zooming out, and not at the top-left corner, is the view pulled back so it
        // does not run past the right or bottom edge; zooming in may leave space past the edge.
        if (zoomingIn == 0 && (col != 0 || row != 0)) {
            if (col + vc > cols) col = cols - vc;
            if (row + vr > MapData.MapRows) row = MapData.MapRows - vr;
        }
        if (col < 0) col = 0;
        if (row < 0) row = 0;
        // Clearing bit 0 puts the origin on an even column and row: column 7, row 3 becomes 6 + 2
        // * cols.
        ViewTopLeftHex = (col & ~1) + (row & ~1) * cols;
    }
    // Recording the result lets the next zoom, with no scroll in between, reuse the same centre.
    ZoomAnchor.topLeft = ViewTopLeftHex;
    ZoomAnchor.cols = cols;
    RefreshZoomedView(form);
}

QString ZoomScaleText()
{
    // The level is shown counting from 1.
    if (ZoomByLevel != 0) return QString::number(BaseZoomLevel + 1);
    return QString::number(ZoomPercent) + QLatin1Char('%');
}

void UpdateZoomControls(TMainForm* form)
{
    if (!form) return;
    QToolButton* in[] = {form->ZoomIn, Control(form, "QZmP")};
    QToolButton* out[] = {form->ZoomOut, Control(form, "QZmM")};
    // While ZoomLocked is nonzero, all four buttons are disabled.
    bool inOn = ZoomLocked == 0;
    bool outOn = ZoomLocked == 0;
    if (ZoomLocked == 0) {
        if (ZoomByLevel != 0) {
            // Level mode disables "in" at the last defined level and "out" at level 0; percent
            // mode disables them at 200 % and at 10 %.
            if (BaseZoomLevel >= GetZoomLevelCount(TerrainSetKind) - 1) inOn = false;
            if (BaseZoomLevel < 1) outOn = false;
        } else {
            if (ZoomPercent >= 200) inOn = false;
            if (ZoomPercent < 11) outOn = false;
        }
    }
    for (QToolButton* b : in) Enable(b, inOn);
    for (QToolButton* b : out) Enable(b, outOn);
    if (form->lblZmScale) form->lblZmScale->setText(ZoomScaleText());
}

// ---- a view kept with the document -----------------------------------------------------------------

int OfferedZoomPercent(int percent)
{
    // Example: 150 stays 150; 155, 0 and 210 become 100.
    return percent >= 10 && percent <= 200 && percent % 10 == 0 ? percent : 100;
}

int StoredViewOrigin(int col, int row)
{
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (cols <= 0 || rows <= 0) return 0;
    // The value is clamped into the map, then made even: column 99 on a 100-column map becomes 98,
    // and -3 becomes 0.
    col = std::clamp(col, 0, cols - 1) & ~1;
    row = std::clamp(row, 0, rows - 1) & ~1;
    return row * cols + col;
}

void ShowStoredView(TMainForm* form, int col, int row, int percent)
{
    if (!MapData.MapLoaded || MapData.MapCols <= 0 || MapData.MapRows <= 0) return;
    // The zoom is set as it was, not through SetZoom: that one keeps the middle of the view as it
    // is now, and the origin would then depend on the window and the zoom shown before.
    const int zoom = OfferedZoomPercent(percent);
    // The scaled slot is taken to be the one at index ZoomCount of the first terrain set.
    const bool scaledShown = !TerrainSymbolSets.empty() && ZoomLevel == TerrainSymbolSets[0].ZoomCount;
    // The slot is rebuilt only when the mode, the percentage or the slot shown differ.
    if (ZoomByLevel != 0 || ZoomPercent != zoom || !scaledShown) AddScaledZoomLevel(zoom, -1);
    ViewTopLeftHex = StoredViewOrigin(col, row);
    // Clearing the anchor makes the next SetZoom measure its centre from this stored origin.
    ZoomAnchor = zoom_anchor{};
    RefreshZoomedView(form);
}

// ---- scrolling ----------------------------------------------------------------------------------------

void ScrollMap(TMainForm* form, const QString& direction, int n)
{
    bool moved = false;
    bool horizontal = false;
    if (direction == QLatin1String("down")) {
        moved = ScrollViewDown(n);
    } else if (direction == QLatin1String("up")) {
        moved = ScrollViewUp(n);
    } else if (direction == QLatin1String("right")) {
        moved = ScrollViewRight(n);
        horizontal = true;
    } else if (direction == QLatin1String("left")) {
        moved = ScrollViewLeft(n);
        horizontal = true;
    } else {
        // An unknown direction changes nothing.
        return;
    }
    // When the view did not move, the bars and the window are left untouched.
    if (!moved) return;
    SplitViewOrigin();
    // Only the bar of the axis that moved is set, with its signals blocked.
    if (form) SetBarPosition(horizontal ? form->ScrollHorz : form->ScrollVert, horizontal ? ScrollCol : ScrollRow);
    // The existing map buffer is copied to the window; RefreshMap is not called here.
    BlitMapBuffer(form ? form->MapWin : nullptr);
}

void UpdateScrollBars(TMainForm* form)
{
    SplitViewOrigin();
    if (!form) return;
    const int cols = MapData.MapCols, rows = MapData.MapRows;
    if (VisibleCols < cols) {
        // Example: 100 columns with 40 visible gives a maximum of 61.
        const int maximum = cols - VisibleCols + 1;
        SetBar(form->ScrollHorz, true, maximum < 0 ? 0 : maximum, ScrollCol);
    } else {
        SetBar(form->ScrollHorz, false, 0, 0);
    }
    if (VisibleRows >= rows) {
        SetBar(form->ScrollVert, false, 0, 0);
    } else {
        const int maximum = rows - VisibleRows + 1;
        SetBar(form->ScrollVert, true, maximum < 0 ? 0 : maximum, ScrollRow);
    }
}

void RefreshZoomedView(TMainForm* form)
{
    // The buffers are sized for the new zoom before the scroll bars and the redraw use them.
    AllocMapBuffers(form);
    UpdateScrollBars(form);
    // Without a window only the map itself is redrawn.
    if (form) RefreshMap(form);
    else RedrawMap();
    UpdateZoomControls(form);
}
