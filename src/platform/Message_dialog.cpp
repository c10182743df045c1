#include "platform/Message_dialog.h"

#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QPointer<QWidget> g_owner;
QPointer<QWidget> g_closedOwner;   // the window of the dialog that has just closed

const QString kDefaultCaption = QStringLiteral("Wyv-2 Execution Message");
constexpr int kLabelWidth = 325;
constexpr int kDesignedClientHeight = 144;
constexpr int kPictureAreaWidth = 80;
constexpr int kPictureAreaHeight = 60;

// Line breaks as the program writes them (CR LF, LF CR, LF or CR alone) become one LF.
QString NormaliseBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Lays out text wrapped at word boundaries in `width` pixels: the number of lines and the width of
// the widest (a single word longer than the width sticks out).
void MeasureWrapped(const QFont& font, const QString& text, int width, int& lines, int& widest)
{
    lines = 0;
    widest = 0;
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(opt);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        ++lines;
        widest = std::max(widest, int(std::ceil(line.naturalTextWidth())));
    }
    layout.endLayout();
}

// A picture file found by FindMessagePicture, fitted into the picture area with its aspect ratio
// kept (small pictures are enlarged). Null when not found or not readable.
QImage LoadFittedPicture(const QString& name)
{
    const QString found = FindMessagePicture(name);
    if (found.isEmpty()) return {};
    TBitmap bmp;
    if (!bmp.LoadFromFile(ToLocalPath(found)) || bmp.Empty()) return {};
    const QSize fitted = FitMessagePicture(bmp.Width(), bmp.Height(), kPictureAreaWidth, kPictureAreaHeight);
    if (fitted.isEmpty()) return {};
    return bmp.Image().scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPushButton* MakeButton(QWidget* parent, const char* name, int left)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, 114, 71, 25);
    return b;
}

// The first letter of a button's caption (after the "&"), upper-cased; null when there is none.
QChar AcceleratorOf(const QPushButton* b)
{
    const QString t = b->text();
    const int amp = int(t.indexOf(QLatin1Char('&')));
    const QString rest = amp >= 0 ? t.mid(amp + 1) : t;
    return rest.isEmpty() ? QChar() : rest[0].toUpper();
}

}  // namespace

// ---- the picture ---------------------------------------------------------------------------------

QString FindMessagePicture(const QString& name)
{
    if (name.isEmpty()) return {};
    const QString ext0 = ExtractFileExt(name);
    const bool shortExt = ext0.length() < 4;
    QString path = shortExt ? ChangeFileExt(name, QStringLiteral(".JPG")) : name;
    for (int pass = 0; pass < 2; ++pass) {
        const QString ext = ExtractFileExt(path);
        const QString own = ChangeFileExt(name, ext);
        const QString fileName = ExtractFileName(own);
        if (LocalFileExists(path)) return path;
        if (LocalFileExists(own)) return own;
        if (!ProgramFolder.isEmpty()) {
            const QString icons = ProgramFolder + QStringLiteral("Icons/") + fileName;
            if (LocalFileExists(icons)) return icons;
            const QString top = ProgramFolder + fileName;
            if (LocalFileExists(top)) return top;
        }
        if (pass > 0 || !shortExt) break;
        path = ChangeFileExt(path, ext.toUpper() == QStringLiteral(".BMP") ? QStringLiteral(".JPG")
                                                                           : QStringLiteral(".BMP"));
    }
    return {};
}

QSize FitMessagePicture(int width, int height, int boxWidth, int boxHeight)
{
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return {};
    // The ratios in single precision, the division in double, rounded down (as every picture of
    // the program is fitted into its box).
    const float rx = static_cast<float>(width) / static_cast<float>(boxWidth);
    const float ry = static_cast<float>(height) / static_cast<float>(boxHeight);
    const float r = std::max(rx, ry);
    return QSize(static_cast<int>(std::floor(static_cast<double>(width) / static_cast<double>(r))),
                 static_cast<int>(std::floor(static_cast<double>(height) / static_cast<double>(r))));
}

