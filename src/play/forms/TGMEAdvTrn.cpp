/*
 * Builds and runs the "Advance Turn" dialog over the global GameData. Each showing resets
 * EditedTurn to the game's current turn and redraws the label and the name box, so nothing else
 * carries over from one showing to the next. The "+" and "-" buttons move EditedTurn. The edit box
 * writes the name straight into GameData.TurnNames. Advancing passes the three check boxes to
 * AdvanceTurn and then edits the turn it returns.
 */
#include "play/forms/TGMEAdvTrn.h"

#include "core/Game_records.h"
#include "platform/Form_place.h"
#include "platform/Named_widget.h"
#include "play/Play_turns.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The destructor clears this pointer only while it still points at the instance being destroyed,
// so freeing another instance leaves it alone.
TGMEAdvTrn* GMEAdvTrn = nullptr;

TGMEAdvTrn::TGMEAdvTrn(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEAdvTrn"));
    setWindowTitle(QStringLiteral("Advance Turn"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblCurTrn = Named(new QLabel(QStringLiteral("Current Turn: 0"), this), "lblCurTrn");
    gbTurnNames = Named(new QGroupBox(QStringLiteral("Adjust Turn Names"), this), "gbTurnNames");
    trnEdt = Named(new QLineEdit(gbTurnNames), "trnEdt");
    btnAddTrn = Named(new QPushButton(QStringLiteral("+"), gbTurnNames), "btnAddTrn");
    btnDecTrn = Named(new QPushButton(QStringLiteral("-"), gbTurnNames), "btnDecTrn");
    btnAddTrn->setFixedWidth(28);
    btnDecTrn->setFixedWidth(28);
    auto* names = new QHBoxLayout(gbTurnNames);
    names->addWidget(trnEdt, 1);
    names->addWidget(btnDecTrn);
    names->addWidget(btnAddTrn);

    btnAdvTrn = Named(new QPushButton(QStringLiteral("Advance Turn"), this), "btnAdvTrn");
    cbClearReplay = Named(new QCheckBox(QStringLiteral("Clear Replay (All Actions and UnDo)"), this), "cbClearReplay");
    cbClearMoves = Named(new QCheckBox(QStringLiteral("Clear Move Flag (All Pieces)"), this), "cbClearMoves");
    cbClearCmbt = Named(new QCheckBox(QStringLiteral("Clear Combat Flags (Attack/Defend)"), this), "cbClearCmbt");
    // Moved and combat flags start ticked; the replay box starts unticked, so by default the
    // replay log is kept.
    cbClearMoves->setChecked(true);
    cbClearCmbt->setChecked(true);
    Ok = Named(new QPushButton(QStringLiteral("Done"), this), "Ok");
    Ok->setDefault(true);

    auto* all = new QVBoxLayout(this);
    all->addWidget(lblCurTrn);
    all->addWidget(gbTurnNames);
    all->addWidget(btnAdvTrn);
    all->addWidget(cbClearReplay);
    all->addWidget(cbClearMoves);
    all->addWidget(cbClearCmbt);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Ok);
    all->addLayout(bottom);
    setFixedWidth(300);

    connect(btnAdvTrn, &QPushButton::clicked, this, &TGMEAdvTrn::btnAdvTrnClick);
    connect(btnAddTrn, &QPushButton::clicked, this, &TGMEAdvTrn::btnAddTrnClick);
    connect(btnDecTrn, &QPushButton::clicked, this, &TGMEAdvTrn::btnDecTrnClick);
    connect(trnEdt, &QLineEdit::textChanged, this, &TGMEAdvTrn::trnEdtChange);
    connect(Ok, &QPushButton::clicked, this, &TGMEAdvTrn::OkClick);
}

TGMEAdvTrn::~TGMEAdvTrn()
{
    if (GMEAdvTrn == this) GMEAdvTrn = nullptr;
}

void TGMEAdvTrn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget()) CentreFormOver(this, parentWidget());
    // FormActivate runs on every showing, not just the first, so a reopened dialog starts again
    // from the game's current turn rather than the last edited one.
    FormActivate();
}

void TGMEAdvTrn::FormActivate()
{
    EditedTurn = GameData.CurrentTurn;
    ShowEditedName();
    ShowCurrentTurn();
    // With CurrentTurn at 0 the button stays disabled; from turn 1 onward it can be pressed.
    btnAdvTrn->setEnabled(GameData.CurrentTurn >= 1);
}

void TGMEAdvTrn::ShowCurrentTurn()
{
    lblCurTrn->setText(QStringLiteral("Current Turn: ") + QString::number(GameData.CurrentTurn));
}

// The :: prefix calls the free function of the same name; without it the call would resolve to
// this member and recurse without end.
void TGMEAdvTrn::AddTurnNamesUpTo(int n) { ::AddTurnNamesUpTo(n); }

// The name of EditedTurn, or an empty box when the game holds none for it.
void TGMEAdvTrn::ShowEditedName()
{
    const std::vector<turn_names_struct>& names = GameData.TurnNames;
    const bool named = EditedTurn >= 0 && EditedTurn < static_cast<int>(names.size());
    // With three names stored, EditedTurn 2 shows the third name and EditedTurn 3 shows an empty
    // box. setText fires textChanged, so trnEdtChange runs, and an empty box writes nothing back.
    trnEdt->setText(named ? names[static_cast<std::size_t>(EditedTurn)].name : QString());
}

void TGMEAdvTrn::btnAdvTrnClick()
{
    // The turn AdvanceTurn returns becomes EditedTurn, so the name box moves on to the turn just
    // reached.
    EditedTurn = AdvanceTurn(cbClearReplay->isChecked(), cbClearMoves->isChecked(), cbClearCmbt->isChecked());
    ShowEditedName();
}

void TGMEAdvTrn::btnAddTrnClick()
{
    ++EditedTurn;
    // Stepping past the last stored name first asks AddTurnNamesUpTo to cover the new index. For
    // example, with three names, going from 2 to 3 calls AddTurnNamesUpTo(3).
    if (EditedTurn >= static_cast<int>(GameData.TurnNames.size())) AddTurnNamesUpTo(EditedTurn);
    ShowEditedName();
}

void TGMEAdvTrn::btnDecTrnClick()
{
    // Clamped at 0, so "-" on turn 0 leaves it at 0.
    EditedTurn = std::max(EditedTurn - 1, 0);
    ShowEditedName();
}

void TGMEAdvTrn::trnEdtChange()
{
    // Writes on every keystroke, directly into the game data, with no undo step of its own.
    std::vector<turn_names_struct>& names = GameData.TurnNames;
    // An emptied box leaves the turn its name.
    if (EditedTurn >= 0 && EditedTurn < static_cast<int>(names.size()) && !trnEdt->text().trimmed().isEmpty())
        names[static_cast<std::size_t>(EditedTurn)].name = trnEdt->text();
}

// Only "Done" closes with Accepted; the close box takes QDialog's default rejection.
void TGMEAdvTrn::OkClick() { done(QDialog::Accepted); }
