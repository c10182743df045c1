/*
 * Asks for a new password for each named player and returns the typed texts in the same order as
 * the names. The constructor adds one masked line edit per name, in order, to a form layout under
 * an explanation. "OK" accepts and "Cancel" rejects. The opener reads the result with
 * `TypedPasswords` after accepting.
 */
#include "game/forms/TGMELegacyPasswords.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The longest password the player editor takes.
constexpr int kPasswordLength = 64;

}  // namespace

TGMELegacyPasswords::TGMELegacyPasswords(const QStringList& playerNames, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMELegacyPasswords"));
    setWindowTitle(QStringLiteral("Passwords of the imported players"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    lblInf = new QLabel(QStringLiteral("The passwords of these players cannot be carried over from the older edition. "
                                       "Type a new password for each of them; a player left empty gets none."),
                        this);
    lblInf->setObjectName(QStringLiteral("lblInf"));
    lblInf->setWordWrap(true);
    layout->addWidget(lblInf);

    auto* boxes = new QFormLayout;
    for (int i = 0; i < playerNames.size(); ++i) {
        auto* box = new QLineEdit(this);
        // Box object names are numbered from 1: "ebPsw1", "ebPsw2", and so on.
        box->setObjectName(QStringLiteral("ebPsw%1").arg(i + 1));
        box->setEchoMode(QLineEdit::Password);
        // Input beyond 64 characters is cut off by the edit itself.
        box->setMaxLength(kPasswordLength);
        box->setMinimumWidth(200);
        boxes->addRow(playerNames[i] + QLatin1Char(':'), box);
        ebPsw.push_back(box);
    }
    layout->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Pressing Enter in any box triggers "OK".
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(btnOK, &QPushButton::clicked, this, &TGMELegacyPasswords::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TGMELegacyPasswords::btnCancelClick);
}

QStringList TGMELegacyPasswords::TypedPasswords() const
{
    QStringList typed;
    // Always returns exactly one entry per name; an untouched box contributes an empty string.
    for (const QLineEdit* box : ebPsw) typed.append(box->text());
    return typed;
}

void TGMELegacyPasswords::btnOKClick() { accept(); }

void TGMELegacyPasswords::btnCancelClick() { reject(); }
