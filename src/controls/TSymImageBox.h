// A picture control of the symbol editor's windows: it shows its own 24-bit bitmap at 1:1 (the
// canvas, the magnified grid, the colour swatches) and reports presses, moves and releases of the
// mouse in its own pixel coordinates.
#pragma once

#include "platform/Graphics.h"

#include <QWidget>

class TSymImageBox : public QWidget {
    Q_OBJECT

public:
    explicit TSymImageBox(QWidget* parent = nullptr);

    // The picture; after drawing on it, call update() to show the change.
    TBitmap* Picture() { return &picture_; }
    const TBitmap* Picture() const { return &picture_; }
    // Fills the whole picture with one colour and shows it.
    void Fill(TColor colour);
    // The colour of pixel (0, 0) (black when empty).
    TColor FirstPixel() const;

signals:
    void Pressed(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Moved(Qt::KeyboardModifiers shift, int x, int y);
    void Released(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TBitmap picture_;
};
