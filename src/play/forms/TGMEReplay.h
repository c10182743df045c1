// The replay window "Game Replay": plays the recorded actions of the open game back from the
// replay start point and writes the account into its memo as it goes; the game is then as it
// was before. Created once at start-up and kept, hidden, for the whole run; the game-play tool
// panel's "Rpl" shows it without blocking.
#pragma once

#include "play/Replay_playback.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TGMEReplay : public QDialog, public ReplayLogSink {
    Q_OBJECT

public:
    explicit TGMEReplay(QWidget* owner = nullptr);
    ~TGMEReplay() override;

    QPlainTextEdit* rptMemo = nullptr;
    QPushButton* btnDne = nullptr;      // "Done"
    QPushButton* btnReplay = nullptr;   // "Start"
    QPushButton* btnPause = nullptr;    // "Pause": starts a run as "Start" does

    // The whole playback into the memo; "Start" and "Pause" stay disabled while it runs.
    void RunReplay();
    // Appends the line to the memo and lets the window and the map repaint; input from the user
    // waits until the run is over.
    void AddReplayLogLine(const QString& line) override;
    // The account of the last run is emptied (another viewer logs on); nothing while a run goes on.
    void ForgetAccount();
    // "Unknown replay type: " + the entry's kind + " Replay Entry: " + its index.
    void ReportUnknownReplayEntry(int index);

    void btnReplayClick();
    void btnDneClick();
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TGMEReplay* GMEReplay;
