/*
 * Builds a fixed-size about dialog in code, then fills it the first time it is shown: the
 * edition's logo and name, an optional sound, memory usage bars and figures from GetMemoryStatus,
 * and the names and modification dates of the loaded files. Control runs from showEvent to
 * FormActivate, which activated_ limits to once, then to ShowMemoryStatus and on to
 * ShowLoadedFileDates. ShowAboutWindow runs the dialog modally and deletes it afterwards; OK
 * closes it with result 1.
 */
#include "view/forms/TAboutQEL3.h"

#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Form_place.h"
#include "platform/Paths.h"
#include "platform/Sound.h"
#include "state/Edition.h"
#include "state/Main_window.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextCursor>
#include <QPushButton>

#include <algorithm>

namespace {

QLabel* Logo(QWidget* parent, const char* name, const QString& file)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Both logos share this place; FormActivate shows only one of them.
    l->setGeometry(8, 8, 96, 96);
    l->setScaledContents(true);
    const QPixmap pm(ToLocalPath(ProgramFolder + QStringLiteral("system/") + file));
    // When the image file is missing or unreadable, the label stays empty.
    if (!pm.isNull()) l->setPixmap(pm);
    return l;
}

int Percent(quint64 total, quint64 avail)
{
    // A total of 0 gives 0 and avoids a division by zero.
    if (total == 0) return 0;
    // If more is free than the total, none counts as used and the unsigned subtraction cannot
    // wrap. Example: total 1000, free 250, gives 750 used, which is 75 %.
    const quint64 used = total > avail ? total - avail : 0;
    return static_cast<int>(double(used) * 100.0 / double(total));
}

// Bytes are turned into whole megabytes, truncated: 1572864 bytes is 1.5, shown as "1".
QString Mb(quint64 bytes) { return QString::number(static_cast<qint64>(double(bytes) * (1.0 / 1048576.0))); }

QString FileLine(const QString& label, const QString& name)
{
    // With no file name the line is the label followed by "-".
    if (name.isEmpty()) return label + QStringLiteral("-");
    const QString local = ToLocalPath(name);
    const QFileInfo info(local);
    if (info.isFile())
        return label + name + QStringLiteral("   ") + QLocale().toString(info.lastModified(), QLocale::ShortFormat);
    // A name that is not an existing file shows "Unknown Date" in place of the date.
    return label + name + QStringLiteral("   Unknown Date");
}

}  // namespace

