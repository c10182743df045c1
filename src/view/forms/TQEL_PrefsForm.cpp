/*
 * Edits the global Prefs and PrefSaveMapPosition in a fixed-size tool dialog. Colour and image
 * choices are written into Prefs at once and the swatches redrawn; the two check boxes are copied
 * only by OK, which then saves the preferences file. FormActivate loads the controls on the first
 * show, and activating_ keeps the scheme handlers from acting while buttons are set by code. The
 * table swatch shows the chosen image stretched to the swatch size, or a plain fill of the table
 * colour when no image loads.
 */
#include "view/forms/TQEL_PrefsForm.h"

#include "state/Edition.h"

#include "core/Layer_store.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "platform/Dialogs.h"
#include "platform/Form_place.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "platform/Message_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {
// The swatch size in pixels; both the labels and the images drawn into them use it, so each
// picture fills its label exactly.
constexpr int kSwatchW = 60;
constexpr int kSwatchH = 40;
}  // namespace

TQEL_PrefsForm::TQEL_PrefsForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("QEL_PrefsForm"));
    setWindowTitle(QStringLiteral("QEL 3 Preferences"));
    // A tool window with a title but, because CustomizeWindowHint is set without a close hint, no
    // title-bar buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(330, 300);

    SaveMapPosCB = new QCheckBox(QStringLiteral("Save Map Position"), this);
    SaveMapPosCB->setObjectName(QStringLiteral("SaveMapPosCB"));
    SaveMapPosCB->setGeometry(12, 10, 200, 20);

    GroupBox1 = new QGroupBox(QStringLiteral("Colors"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 36, 314, 110);
    auto* tableLabel = new QLabel(QStringLiteral("Table Color"), GroupBox1);
    tableLabel->setGeometry(10, 20, 90, 16);
    imgTblClr = new QLabel(GroupBox1);
    imgTblClr->setObjectName(QStringLiteral("imgTblClr"));
    imgTblClr->setGeometry(10, 40, kSwatchW, kSwatchH);
    imgTblClr->setFrameShape(QFrame::Box);
    btnClrTblImg = new QPushButton(QStringLiteral("Clear"), GroupBox1);
    btnClrTblImg->setObjectName(QStringLiteral("btnClrTblImg"));
    btnClrTblImg->setGeometry(76, 40, 70, 20);
    btnTblImg = new QPushButton(QStringLiteral("Set Image"), GroupBox1);
    btnTblImg->setObjectName(QStringLiteral("btnTblImg"));
    btnTblImg->setGeometry(76, 62, 70, 20);
    auto* hotLabel = new QLabel(QStringLiteral("Selected Location Color"), GroupBox1);
    hotLabel->setGeometry(160, 20, 150, 16);
    imgHotLocClr = new QLabel(GroupBox1);
    imgHotLocClr->setObjectName(QStringLiteral("imgHotLocClr"));
    imgHotLocClr->setGeometry(160, 40, kSwatchW, kSwatchH);
    imgHotLocClr->setFrameShape(QFrame::Box);

    GroupBox2 = new QGroupBox(QStringLiteral("Show Game Messages"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(8, 152, 314, 48);
    Msg00CB = new QCheckBox(QStringLiteral("Remove Symbol Warning"), GroupBox2);
    Msg00CB->setObjectName(QStringLiteral("Msg00CB"));
    Msg00CB->setGeometry(10, 20, 250, 20);

    GroupBox3 = new QGroupBox(QStringLiteral("UI Color Scheme"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(8, 206, 314, 48);
    rbLtUI = new QRadioButton(QStringLiteral("Light"), GroupBox3);
    rbLtUI->setObjectName(QStringLiteral("rbLtUI"));
    rbLtUI->setGeometry(10, 20, 100, 20);
    rbDkUI = new QRadioButton(QStringLiteral("Dark"), GroupBox3);
    rbDkUI->setObjectName(QStringLiteral("rbDkUI"));
    rbDkUI->setGeometry(120, 20, 100, 20);

    DefaultBtn = new QPushButton(QStringLiteral("Reset Preferences to Default"), this);
    DefaultBtn->setObjectName(QStringLiteral("DefaultBtn"));
    DefaultBtn->setGeometry(8, 264, 200, 26);
    OKBtn = new QPushButton(QStringLiteral("Ok"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(232, 264, 90, 26);
    OKBtn->setDefault(true);

    // Labels and group boxes have no click signal, so the two clickable areas are watched through
    // eventFilter instead.
    imgTblClr->installEventFilter(this);
    GroupBox1->installEventFilter(this);
    connect(btnTblImg, &QPushButton::clicked, this, &TQEL_PrefsForm::btnTblImgClick);
    connect(btnClrTblImg, &QPushButton::clicked, this, &TQEL_PrefsForm::btnClrTblImgClick);
    connect(rbLtUI, &QRadioButton::clicked, this, &TQEL_PrefsForm::rbLtUIClick);
    connect(rbDkUI, &QRadioButton::clicked, this, &TQEL_PrefsForm::rbDkUIClick);
    connect(DefaultBtn, &QPushButton::clicked, this, &TQEL_PrefsForm::DefaultBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TQEL_PrefsForm::OKBtnClick);
}

void TQEL_PrefsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget()) CentreFormOver(this, parentWidget());
    // The controls are loaded on the first show only; showing the same object again keeps the
    // control states as they were left.
    if (!activated_) FormActivate();
}

bool TQEL_PrefsForm::eventFilter(QObject* watched, QEvent* event)
{
    // The colour choice starts on a release, not on a press; returning true ends the event's
    // handling, so nothing else acts on that click.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == imgTblClr) {
            imgTblClrClick();
            return true;
        }
        // GroupBox1 sees releases on its own area; the buttons inside it accept their own clicks
        // and do not pass them up.
        if (watched == GroupBox1) {
            GroupBox1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TQEL_PrefsForm::FormActivate()
{
    activated_ = true;
    activating_ = true;
    SaveMapPosCB->setChecked(PrefSaveMapPosition != 0);
    // An empty flag list gets a single set flag so that index 0 can be read; OKBtnClick applies
    // the same rule.
    if (Prefs.PrefMessageFlags.empty()) Prefs.PrefMessageFlags = {1};
    Msg00CB->setChecked(Prefs.PrefMessageFlags[0] != 0);
    DrawTablePreview();
    FillSwatch(imgHotLocClr, Prefs.PrefSelectedLocationColor);
    // A non-zero scheme selects Light and zero selects Dark; rbLtUIClick and rbDkUIClick write 1
    // and 0 back.
    if (Prefs.PrefUIScheme != 0)
        rbLtUI->setChecked(true);
    else
        rbDkUI->setChecked(true);
    activating_ = false;
}

void TQEL_PrefsForm::imgTblClrClick()
{
    TColor c = static_cast<TColor>(Prefs.PrefTableColor);
    // A cancelled colour dialog leaves both Prefs and the swatch unchanged.
    if (!Dialogs::ChooseColour(c, this)) return;
    // The new colour goes into Prefs at once; only writing the file waits for OK.
    Prefs.PrefTableColor = static_cast<std::int32_t>(c);
    FillSwatch(imgTblClr, Prefs.PrefTableColor);
}

void TQEL_PrefsForm::GroupBox1Click()
{
    TColor c = static_cast<TColor>(Prefs.PrefSelectedLocationColor);
    if (!Dialogs::ChooseColour(c, this)) return;
    Prefs.PrefSelectedLocationColor = static_cast<std::int32_t>(c);
    FillSwatch(imgHotLocClr, Prefs.PrefSelectedLocationColor);
}

void TQEL_PrefsForm::btnTblImgClick()
{
    const QString file = Dialogs::OpenFile(QStringLiteral("Select Image for Table"),
                                           QStringLiteral("Windows Bitmap Files (*.BMP)|*.bmp|All Files|*.*"),
                                           ProgramFolder, QString(), this);
    // A cancelled dialog, or a name with no file behind it, keeps the current image.
    if (file.isEmpty() || !LocalFileExists(file)) return;
    Prefs.PrefTableImageName = file;
    DrawTablePreview();
}

void TQEL_PrefsForm::btnClrTblImgClick()
{
    // Both the loaded bitmap and the name are cleared, so DrawTablePreview finds nothing to load
    // and paints the table colour.
    Prefs.TableImageBitmap.reset();
    Prefs.PrefTableImageName.clear();
    DrawTablePreview();
}

void TQEL_PrefsForm::ShowSchemeNotice()
{
    MessageDlgEx(QStringLiteral("Color Scheme"),
                 QStringLiteral("The new UI color scheme will be applied the next time ") +
                     CurrentEdition().ApplicationTitle + QStringLiteral(" is loaded."),
                 QStringLiteral("mtInformation"), QStringLiteral("OK"));
}

void TQEL_PrefsForm::rbLtUIClick()
{
    // While FormActivate or DefaultBtnClick sets the buttons, activating_ makes these handlers
    // return, so neither the scheme nor the notice changes.
    if (activating_) return;
    Prefs.PrefUIScheme = 1;
    ShowSchemeNotice();
}

void TQEL_PrefsForm::rbDkUIClick()
{
    if (activating_) return;
    Prefs.PrefUIScheme = 0;
    ShowSchemeNotice();
}

void TQEL_PrefsForm::DefaultBtnClick()
{
    // The check-box defaults only appear in the controls until OKBtnClick copies them into the
    // preferences; the colours and the scheme go into Prefs here directly.
    SaveMapPosCB->setChecked(true);
    Msg00CB->setChecked(true);
    Prefs.PrefUIScheme = 1;
    Prefs.PrefTableColor = 12632256;
    Prefs.PrefSelectedLocationColor = 255;
    // The window shows what OK will save: the light scheme (quietly, without the notice).
    activating_ = true;
    rbLtUI->setChecked(true);
    activating_ = false;
    FillSwatch(imgTblClr, Prefs.PrefTableColor);
    FillSwatch(imgHotLocClr, Prefs.PrefSelectedLocationColor);
}

void TQEL_PrefsForm::OKBtnClick()
{
    // The check-box states reach the globals only here. After the swatches are redrawn from Prefs,
    // SavePreferences writes the file and the dialog closes as accepted.
    PrefSaveMapPosition = SaveMapPosCB->isChecked() ? 1 : 0;
    if (Prefs.PrefMessageFlags.empty()) Prefs.PrefMessageFlags = {1};
    Prefs.PrefMessageFlags[0] = Msg00CB->isChecked() ? 1 : 0;
    DrawTablePreview();
    FillSwatch(imgHotLocClr, Prefs.PrefSelectedLocationColor);
    SavePreferences();
    done(QDialog::Accepted);
}

void TQEL_PrefsForm::DrawTablePreview()
{
    // Fallback example: a saved name of D:/old/felt.bmp that no longer exists makes the preview
    // try ProgramFolder + "sys images\felt.bmp" instead.
    QString s = Prefs.PrefTableImageName;
    if (s.isEmpty() || !LocalFileExists(s))
        s = ProgramFolder + QStringLiteral("sys images\\") + ExtractFileName(Prefs.PrefTableImageName);
    // An empty file part means there is no image to try, so the swatch falls back to the colour.
    if (!ExtractFileName(s).isEmpty() && LocalFileExists(s)) {
        // The bitmap loaded here stays in Prefs.TableImageBitmap and replaces any earlier one; a
        // failed load leaves that bitmap empty.
        Prefs.TableImageBitmap.reset();
        Prefs.TableImageBitmap = std::make_unique<TBitmap>();
        if (Prefs.TableImageBitmap->LoadFromFile(s)) {
            // The image is stretched to the 60x40 swatch whatever its own proportions are.
            QImage img(kSwatchW, kSwatchH, QImage::Format_RGB32);
            QPainter p(&img);
            p.drawImage(img.rect(), Prefs.TableImageBitmap->Image());
            p.end();
            imgTblClr->setPixmap(QPixmap::fromImage(img));
            return;
        }
        Prefs.TableImageBitmap.reset();
    }
    FillSwatch(imgTblClr, Prefs.PrefTableColor);
}

void TQEL_PrefsForm::FillSwatch(QLabel* swatch, int colour)
{
    QImage img(kSwatchW, kSwatchH, QImage::Format_RGB32);
    // The stored TColor integer is converted by TColorToQRgb before the fill.
    img.fill(QColor::fromRgb(TColorToQRgb(static_cast<TColor>(colour))));
    swatch->setPixmap(QPixmap::fromImage(img));
}

QImage TQEL_PrefsForm::SwatchImage(const QLabel* swatch) const
{
    // A null label gives a null QImage; otherwise the result is the pixmap last set by FillSwatch
    // or DrawTablePreview.
    return swatch ? swatch->pixmap().toImage() : QImage();
}
