/*
 * Edits the turn names in GameData.TurnNames through a list and a name box. When the program shows
 * the dialog, FormActivate calls EnsureSetUpTurnName, rebuilds the list and selects row 0. Each
 * keystroke writes the typed name into the record and the list item, unless the box is blank.
 * Leaving the box blank puts the stored name back and warns. Add and Remove go through AddTurnName
 * and RemoveTurnName, then rebuild the list and reselect.
 */
#include "game/forms/TGMEEditGameTurns.h"

#include "core/Game_records.h"
#include "game/Game_setup.h"
#include "platform/Form_layout.h"
#include "platform/Message_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace {

// Applies only to typed names through setMaxLength; names stored by other code are not cut.
constexpr int kNameLength = 60;

}  // namespace

TGMEEditGameTurns::TGMEEditGameTurns(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEEditGameTurns"));
    setWindowTitle(QStringLiteral("Game Turns"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(300, 330);

    PlacedLabel(this, QStringLiteral("Edit Game Turns:"), 10, 8, 280);
    lbTurns = new QListWidget(this);
    lbTurns->setObjectName(QStringLiteral("lbTurns"));
    lbTurns->setGeometry(10, 28, 280, 190);
    PlacedLabel(this, QStringLiteral("Name:"), 10, 231, 60);
    trnEdt = new QLineEdit(this);
    trnEdt->setObjectName(QStringLiteral("trnEdt"));
    trnEdt->setGeometry(70, 228, 220, 24);
    trnEdt->setMaxLength(kNameLength);
    btnFPNew = PlacedButton(this, "btnFPNew", QStringLiteral("Add"), 10, 262, 90);
    btnRemTrn = PlacedButton(this, "btnRemTrn", QStringLiteral("Remove "), 106, 262, 90);
    btnDone = PlacedButton(this, "btnDone", QStringLiteral("Done"), 200, 294, 90);

    // Return in the name box settles the name typed there, and presses no button.
    for (QPushButton* b : {btnFPNew, btnRemTrn, btnDone}) b->setAutoDefault(false);
    // editingFinished fires on Return or loss of focus; trnEdtDone acts only when the box is
    // blank.
    connect(trnEdt, &QLineEdit::editingFinished, this, [this] { trnEdtDone(); });
    connect(lbTurns, &QListWidget::itemClicked, this, [this] { lbTurnsClick(); });
    // textEdited fires only for user edits, so the setText calls in SelectTurn and trnEdtDone
    // never write back into GameData.
    connect(trnEdt, &QLineEdit::textEdited, this, [this] { trnEdtChange(); });
    connect(btnFPNew, &QPushButton::clicked, this, &TGMEEditGameTurns::btnFPNewClick);
    connect(btnRemTrn, &QPushButton::clicked, this, &TGMEEditGameTurns::btnRemTrnClick);
    connect(btnDone, &QPushButton::clicked, this, &TGMEEditGameTurns::btnDoneClick);
}

void TGMEEditGameTurns::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only a
    // show made by the program resets the list and selection.
    if (!event->spontaneous()) FormActivate();
}

void TGMEEditGameTurns::FormActivate()
{
    // Runs before the list is filled, so the list includes whatever it changes.
    EnsureSetUpTurnName();
    FillTurnList();
    SelectTurn(0);
}

void TGMEEditGameTurns::FillTurnList()
{
    // Keeps the list's signals quiet while its items are cleared and re-added.
    const QSignalBlocker block(lbTurns);
    lbTurns->clear();
    for (const turn_names_struct& t : GameData.TurnNames) lbTurns->addItem(t.name);
}

void TGMEEditGameTurns::SelectTurn(int row)
{
    const int count = static_cast<int>(GameData.TurnNames.size());
    // An out-of-range row shows no selection, a blank box and a disabled Remove. An empty
    // TurnNames takes this branch on SelectTurn(0).
    if (row < 0 || row >= count) {
        lbTurns->setCurrentRow(-1);
        trnEdt->clear();
        btnRemTrn->setEnabled(false);
        return;
    }
    lbTurns->setCurrentRow(row);
    trnEdt->setText(GameData.TurnNames[static_cast<std::size_t>(row)].name);
    // Row 0 is the set-up turn, so Remove is enabled only for later rows.
    btnRemTrn->setEnabled(row > 0);
}

void TGMEEditGameTurns::lbTurnsClick() { SelectTurn(lbTurns->currentRow()); }

void TGMEEditGameTurns::trnEdtChange()
{
    const int row = lbTurns->currentRow();
    if (row < 0 || row >= static_cast<int>(GameData.TurnNames.size())) return;
    if (trnEdt->text().trimmed().isEmpty()) return;   // a turn keeps a name (trnEdtDone says so)
    // Stores the text untrimmed; the trimmed test above only keeps an all-blank name out.
    GameData.TurnNames[static_cast<std::size_t>(row)].name = trnEdt->text();
    if (QListWidgetItem* item = lbTurns->item(row)) item->setText(trnEdt->text());
}

void TGMEEditGameTurns::trnEdtDone()
{
    const int row = lbTurns->currentRow();
    // Acts only when a valid row is current and the box is blank after trimming. For example,
    // clearing "Turn 3" and pressing Return puts "Turn 3" back and warns.
    if (row < 0 || row >= static_cast<int>(GameData.TurnNames.size()) || !trnEdt->text().trimmed().isEmpty()) return;
    // The last non-blank name that trnEdtChange wrote.
    const QString kept = GameData.TurnNames[static_cast<std::size_t>(row)].name;
    trnEdt->setText(kept);
    MessageDlgEx(QStringLiteral("Game Turns"), QStringLiteral("A turn needs a name; the name is left as \"") + kept +
                                                   QStringLiteral("\"."),
                 QStringLiteral("mtWarning"), QStringLiteral("OK"));
}

void TGMEEditGameTurns::btnFPNewClick()
{
    // The index AddTurnName returns becomes the selected row.
    const int turn = AddTurnName();
    FillTurnList();
    SelectTurn(turn);
}

void TGMEEditGameTurns::btnRemTrnClick()
{
    // If RemoveTurnName reports failure, the list and selection stay as they are.
    if (!RemoveTurnName(lbTurns->currentRow())) return;
    FillTurnList();
    SelectTurn(0);
}

void TGMEEditGameTurns::btnDoneClick() { done(QDialog::Accepted); }