TAboutQEL3::TAboutQEL3(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("AboutQEL3"));
    setWindowTitle(QStringLiteral("About "));
    // The title bar shows only its title, without the usual window buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(500, 490);

    TitlePanel = new QWidget(this);
    TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
    TitlePanel->setGeometry(8, 8, 484, 112);
    imgQEL3 = Logo(TitlePanel, "imgQEL3", QStringLiteral("qel3logo.png"));
    imgJEX = Logo(TitlePanel, "imgJEX", QStringLiteral("jexlogo.png"));
    Label5 = new QLabel(TitlePanel);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(120, 20, 300, 36);
    QFont big = Label5->font();
    big.setPointSize(20);
    big.setBold(true);
    Label5->setFont(big);
    Label14 = new QLabel(QStringLiteral("Version:0.79 (Beta)"), TitlePanel);
    Label14->setObjectName(QStringLiteral("Label14"));
    Label14->setGeometry(120, 62, 300, 20);

    GroupBox1 = new QGroupBox(QStringLiteral("System Resources:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 126, 484, 176);
    const char* captions[] = {"Memory Load", "Physical Memory Usage", "Virtual Memory Usage", "Page File Usage"};
    QProgressBar** bars[] = {&ProgressBar1, &ProgressBar2, &ProgressBar3, &ProgressBar4};
    // Entry 0 (Memory Load) gets only a bar; its null entries skip the two figure labels.
    QLabel** totals[] = {nullptr, &Label7, &Label9, &Label11};
    QLabel** frees[] = {nullptr, &Label8, &Label10, &Label12};
    const char* totalNames[] = {"", "Label7", "Label9", "Label11"};
    const char* freeNames[] = {"", "Label8", "Label10", "Label12"};
    for (int i = 0; i < 4; ++i) {
        // Rows are 38 pixels apart: 22, 60, 98 and 136.
        const int y = 22 + i * 38;
        auto* caption = new QLabel(QLatin1String(captions[i]), GroupBox1);
        caption->setGeometry(10, y, 180, 16);
        auto* bar = new QProgressBar(GroupBox1);
        bar->setObjectName(QStringLiteral("ProgressBar") + QString::number(i + 1));
        bar->setRange(0, 100);
        bar->setGeometry(10, y + 16, 190, 16);
        *bars[i] = bar;
        if (totals[i]) {
            auto* t = new QLabel(GroupBox1);
            t->setObjectName(QLatin1String(totalNames[i]));
            t->setGeometry(210, y + 16, 130, 16);
            *totals[i] = t;
            auto* f = new QLabel(GroupBox1);
            f->setObjectName(QLatin1String(freeNames[i]));
            f->setGeometry(344, y + 16, 134, 16);
            *frees[i] = f;
        }
    }

    GroupBox2 = new QGroupBox(QStringLiteral("File Load:"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 308, 484, 138);
    Memo1 = new QPlainTextEdit(GroupBox2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setGeometry(8, 20, 468, 110);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(412, 454, 80, 28);
    connect(Button1, &QPushButton::clicked, this, &TAboutQEL3::Button1Click);
}

void TAboutQEL3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred over its parent on every show, but filled only on the first.
    if (parentWidget()) CentreFormOver(this, parentWidget());
    if (!activated_) FormActivate();
}

void TAboutQEL3::FormActivate()
{
    activated_ = true;
    imgQEL3->hide();
    imgJEX->hide();
    // The default branch covers any edition not listed.
    switch (Edition) {
    case EditionMapBuilder:
        imgJEX->show();
        Label5->setText(QStringLiteral("Jex Plotsmith"));
        Label14->setText(QStringLiteral("Version 0.80"));
        break;
    case EditionTileMap:
        imgJEX->show();
        Label5->setText(QStringLiteral("Tilewright"));
        break;
    case EditionPro:
        imgQEL3->show();
        Label5->setText(QStringLiteral("QEL 3 Pro"));
        break;
    default:
        imgQEL3->show();
        Label5->setText(QStringLiteral("QEL 3"));
        break;
    }
    // The sound is looked for in the program folder only; we ship none, so normally: silence.
    const QString sound = ProgramFolder + QStringLiteral("qel3.mp3");
    // SoundStarted is true only when the file exists and playing it succeeds.
    SoundStarted = LocalFileExists(sound) && PlaySoundFile(sound);
    ShowMemoryStatus();
}

void TAboutQEL3::ShowMemoryStatus() { ShowMemoryStatus(GetMemoryStatus()); }

void TAboutQEL3::ShowMemoryStatus(const MemoryStatusInfo& m)
{
    // The load is clamped to the bar's range of 0 to 100.
    ProgressBar1->setValue(std::clamp(m.memoryLoad, 0, 100));
    ProgressBar2->setValue(Percent(m.totalPhys, m.availPhys));
    // Physical memory is shown in kilobytes (bytes / 1024); virtual memory and the page file are
    // shown in megabytes.
    Label7->setText(QString::number(m.totalPhys / 1024) + QStringLiteral(" K Total"));
    Label8->setText(QString::number(m.availPhys / 1024) + QStringLiteral(" K Free"));
    ProgressBar3->setValue(Percent(m.totalVirtual, m.availVirtual));
    Label9->setText(Mb(m.totalVirtual) + QStringLiteral(" MB Total"));
    Label10->setText(Mb(m.availVirtual) + QStringLiteral(" MB Free"));
    ProgressBar4->setValue(Percent(m.totalPageFile, m.availPageFile));
    Label11->setText(Mb(m.totalPageFile) + QStringLiteral(" MB Total"));
    Label12->setText(Mb(m.availPageFile) + QStringLiteral(" MB Free"));
    ShowLoadedFileDates();
}

void TAboutQEL3::ShowLoadedFileDates()
{
    Memo1->clear();
    Memo1->appendPlainText(FileLine(QStringLiteral("MAP File:  "), MapFileName));
    Memo1->appendPlainText(FileLine(QStringLiteral("Symbol Set:  "), TerrainSetFileName));
    Memo1->appendPlainText(FileLine(QStringLiteral("QCX File:  "), LinkFileName));
    Memo1->appendPlainText(FileLine(QStringLiteral("ALT File:  "), AltFileName));
    Memo1->appendPlainText(FileLine(QStringLiteral("LDF File:  "), LdfFileName));
    Memo1->appendPlainText(FileLine(QStringLiteral("QEX File:  "), ElevLinkFileName));
    // Moving the cursor back to the start keeps the first line visible after all the appends.
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->ensureCursorVisible();
}

// Result 1 is what the modal run returns to ShowAboutWindow.
void TAboutQEL3::Button1Click() { done(1); }

void ShowAboutWindow(TMainForm* form)
{
    auto* about = new TAboutQEL3(MainWindowWidget(form));
    Dialogs::ShowModal(about);
    // The dialog is deleted only after the modal run returns.
    delete about;
}
