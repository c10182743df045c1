// A picture box that tells its left and right presses apart (picture choosers and colour
// swatches: a left press chooses, a right press clears).
#pragma once

#include <QLabel>

class TClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit TClickLabel(QWidget* parent = nullptr, const QString& name = QString());

signals:
    void LeftPressed();
    void RightPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
