/*
 * Shows MemoLines, the text lines collected by the map checks, read-only and unwrapped in a
 * resizable window with a single Ok button. The text is rebuilt from MemoLines at construction and
 * again at each show, so lines added in between still appear. ShowMapInformation creates the
 * window, runs it modally and deletes it.
 */
#include "view/forms/TQEL_MemoForm.h"

#include "symbols/Map_checks.h"
#include "platform/Dialogs.h"
#include "platform/Form_place.h"
#include "state/Window_notify.h"

#include <QPlainTextEdit>
#include <QPushButton>

TQEL_MemoForm::TQEL_MemoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("QEL_MemoForm"));
    setWindowTitle(QStringLiteral("Map Information"));
    // No title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(327, 377);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(8, 24, 313, 313);

    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(248, 344, 75, 25);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });

    FormActivate();
}

void TQEL_MemoForm::FormActivate()
{
    Memo1->clear();
    QString text;
    // Lines are joined with '\n' and no newline follows the last one; an empty MemoLines leaves
    // the memo empty.
    for (std::size_t i = 0; i < MemoLines.size(); ++i) {
        if (i > 0) text += QLatin1Char('\n');
        text += MemoLines[i];
    }
    Memo1->setPlainText(text);
}

void TQEL_MemoForm::OkBtnClick()
{
    done(1);
}

void TQEL_MemoForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
    // Centred on the screen.
    CentreFormOver(this, nullptr);
}

void TQEL_MemoForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The memo follows the window's size; the button keeps to the lower right.
    Memo1->setGeometry(8, 24, std::max(10, width() - 14), std::max(10, height() - 64));
    OkBtn->move(width() - 79, height() - 33);
}

void ShowMapInformation()
{
    // The form is created without a parent and deleted right after the modal run, so each call
    // builds fresh widgets.
    auto* form = new TQEL_MemoForm();
    Dialogs::ShowModal(form);
    delete form;
}