// ---- the icons ----------------------------------------------------------------------------------

QImage MessageTypeIcon(int index)
{
    QImage img(40, 40, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(2.5, 2.5, 35, 35);
    switch (index) {
    case 0: {  // error: a red disc with a white cross
        p.setPen(QPen(QColor(120, 0, 0), 1.5));
        p.setBrush(QColor(210, 30, 30));
        p.drawEllipse(disc);
        p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 13), QPointF(27, 27));
        p.drawLine(QPointF(27, 13), QPointF(13, 27));
        break;
    }
    case 1: {  // information: a blue disc with a white "i"
        p.setPen(QPen(QColor(10, 50, 130), 1.5));
        p.setBrush(QColor(40, 100, 210));
        p.drawEllipse(disc);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(17, 8, 6, 6));
        p.drawRoundedRect(QRectF(17, 16.5, 6, 16), 1.5, 1.5);
        break;
    }
    case 2: {  // warning: a yellow triangle with a black "!"
        QPainterPath tri;
        tri.moveTo(20, 2.5);
        tri.lineTo(38, 36.5);
        tri.lineTo(2, 36.5);
        tri.closeSubpath();
        p.setPen(QPen(QColor(60, 50, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(250, 210, 40));
        p.drawPath(tri);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(17.5, 12, 5, 14), 1.5, 1.5);
        p.drawEllipse(QRectF(17.5, 28.5, 5, 5));
        break;
    }
    case 3: {  // confirmation: a green disc with a white "?"
        p.setPen(QPen(QColor(10, 80, 40), 1.5));
        p.setBrush(QColor(40, 150, 80));
        p.drawEllipse(disc);
        QPainterPath q;
        q.moveTo(14, 15);
        q.cubicTo(14, 7, 27, 7, 27, 15);
        q.cubicTo(27, 20, 20, 20, 20, 25);
        p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(17.5, 28.5, 5, 5));
        break;
    }
    default:
        break;
    }
    return img;
}

