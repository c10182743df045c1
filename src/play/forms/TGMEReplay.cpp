/*
 * Hosts the replay window. The window itself is the ReplayLogSink handed to RunReplayPlayback, so
 * each line the playback produces arrives through AddReplayLogLine and is appended to the memo.
 * RunReplay is the entry into a run and does nothing while GameData.ReplayRunning is set;
 * ForgetAccount likewise leaves the memo alone during a run.
 */
#include "play/forms/TGMEReplay.h"

#include "core/Game_records.h"
#include "core/Play_records.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TGMEReplay* GMEReplay = nullptr;

TGMEReplay::TGMEReplay(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEReplay"));
    setWindowTitle(QStringLiteral("Game Replay"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    rptMemo = new QPlainTextEdit(this);
    rptMemo->setObjectName(QStringLiteral("rptMemo"));
    rptMemo->setReadOnly(true);
    rptMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnReplay = new QPushButton(QStringLiteral("Start"), this);
    btnReplay->setObjectName(QStringLiteral("btnReplay"));
    btnPause = new QPushButton(QStringLiteral("Pause"), this);
    btnPause->setObjectName(QStringLiteral("btnPause"));
    btnDne = new QPushButton(QStringLiteral("Done"), this);
    btnDne->setObjectName(QStringLiteral("btnDne"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnReplay);
    buttons->addWidget(btnPause);
    buttons->addStretch(1);
    buttons->addWidget(btnDne);
    auto* all = new QVBoxLayout(this);
    all->addWidget(rptMemo, 1);
    all->addLayout(buttons);
    resize(420, 460);

    connect(btnReplay, &QPushButton::clicked, this, &TGMEReplay::btnReplayClick);
    // Both buttons start a run. During playback they are disabled, and the ReplayRunning check
    // also refuses a second start.
    connect(btnPause, &QPushButton::clicked, this, &TGMEReplay::btnReplayClick);
    connect(btnDne, &QPushButton::clicked, this, &TGMEReplay::btnDneClick);
    hide();
}

TGMEReplay::~TGMEReplay()
{
    if (GMEReplay == this) GMEReplay = nullptr;
}

void TGMEReplay::RunReplay()
{
    if (GameData.ReplayRunning) return;
    // The previous account is cleared first. The buttons come back only after RunReplayPlayback
    // has returned, that is, after the whole run.
    rptMemo->clear();
    btnReplay->setEnabled(false);
    btnPause->setEnabled(false);
    RunReplayPlayback(*this);
    btnReplay->setEnabled(true);
    btnPause->setEnabled(true);
}

void TGMEReplay::AddReplayLogLine(const QString& line)
{
    rptMemo->appendPlainText(line);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TGMEReplay::ForgetAccount()
{
    if (!GameData.ReplayRunning) rptMemo->clear();
}

void TGMEReplay::ReportUnknownReplayEntry(int index)
{
    // An index outside ReplayEntries reports kind 0 instead of reading past the list.
    const int kind = index >= 0 && index < static_cast<int>(ReplayEntries.size())
                         ? ReplayEntries[static_cast<std::size_t>(index)].entryKind
                         : 0;
    AddReplayLogLine(UnknownReplayEntryLine(kind, index));
}

void TGMEReplay::btnReplayClick() { RunReplay(); }

void TGMEReplay::btnDneClick() { close(); }

// Nothing is prepared on showing, so the memo keeps the last account.
void TGMEReplay::FormShow() {}

void TGMEReplay::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}
