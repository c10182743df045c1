// Whether a window shows every caption whole: the texts of its labels, check boxes, radio
// buttons, push buttons and group boxes fit the widths they were given, at the font the window
// uses. The window is shown (offscreen) so that its layouts have placed everything.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace QelTest {

// The captions that do not fit, as "objectName 'text' width < needed"; empty when all fit.
inline QStringList ClippedCaptions(QWidget* window)
{
    window->show();
    QApplication::processEvents();
    QStringList out;
    const auto report = [&out](const QWidget* w, const QString& text, int needed) {
        if (w->width() < needed)
            out << QStringLiteral("%1 '%2' %3 < %4").arg(w->objectName(), text).arg(w->width()).arg(needed);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->text().isEmpty() && !label->wordWrap()) report(label, label->text(), label->sizeHint().width());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty()) report(b, b->text(), b->sizeHint().width());
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (!push->text().isEmpty())
                report(push, push->text(), push->fontMetrics().horizontalAdvance(push->text().remove(QLatin1Char('&'))) + 8);
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (!group->title().isEmpty())
                report(group, group->title(), group->fontMetrics().horizontalAdvance(group->title()) + 8);
        }
    }
    return out;
}

}  // namespace QelTest