QImage MessageDefaultPicture()
{
    // A small hex map: three hexes of grass, water and hills.
    QImage img(60, 60, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    auto hex = [&](double cx, double cy, const QColor& fill) {
        const double r = 13.0, h = r * 0.866;
        QPolygonF poly;
        poly << QPointF(cx - r, cy) << QPointF(cx - r / 2, cy - h) << QPointF(cx + r / 2, cy - h)
             << QPointF(cx + r, cy) << QPointF(cx + r / 2, cy + h) << QPointF(cx - r / 2, cy + h);
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(fill);
        p.drawPolygon(poly);
    };
    hex(17, 19, QColor(110, 170, 70));
    hex(37, 30, QColor(70, 130, 200));
    hex(17, 41, QColor(170, 140, 90));
    p.setPen(QPen(QColor(30, 70, 160), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 19), QPointF(37, 30));
    return img;
}

// ---- the form ------------------------------------------------------------------------------------

TWYVMessageForm::TWYVMessageForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TWYVMessageForm"));
    setWindowTitle(kDefaultCaption);
    // Without an owner, and over a window that stays on top (a tool window), the box stays on top
    // too: else it could open under the window that asked.
    if (QuestionStaysOnTop(owner)) setWindowFlag(Qt::WindowStaysOnTopHint);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    resize(452, kDesignedClientHeight);

    IconBevel = new QFrame(this);
    IconBevel->setObjectName(QStringLiteral("IconBevel"));
    IconBevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    IconBevel->setGeometry(12, 12, 69, 65);
    IconBevel->hide();

    Image_Default = new QLabel(this);
    Image_Default->setObjectName(QStringLiteral("Image_Default"));
    Image_Default->setGeometry(12, 12, 60, 60);
    Image_Default->setScaledContents(true);
    Image_Default->setAlignment(Qt::AlignCenter);
    Image_Default->setPixmap(QPixmap::fromImage(MessageDefaultPicture()));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(12, 12, kPictureAreaWidth, kPictureAreaHeight);
    Image1->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->move(104, 12);

    for (int i = 0; i < 4; ++i) ImageList1.push_back(MessageTypeIcon(i));

    CheckBox = new QCheckBox(this);
    CheckBox->setObjectName(QStringLiteral("CheckBox"));
    CheckBox->setGeometry(12, 96, 437, 17);
    CheckBox->hide();

    Button1 = MakeButton(this, "Button1", 161);
    Button2 = MakeButton(this, "Button2", 232);
    Button3 = MakeButton(this, "Button3", 304);
    Button4 = MakeButton(this, "Button4", 376);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TWYVMessageForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TWYVMessageForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TWYVMessageForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TWYVMessageForm::Button4Click);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(100, 24, 185, 61);
    Panel1->hide();

    RichEdit1 = new QPlainTextEdit(Panel1);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(4, 4, 173, 49);
    RichEdit1->setFrameStyle(QFrame::NoFrame);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setBackgroundRole(QPalette::Button);
    {
        QPalette pal = RichEdit1->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        RichEdit1->setPalette(pal);
    }
    RichEdit1->hide();

    CountdownTimer = new QTimer(this);
    CountdownTimer->setObjectName(QStringLiteral("CountdownTimer"));
    CountdownTimer->setInterval(1000);
    connect(CountdownTimer, &QTimer::timeout, this, &TWYVMessageForm::CountdownTimerTimer);

    // Key preview: the form sees key presses before its controls.
    for (QWidget* w : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                       static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4),
                       static_cast<QWidget*>(CheckBox), static_cast<QWidget*>(RichEdit1)})
        w->installEventFilter(this);
    Button1->setFocus();
}

void TWYVMessageForm::PressButton(int n)
{
    CountdownTimer->stop();
    done(n + (CheckBox->isChecked() ? 16 : 0));
}

void TWYVMessageForm::Button1Click() { PressButton(1); }
void TWYVMessageForm::Button2Click() { PressButton(2); }
void TWYVMessageForm::Button3Click() { PressButton(3); }
void TWYVMessageForm::Button4Click() { PressButton(4); }

void TWYVMessageForm::reject()
{
    CountdownTimer->stop();
    done(CancelResult);  // never with the check box's 16
}

bool TWYVMessageForm::FormKeyPress(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString t = event->text();
    if (t.size() != 1 || !t[0].isPrint() || t[0].isSpace()) return false;
    const QChar key = t[0].toUpper();
    QPushButton* const buttons[] = {Button1, Button2, Button3, Button4};
    for (QPushButton* b : buttons) {
        if (b->isHidden()) continue;
        if (AcceleratorOf(b) == key) {
            b->click();
            return true;
        }
    }
    return false;
}

bool TWYVMessageForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(event))) return true;
    return QDialog::eventFilter(watched, event);
}

void TWYVMessageForm::keyPressEvent(QKeyEvent* event)
{
    if (FormKeyPress(event)) return;
    QDialog::keyPressEvent(event);  // Enter: the default button; Escape: reject()
}

void TWYVMessageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TWYVMessageForm::FormShow()
{
    BaseMessageText = Label1->text();
    CountdownTimer->stop();
    if (CountdownSeconds > 0) {
        ShowCountdown();
        CountdownTimer->start();
    }
}

void TWYVMessageForm::ShowCountdown()
{
    Label1->setText(BaseMessageText + QStringLiteral("  \n\nThis form will close in: ") +
                    QString::number(CountdownSeconds) + QStringLiteral(" seconds. \n"));
    Label1->repaint();
}

void TWYVMessageForm::CountdownTimerTimer()
{
    --CountdownSeconds;
    if (CountdownSeconds > 0)
        ShowCountdown();
    else
        Button1Click();
}

