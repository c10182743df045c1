// The About window: names the edition, plays the program's short sound when one is installed,
// and shows the machine's memory state and the dates of the open map's files.
#pragma once

#include "state/Main_window.h"

#include "platform/MemoryStatus.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TMainForm;

class TAboutQEL3 : public QDialog {
    Q_OBJECT

public:
    explicit TAboutQEL3(QWidget* owner = nullptr);

    QWidget* TitlePanel = nullptr;
    QLabel* imgQEL3 = nullptr;
    QLabel* imgJEX = nullptr;
    QLabel* Label5 = nullptr;        // the edition's title
    QLabel* Label14 = nullptr;       // the version
    QGroupBox* GroupBox1 = nullptr;  // "System Resources:"
    QProgressBar* ProgressBar1 = nullptr;   // memory load
    QProgressBar* ProgressBar2 = nullptr;   // physical memory usage
    QProgressBar* ProgressBar3 = nullptr;   // virtual memory usage
    QProgressBar* ProgressBar4 = nullptr;   // page file (swap) usage
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QGroupBox* GroupBox2 = nullptr;  // "File Load:"
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;  // "OK"

    // True when the sound was started (or, in tests, found).
    bool SoundStarted = false;

    void FormActivate();
    void ShowMemoryStatus();
    void ShowMemoryStatus(const MemoryStatusInfo& m);
    void ShowLoadedFileDates();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool activated_ = false;
};

