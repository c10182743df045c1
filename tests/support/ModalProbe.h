// Runs a command with the real modal loops (the dialog script off) and looks at the first modal
// window it opens: which window it is, whom it belongs to and where it lies. The window is closed
// as by Escape at once, so that the command goes on; a modal window open before the command is
// left alone.
#pragma once

#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace QelTest {

struct SeenModal {
    QString className;           // empty: no modal window opened
    QString title;
    QString text;                // what a message box said (its label), when it has one
    QPointer<QWidget> owner;     // the window it belongs to (its parent's window)
    QRect frame;                 // its place on the screen when it showed
    bool staysOnTop = false;
};

inline SeenModal SeeFirstModal(const std::function<void()>& command)
{
    SeenModal seen;
    const bool scripted = Dialogs::Scripted();
    Dialogs::SetScripted(false);
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == before.data()) return;
        if (!w->isVisible() && clock.elapsed() < 5000) return;
        if (seen.className.isEmpty()) {
            seen.className = QString::fromLatin1(w->metaObject()->className());
            seen.title = w->windowTitle();
            seen.owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
            seen.frame = w->geometry();
            seen.staysOnTop = (w->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
            if (const auto* label = w->findChild<QWidget*>(QStringLiteral("Label1")))
                seen.text = label->property("text").toString();
        }
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
    });
    poll.start();
    command();
    poll.stop();
    Dialogs::SetScripted(scripted);
    return seen;
}

// Runs a command with the real modal loops and looks at every modal window it opens, in turn:
// each is answered by pressing its button of the given number (a message box's "Button1" ...),
// or closed as by Escape once the numbers run out.
inline std::vector<SeenModal> SeeModals(const std::function<void()>& command, std::vector<int> buttons)
{
    std::vector<SeenModal> seen;
    const bool scripted = Dialogs::Scripted();
    Dialogs::SetScripted(false);
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    QPointer<QWidget> answered;
    QElapsedTimer clock;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == before.data() || w == answered.data()) return;
        if (!clock.isValid()) clock.start();
        if (!w->isVisible() && clock.elapsed() < 5000) return;
        clock.invalidate();
        SeenModal s;
        s.className = QString::fromLatin1(w->metaObject()->className());
        s.title = w->windowTitle();
        s.owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        s.frame = w->geometry();
        s.staysOnTop = (w->windowFlags() & Qt::WindowStaysOnTopHint) != 0;
        if (const auto* label = w->findChild<QWidget*>(QStringLiteral("Label1"))) s.text = label->property("text").toString();
        seen.push_back(s);
        answered = w;
        const std::size_t n = seen.size() - 1;
        QAbstractButton* button = n < buttons.size()
                                      ? w->findChild<QAbstractButton*>(QStringLiteral("Button%1").arg(buttons[n]))
                                      : nullptr;
        if (button) button->click();
        else if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
    });
    poll.start();
    command();
    poll.stop();
    Dialogs::SetScripted(scripted);
    return seen;
}

// True when the window's middle lies within the owner's window.
inline bool LiesOver(const QRect& frame, const QWidget* owner)
{
    return owner && owner->window()->geometry().contains(frame.center());
}

}  // namespace QelTest