// ---- layout ---------------------------------------------------------------------------------------

QStringList SplitMessageButtons(const QString& buttons)
{
    const QString list = buttons.isEmpty() ? QStringLiteral("OK") : buttons;
    QStringList captions{QString()};
    for (const QChar c : list) {
        if (c == QLatin1Char('|')) {
            if (captions.size() < 4) captions << QString();
            continue;  // a fourth "|" and later ones are dropped
        }
        captions.last() += c;
    }
    return captions;
}

int MessageCancelButton(const QStringList& captions)
{
    for (int i = 0; i < int(captions.size()); ++i)
        if (captions[i].trimmed().compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0) return i + 1;
    return 2;
}

TWYVMessageForm* BuildMessageForm(QWidget* owner, const QString& title, const QString& text,
                                  const QString& type, const QString& buttons,
                                  const QString& pictureFile, const QString& checkCaption,
                                  bool ticked, int countdownSeconds)
{
    // 1. The form, owned by the window that asks unless an owner is given.
    if (!owner) owner = MessageDialogOwner();
    auto* f = new TWYVMessageForm(owner);
    const QFontMetrics fm(f->font());

    // 2. Captions; Button1 always shows, the others when their caption was started.
    const QStringList captions = SplitMessageButtons(buttons);
    QPushButton* const btn[] = {f->Button1, f->Button2, f->Button3, f->Button4};
    const int shown = int(captions.size());
    for (int i = 0; i < 4; ++i) {
        if (i < shown) {
            btn[i]->setText(captions[i].isEmpty() ? QString() : QLatin1Char('&') + captions[i]);
            btn[i]->show();
        } else {
            btn[i]->hide();
        }
    }
    f->CancelResult = MessageCancelButton(captions);

    // 3. Button width: the widest caption ("&" included) + 20, never below the designed 71.
    int widest = 0;
    for (int i = 0; i < shown; ++i) widest = std::max(widest, fm.horizontalAdvance(QLatin1Char('&') + captions[i]));
    for (int i = 0; i < shown; ++i)
        if (btn[i]->width() < widest + 20) btn[i]->resize(widest + 20, btn[i]->height());

    // 4. Caption.
    if (!title.isEmpty()) f->setWindowTitle(title);

    // 5. Text: wrapped at the label width; the label takes the wrapped height and widest line.
    const QString body = NormaliseBreaks(text);
    f->LineHeight = fm.lineSpacing();  // 10. the height of one line of text
    int lines = 0, lw = 0;
    if (!body.isEmpty()) {
        f->Label1->setText(body);
        MeasureWrapped(f->font(), body, kLabelWidth, lines, lw);
    }
    // 9. A single word longer than the line is cut to the label width.
    lw = std::min(lw, kLabelWidth);
    f->Label1->resize(lw, lines * f->LineHeight);

    // 6, 7. Picture: the file, else the type icon, else "wyv2s.bmp", else none.
    f->Image1->hide();
    f->Image_Default->hide();
    QImage picture = LoadFittedPicture(pictureFile);
    if (picture.isNull()) {
        static const QString types[] = {QStringLiteral("mtError"), QStringLiteral("mtInformation"),
                                        QStringLiteral("mtWarning"), QStringLiteral("mtConfirmation")};
        for (int i = 0; i < 4; ++i)
            if (type == types[i]) picture = f->ImageList1[size_t(i)];
        if (picture.isNull()) picture = LoadFittedPicture(QStringLiteral("wyv2s.bmp"));
    }
    const bool havePicture = !picture.isNull();
    if (havePicture) {
        f->Image1->setPixmap(QPixmap::fromImage(picture));
        f->Image1->show();
    }

    // 8. The frame around the centred picture.
    const int pw = havePicture ? std::min(picture.width(), f->Image1->width()) : 0;
    const int ph = havePicture ? std::min(picture.height(), f->Image1->height()) : 0;
    if (havePicture) {
        f->IconBevel->setGeometry(f->Image1->x() + f->Image1->width() / 2 - pw / 2 - 3,
                                  f->Image1->y() + f->Image1->height() / 2 - ph / 2 - 3, pw + 6, ph + 6);
        f->IconBevel->show();
    } else {
        f->IconBevel->hide();
    }

    // 11. Long texts (20 lines or more) go into the scrolling view, 19 lines high.
    // The view is widened by its scroll bar and text margins so that its lines wrap where the
    // label's would (else a text of short lines is squeezed into a column a few letters wide);
    // the window widens with it.
    int contentHeight = 0;
    int scrollRoom = 0;
    if (lines >= 20) {
        scrollRoom = 6 + f->RichEdit1->verticalScrollBar()->sizeHint().width() +
                     int(std::ceil(2 * f->RichEdit1->document()->documentMargin())) + 1;
        f->Panel1->resize(lw + 6 + scrollRoom, 19 * f->LineHeight + 6);
        f->RichEdit1->setGeometry(4, 4, f->Panel1->width() - 12, f->Panel1->height() - 12);
        f->RichEdit1->clear();
        f->RichEdit1->setPlainText(body);
        f->Label1->hide();
        f->RichEdit1->show();
        f->Panel1->show();
        contentHeight = f->RichEdit1->height() + 30;
    } else {
        f->Label1->show();
        f->RichEdit1->hide();
        f->Panel1->hide();
        contentHeight = f->Label1->height();
    }

    // 12. Room for the countdown text.
    if (countdownSeconds > 0) contentHeight += 4 * f->LineHeight;

    // 13, 14. Window size (outer, frame included).
    int windowWidth = std::max(f->Label1->x() + lw + 30 + scrollRoom, 200);
    int windowHeight = kDesignedClientHeight + kMessageFrameHeight;
    if (contentHeight > 55)
        windowHeight = contentHeight + 75;
    else if (ph > contentHeight)
        f->Label1->move(f->Label1->x(), f->Image1->y() + ph / 2 - contentHeight / 2);

    // 15. Buttons across.
    const int half = windowWidth / 2;
    switch (shown) {
    case 4:
        f->Button3->move(half, f->Button3->y());
        f->Button4->move(half + f->Button1->width() + 2, f->Button4->y());
        f->Button2->move(half - (f->Button2->width() + 4), f->Button2->y());
        f->Button1->move(f->Button2->x() - (f->Button1->width() + 4), f->Button1->y());
        break;
    case 3: {
        const int total = f->Button1->width() + f->Button2->width() + f->Button3->width();
        f->Button1->move(half - total / 2, f->Button1->y());
        f->Button2->move(f->Button1->x() + f->Button1->width() + 2, f->Button2->y());
        f->Button3->move(f->Button2->x() + f->Button2->width() + 2, f->Button3->y());
        break;
    }
    case 2: {
        const int total = f->Button1->width() + f->Button2->width();
        f->Button1->move(half - total / 2, f->Button1->y());
        f->Button2->move(f->Button1->x() + f->Button1->width() + 2, f->Button2->y());
        break;
    }
    default:
        f->Button1->move(half - f->Button1->width() / 2, f->Button1->y());
        break;
    }

    // 16. Buttons down.
    for (QPushButton* b : btn) b->move(b->x(), windowHeight - 60);

    // 17. The check box, when it has a caption.
    if (!checkCaption.isEmpty()) {
        for (QPushButton* b : btn) b->move(b->x(), b->y() + 6);
        windowHeight += 25;
        f->CheckBox->setGeometry(f->CheckBox->x(), f->Button1->y() + f->Button1->height() + 6,
                                 windowWidth - 2 * f->CheckBox->x(), f->CheckBox->height());
        f->CheckBox->setText(checkCaption);
        f->CheckBox->setChecked(ticked);
        f->CheckBox->show();
    } else {
        f->CheckBox->setChecked(false);
        f->CheckBox->hide();
    }

    // 18, 19.
    f->Image_Default->setVisible(f->Image1->isHidden());
    windowHeight += 5;

    f->WindowWidth = windowWidth;
    f->WindowHeight = windowHeight;
    f->setFixedSize(windowWidth - kMessageFrameWidth, windowHeight - kMessageFrameHeight);

    // 20. (the countdown starts when the form shows)
    f->CountdownSeconds = countdownSeconds;
    f->Button1->setFocus();
    return f;
}

