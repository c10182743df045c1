/*
 * Runs the log-on dialog: it fills the combo box from PlayerList, shows the chosen player's
 * picture, checks the typed password with PasswordMatches and ends with GameData.CurrentPlayer set
 * to the player's index, or -1 for Visitor and Cancel. Each programmatic show recentres the window
 * over its parent, resets CurrentPlayer to -1 and refills the list, so only a button press sets
 * the result.
 */
#include "play/forms/TPlrLogOn.h"

#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "game/Player_passwords.h"
#include "platform/Form_layout.h"
#include "platform/Form_place.h"
#include "platform/Graphics.h"
#include "platform/Paths.h"
#include "render/General_graphics.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include <memory>

TPlrLogOn* PlrLogOn = nullptr;

namespace {

// Side of the square picture box; LoadPlayerPicture scales to the box's actual width and height,
// so resizing imgPic changes the fitted size too.
constexpr int kPictureSize = 96;

}  // namespace

TPlrLogOn::TPlrLogOn(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("PlrLogOn"));
    setWindowTitle(QStringLiteral("Player Log On"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(330, 214);

    imgPic = new QLabel(this);
    imgPic->setObjectName(QStringLiteral("imgPic"));
    imgPic->setGeometry(10, 10, kPictureSize, kPictureSize);
    imgPic->setFrameShape(QFrame::StyledPanel);
    imgPic->setAlignment(Qt::AlignCenter);

    PlacedLabel(this, QStringLiteral("Select Player:"), 120, 8, 200);
    cmboPlr = new QComboBox(this);
    cmboPlr->setObjectName(QStringLiteral("cmboPlr"));
    cmboPlr->setGeometry(120, 28, 200, 26);
    PlacedLabel(this, QStringLiteral("Password:"), 120, 60, 200);
    ebPsw = new QLineEdit(this);
    ebPsw->setObjectName(QStringLiteral("ebPsw"));
    ebPsw->setGeometry(120, 80, 200, 26);
    ebPsw->setEchoMode(QLineEdit::Password);
    lblInf = new QLabel(QStringLiteral("Info:-"), this);
    lblInf->setObjectName(QStringLiteral("lblInf"));
    lblInf->setGeometry(10, 118, 310, 40);
    lblInf->setWordWrap(true);

    btnLogIn = PlacedButton(this, "btnLogIn", QStringLiteral("Log -In Now"), 10, 172, 110);
    btnLogIn->setToolTip(QStringLiteral("Log in as selected player"));
    btnLogIn->setDefault(true);
    btnVisitor = PlacedButton(this, "btnVisitor", QStringLiteral("Visitor"), 130, 172, 90);
    btnVisitor->setToolTip(QStringLiteral("Log in as a visitor"));
    btnCancel = PlacedButton(this, "btnCancel", QStringLiteral("Cancel"), 230, 172, 90);

    // activated is emitted only for a user's choice, not for setCurrentIndex in FillPlayerList;
    // cmboPlrChange refreshes just the picture, leaving the password and info text as they are.
    connect(cmboPlr, &QComboBox::activated, this, [this] { cmboPlrChange(); });
    connect(btnLogIn, &QPushButton::clicked, this, &TPlrLogOn::btnLogInClick);
    connect(btnVisitor, &QPushButton::clicked, this, &TPlrLogOn::btnVisitorClick);
    connect(btnCancel, &QPushButton::clicked, this, &TPlrLogOn::btnCancelClick);
}

TPlrLogOn::~TPlrLogOn()
{
    // Cleared only when the global points here, so destroying another instance leaves a newer
    // window's pointer intact.
    if (PlrLogOn == this) PlrLogOn = nullptr;
}

void TPlrLogOn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore from minimised is spontaneous; returning here keeps the typed password and the
    // reset CurrentPlayer.
    if (event->spontaneous()) return;   // the window came back from being minimised
    if (parentWidget()) CentreFormOver(this, parentWidget());
    FormActivate();
}

void TPlrLogOn::FormActivate()
{
    GameData.CurrentPlayer = -1;
    FillPlayerList();
}

void TPlrLogOn::FillPlayerList()
{
    cmboPlr->clear();
    for (const players_struct& p : PlayerList) cmboPlr->addItem(p.name);
    // An empty PlayerList gives index -1, which ShowSelectedPlayer treats as invalid: password box
    // disabled and the blank picture shown.
    cmboPlr->setCurrentIndex(PlayerList.empty() ? -1 : 0);
    ShowSelectedPlayer(cmboPlr->currentIndex());
}

void TPlrLogOn::ShowSelectedPlayer(int index)
{
    ebPsw->clear();
    const bool valid = index >= 0 && index < static_cast<int>(PlayerList.size());
    ebPsw->setEnabled(valid);
    LoadPlayerPicture(valid ? PlayerList[static_cast<std::size_t>(index)].picture : QString());
    lblInf->setText(QStringLiteral("Info:-"));
}

void TPlrLogOn::cmboPlrChange()
{
    const int index = cmboPlr->currentIndex();
    const bool valid = index >= 0 && index < static_cast<int>(PlayerList.size());
    LoadPlayerPicture(valid ? PlayerList[static_cast<std::size_t>(index)].picture : QString());
}

void TPlrLogOn::LoadPlayerPicture(const QString& file)
{
    TBitmap picture;
    // An empty name, a missing file or a failed load each fall through to the blank user picture.
    if (!file.isEmpty() && LocalFileExists(file) && picture.LoadFromFile(file)) {
        // The scaled copy is freed on leaving this block; a null result clears the box instead of
        // showing a picture.
        const std::unique_ptr<TBitmap> fitted(ScaleBitmap(&picture, imgPic->width(), imgPic->height()));
        imgPic->setPixmap(fitted ? QPixmap::fromImage(fitted->Image()) : QPixmap());
        return;
    }
    TBitmap blank;
    // When the blank picture is missing too, the box is emptied so an earlier player's picture
    // does not linger.
    if (blank.LoadFromFile(ProgramFolder + QStringLiteral("sys images/blank user.bmp")))
        imgPic->setPixmap(QPixmap::fromImage(blank.Image()));
    else
        imgPic->setPixmap(QPixmap());
}

void TPlrLogOn::btnLogInClick()
{
    const int index = cmboPlr->currentIndex();
    // With no player selected the click does nothing and the dialog stays open.
    if (index < 0 || index >= static_cast<int>(PlayerList.size())) return;
    // A wrong password keeps the dialog open with CurrentPlayer still -1 from FormActivate.
    if (!PasswordMatches(PlayerList[static_cast<std::size_t>(index)].password, ebPsw->text())) {
        lblInf->setText(QStringLiteral("Password incorrect, try again."));
        return;
    }
    GameData.CurrentPlayer = index;
    done(QDialog::Accepted);
}

void TPlrLogOn::btnVisitorClick()
{
    GameData.CurrentPlayer = -1;
    done(QDialog::Accepted);
}

void TPlrLogOn::btnCancelClick()
{
    GameData.CurrentPlayer = -1;
    done(QDialog::Rejected);
}

// Escape and the title-bar close button both arrive here and become Cancel, so CurrentPlayer ends
// at -1.
void TPlrLogOn::reject() { btnCancelClick(); }
