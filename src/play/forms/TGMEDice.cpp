/*
 * Builds the "Dice" tool window and paints its dice picture. Each roll takes the number of dice
 * and sides from two number boxes, rolls and records through RollAndRecordDice, plays a sound,
 * lists the result lines and redraws the picture from the values. DrawDie paints one die turned
 * about its centre. DicePicture places one die in the middle, or the first two side by side, on a
 * fixed 96 by 56 pixmap. The message line records a replay message. The window is built hidden,
 * and Done closes it.
 */
#include "play/forms/TGMEDice.h"

#include "core/Global_defaults.h"
#include "play/Play_dice.h"
#include "game/Replay_recording.h"
#include "platform/Form_place.h"
#include "platform/TUpDown.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TGMEDice* GMEDice = nullptr;

namespace {

// One die seen a little from above: a rounded white face with the pips of the value.
void DrawDie(QPainter& p, const QRectF& r, int value, qreal angle)
{
    // save and restore around the translate and rotate hand the caller's painter back unchanged.
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    // After the translate, the face is centred on the origin, so the rotation turns the die about
    // its own centre.
    const QRectF face(-r.width() / 2, -r.height() / 2, r.width(), r.height());
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    QLinearGradient g(face.topLeft(), face.bottomRight());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(205, 205, 198));
    p.setBrush(g);
    p.drawRoundedRect(face, r.width() / 6, r.width() / 6);
    p.setPen(Qt::NoPen);
    // A 1 gets a red pip; every other value gets black ones.
    p.setBrush(value == 1 ? QColor(190, 20, 20) : QColor(25, 25, 25));
    // q is the distance from the centre to an outer pip row (a quarter of the width) and d is the
    // pip diameter. A 38 px die gives q 9.5 and pips about 6.9 px across.
    const qreal q = r.width() / 4, d = r.width() / 5.5;
    auto pip = [&](qreal x, qreal y) { p.drawEllipse(QPointF(x * q, y * q), d / 2, d / 2); };
    if (value >= 1 && value <= 6) {
        // Pips come in layers: odd values get the centre, 2 and up one diagonal pair, 4 and up the
        // other, and 6 the middle side pair. So 5 is the centre plus four corners, and 3 is the
        // centre plus one diagonal.
        if (value % 2 == 1) pip(0, 0);
        if (value >= 2) { pip(-1, -1); pip(1, 1); }
        if (value >= 4) { pip(1, -1); pip(-1, 1); }
        if (value == 6) { pip(-1, 0); pip(1, 0); }
    } else {
        // A die of more sides than pips fit on shows its number.
        QFont f = p.font();
        // For a 38 px die the bold number is 15 px high.
        f.setPixelSize(static_cast<int>(r.height() / 2.4));
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(25, 25, 25));
        p.drawText(face, Qt::AlignCenter, QString::number(value));
    }
    p.restore();
}

// The first two dice of a roll (the picture before any roll shows a 5 and a 3).
QPixmap DicePicture(const std::vector<int>& values = {5, 3})
{
    // The pixmap starts transparent, so only the dice show on the label.
    QPixmap pm(96, 56);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A single die is drawn alone in the middle, tilted by -6 degrees.
    if (values.size() == 1) {
        DrawDie(p, QRectF(29, 9, 38, 38), values[0], -6);
        return pm;
    }
    // An empty roll leaves the pixmap blank; values after the second are not drawn.
    if (!values.empty()) DrawDie(p, QRectF(6, 10, 38, 38), values[0], -12);
    if (values.size() > 1) DrawDie(p, QRectF(52, 8, 38, 38), values[1], 9);
    return pm;
}

}  // namespace

TGMEDice::TGMEDice(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEDice"));
    setWindowTitle(QStringLiteral("Dice"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Number to roll"), this), 0, 0);
    // Both boxes take 1 to 100; the window starts with one die of six sides.
    udNum = NamedNumberBox(this, "udNum", "Edit2", 1, 100, Edit2);
    udNum->setValue(1);
    top->addWidget(udNum, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Sides per die"), this), 1, 0);
    udSides = NamedNumberBox(this, "udSides", "Edit1", 1, 100, Edit1);
    udSides->setValue(6);
    top->addWidget(udSides, 1, 1);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(DicePicture());
    Image1->setAlignment(Qt::AlignCenter);
    // The picture spans both rows in the third column.
    top->addWidget(Image1, 0, 2, 2, 1);

    btnRoll = new QPushButton(QStringLiteral("Roll  Dice"), this);
    btnRoll->setObjectName(QStringLiteral("btnRoll"));
    btnRoll->setDefault(true);
    btnDone = new QPushButton(QStringLiteral("Done"), this);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnRoll);
    buttons->addWidget(btnDone);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Each roll replaces this whole text rather than adding to it.
    Memo1->setPlainText(QStringLiteral("Results\n"));
    Memo1->setFixedHeight(90);

    edtMsg = new QLineEdit(this);
    edtMsg->setObjectName(QStringLiteral("edtMsg"));
    btnAddMsg = new QPushButton(QStringLiteral("Add Message"), this);
    btnAddMsg->setObjectName(QStringLiteral("btnAddMsg"));
    // edtMsgChange enables the button only while edtMsg has text.
    btnAddMsg->setEnabled(false);
    auto* message = new QHBoxLayout;
    message->addWidget(edtMsg, 1);
    message->addWidget(btnAddMsg);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    all->addWidget(Memo1);
    all->addLayout(message);
    setFixedWidth(300);

    connect(btnRoll, &QPushButton::clicked, this, &TGMEDice::btnRollClick);
    connect(btnDone, &QPushButton::clicked, this, &TGMEDice::btnDoneClick);
    connect(edtMsg, &QLineEdit::textChanged, this, &TGMEDice::edtMsgChange);
    connect(btnAddMsg, &QPushButton::clicked, this, &TGMEDice::btnAddMsgClick);
    // Built hidden; the window appears only when its opener shows it.
    hide();
}

TGMEDice::~TGMEDice()
{
    if (GMEDice == this) GMEDice = nullptr;
}

void TGMEDice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centring runs on every showing, not just the first.
    if (parentWidget()) CentreFormOver(this, parentWidget());
}

void TGMEDice::btnRollClick()
{
    // values has one entry per die rolled.
    const std::vector<int> values = RollAndRecordDice(udNum->value(), udSides->value());
    PlayProgramSound(QStringLiteral("dice.wav"), 1);
    Memo1->setPlainText(DiceResultLines(values).join(QLatin1Char('\n')));
    // The picture shows the dice as they fell.
    Image1->setPixmap(DicePicture(values));
}

void TGMEDice::btnDoneClick() { close(); }

void TGMEDice::edtMsgChange() { btnAddMsg->setEnabled(!edtMsg->text().isEmpty()); }

// edtMsg keeps its text after a message is added, so pressing again records the same message
// again.
void TGMEDice::btnAddMsgClick() { RecordMessageReplay(edtMsg->text()); }