int ShowMessageForm(QWidget* owner, const QString& title, const QString& text, const QString& type,
                    const QString& buttons, const QString& pictureFile, const QString& checkCaption,
                    bool& ticked, int countdownSeconds)
{
    const QStringList captions = SplitMessageButtons(buttons);
    const int cancel = MessageCancelButton(captions);
    if (Dialogs::Scripted() || Dialogs::Unattended()) {
        Dialogs::Request req;
        req.kind = Dialogs::Kind::MessageDlg;
        req.title = title.isEmpty() ? kDefaultCaption : title;
        req.text = text;
        req.type = type;
        req.buttons = captions;
        int button = cancel;
        bool checked = false;
        Dialogs::ScriptedMessageDlg(req, cancel, button, checked);
        if (button < 1 || button > int(captions.size())) {
            qWarning("scripted answer %d to a message dialog with %d buttons", button, int(captions.size()));
            button = cancel;
            checked = false;
        }
        ticked = !checkCaption.isEmpty() && checked;
        return button;
    }

    // 20, 21. Shown modally, deleted when the modal loop ends (even if the owner went meanwhile).
    QPointer<TWYVMessageForm> form =
        BuildMessageForm(owner, title, text, type, buttons, pictureFile, checkCaption, ticked, countdownSeconds);
    const QPointer<QWidget> formOwner = form->parentWidget();
    int result = form->exec();
    delete form.data();
    KeepClosedDialogOwner(formOwner.data());
    if (result <= 0) result = cancel;  // the form was closed another way
    ticked = result >= 16;
    if (ticked) result -= 16;
    return result;
}

