/*
 * Builds the "Move Cards" options window and reads its answers. Two groups of radio buttons choose
 * where moved cards go and which face they show. AskMoveCardsOptions creates a fresh window for
 * each question, sets its caption and button text, runs it modally and turns the checked buttons
 * into numbers. The buttons end the dialog with 1 for the move and 2 for cancel, and only 1 counts
 * as an answer.
 */
#include "play/forms/TGMEMoveCards.h"

#include "platform/Dialogs.h"
#include "platform/Form_place.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

TGMEMoveCards* GMEMoveCards = nullptr;

namespace {

// Creates a radio button in the group box and appends it to that group's layout; radio buttons
// sharing a parent exclude each other, so each box keeps one choice.
QRadioButton* Choice(QWidget* box, QVBoxLayout* layout, const char* name, const char* caption)
{
    auto* b = new QRadioButton(QString::fromLatin1(caption), box);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}

}  // namespace

TGMEMoveCards::TGMEMoveCards(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEMoveCards"));
    setWindowTitle(QStringLiteral("Move Cards"));
    auto* turn = new QGroupBox(QStringLiteral("Turn Cards:"), this);
    auto* tv = new QVBoxLayout(turn);
    rbFaceDown = Choice(turn, tv, "rbFaceDown", "Face Down");
    rbFaceUp = Choice(turn, tv, "rbFaceUp", "Face Up");
    rbLeave = Choice(turn, tv, "rbLeave", "Leave as is");
    // With "Leave as is" and "To the bottom" preset, an untouched window answers face -1 and
    // position 0.
    rbLeave->setChecked(true);
    auto* move = new QGroupBox(QStringLiteral("Move Cards:"), this);
    auto* mv = new QVBoxLayout(move);
    rbBottom = Choice(move, mv, "rbBottom", "To the bottom");
    rbTop = Choice(move, mv, "rbTop", "To the top");
    rbRandom = Choice(move, mv, "rbRandom", "Randomly");
    rbBottom->setChecked(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnMove = new QPushButton(QStringLiteral("Move Cards"), this);
    btnMove->setObjectName(QStringLiteral("btnMove"));
    btnMove->setDefault(true);

    auto* groups = new QHBoxLayout;
    groups->addWidget(turn);
    groups->addWidget(move);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnMove);
    auto* all = new QVBoxLayout(this);
    all->addLayout(groups);
    all->addLayout(buttons);

    connect(btnMove, &QPushButton::clicked, this, &TGMEMoveCards::btnMoveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TGMEMoveCards::btnCancelClick);
    hide();
}

TGMEMoveCards::~TGMEMoveCards()
{
    if (GMEMoveCards == this) GMEMoveCards = nullptr;
}

int TGMEMoveCards::Position() const { return rbTop->isChecked() ? 1 : rbRandom->isChecked() ? -1 : 0; }

int TGMEMoveCards::Face() const { return rbFaceDown->isChecked() ? 0 : rbFaceUp->isChecked() ? 1 : -1; }

void TGMEMoveCards::btnMoveClick() { done(1); }

void TGMEMoveCards::btnCancelClick() { done(2); }

bool AskMoveCardsOptions(QWidget* owner, const QString& caption, const QString& button, int& position, int& face)
{
    // The unique_ptr owns the window and frees it on every return path.
    auto window = std::make_unique<TGMEMoveCards>(owner);
    window->setWindowTitle(caption);
    window->btnMove->setText(button);
    if (owner) CentreFormOver(window.get(), owner);
    // Any result but 1 returns false and leaves position and face unchanged. This covers Cancel's
    // 2 and the 0 that Escape gives through reject.
    if (Dialogs::ShowModal(window.get()) != 1) return false;
    position = window->Position();
    face = window->Face();
    return true;
}
