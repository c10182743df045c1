/*
 * Lets the user edit the map's one-line description. The first time the dialog is shown, the edit
 * box is filled from MapDescription. Every user edit is filtered down to characters the map file
 * can store. Ok writes the filtered text back and closes with 1, raising MapModified only when the
 * text differs; Cancel closes with 2 and leaves MapDescription as it was.
 */
#include "view/forms/TMAPAddDescription.h"

#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "state/View_state.h"
#include "platform/Form_place.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

// Keeps the characters with codes 1 to 255, in order, and passes the result through FitFileString.
// For example, "café€" becomes "café", because the euro sign's code is above 255.
QString StorableDescription(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 1 && c.unicode() <= 255) out.append(c);
    return FitFileString(out);
}

TMAPAddDescription::TMAPAddDescription(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPAddDescription"));
    setWindowTitle(QStringLiteral("Map Description"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(420, 96);
    Label1 = new QLabel(QStringLiteral("Add Map Description:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 8, 300, 18);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 28, 404, 24);
    Edit1->setMaxLength(kFileStringLimit);   // one byte a character: what the map file keeps
    Button2 = new QPushButton(QStringLiteral("Ok"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    Button2->setGeometry(248, 62, 80, 26);
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(332, 62, 80, 26);
    // Only characters the map file can store are taken (typed or pasted).
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString ok = StorableDescription(t);
        if (ok == t) return;
        // The cursor moves back by the number of characters dropped. For example, a disallowed
        // character typed at position 5 leaves the cursor at 6 with t one longer than ok, so at is
        // 5. std::max keeps the position from going below 0.
        const int at = Edit1->cursorPosition() - (t.size() - ok.size());
        const QSignalBlocker block(Edit1);
        Edit1->setText(ok);
        Edit1->setCursorPosition(std::max(0, at));
    });
    connect(Button2, &QPushButton::clicked, this, &TMAPAddDescription::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TMAPAddDescription::Button1Click);
}

void TMAPAddDescription::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget()) CentreFormOver(this, parentWidget());
    // activated_ lets FormActivate run only on the first show, so a later show keeps what the box
    // holds instead of reloading MapDescription.
    if (!activated_) FormActivate();
}

void TMAPAddDescription::FormActivate()
{
    activated_ = true;
    Edit1->setText(MapDescription);
}

void TMAPAddDescription::Button2Click()
{
    const QString text = StorableDescription(Edit1->text());
    // The comparison uses the filtered text, so confirming an unchanged description leaves
    // MapModified as it was.
    if (text != MapDescription) MapModified = 1;
    MapDescription = text;
    done(1);
}

void TMAPAddDescription::Button1Click() { done(2); }