int MessageDlgEx(const QString& title, const QString& text, const QString& type, const QString& buttons)
{
    bool ticked = false;
    return ShowMessageForm(nullptr, title, text, type, buttons, QString(), QString(), ticked, -1);
}

int MessageDlgCheckEx(const QString& title, const QString& text, const QString& type,
                      const QString& buttons, const QString& pictureFile,
                      const QString& checkCaption, bool& ticked)
{
    return ShowMessageForm(nullptr, title, text, type, buttons, pictureFile, checkCaption, ticked, -1);
}

void ShowInfoMessage(const QString& text)
{
    Dialogs::MessageBox(QStringLiteral("Information"), text, {}, MessageDialogOwner());
}

void SetMessageDialogOwner(QWidget* owner) { g_owner = owner; }

bool QuestionStaysOnTop(const QWidget* owner)
{
    if (!owner || (owner->window()->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->windowFlags() & Qt::WindowStaysOnTopHint)) return true;
    return false;
}

QWidget* MessageDialogOwner()
{
    // The window that asks: a modal dialog that is open (the question belongs to it and must lie
    // over it, or it waits behind it), else the window the user works in (a tool window on top of
    // the others included); the main window only when the program has no active window.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    // Right after a dialog closed, the window it belonged to asks on (the active window may not
    // be that window again yet).
    if (g_closedOwner && g_closedOwner->isVisible()) return g_closedOwner.data();
    if (QWidget* active = QApplication::activeWindow()) return active;
    return g_owner.data();
}

void KeepClosedDialogOwner(QWidget* owner)
{
    if (!owner) return;
    g_closedOwner = owner->window();
    // Until the event loop runs again; by then the window system has activated a window.
    QTimer::singleShot(0, [] { g_closedOwner.clear(); });
}
