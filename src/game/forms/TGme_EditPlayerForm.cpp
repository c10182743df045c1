/*
 * Edits the game's players one at a time: name, password, picture, hidden-piece settings, search
 * ranges and replay delay, plus a read-only list of allies. FormActivate fills the player box on
 * each show and calls ShowPlayer, which loads one record into the controls while loading_ is set,
 * so SetFlag ignores that loading. Edits then set entries in ChangeFlags. Before another player is
 * shown, a player is added, the alliances editor opens or the dialog closes, StorePlayerFields
 * writes the controls back and RecordPendingChanges turns the flags into one replay entry.
 * Picture, hidden symbol and the two hidden-piece boxes write into PlayerList straight away; name,
 * password, ranges and replay delay wait for StorePlayerFields.
 */
#include "game/forms/TGme_EditPlayerForm.h"

#include "core/Program_folders.h"
#include "core/Game_records.h"
#include "game/Game_setup.h"
#include "game/Game_utilities.h"
#include "game/Game_visibility.h"
#include "game/Player_passwords.h"
#include "game/Player_rights.h"
#include "game/forms/TGMEAlliances.h"
#include "platform/Dialogs.h"
#include "platform/Form_layout.h"
#include "platform/Graphics.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "platform/TClickLabel.h"
#include "platform/TUpDown.h"
#include "game/Replay_recording.h"
#include "symbols/Symbol_sets.h"
#include "render/General_graphics.h"
#include "game/forms/TSelectSym.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>

#include <memory>

namespace {

// One change flag per index; SetFlag drops any index outside 0 to 9. The indices used here: 0 new
// player, 1 name, 2 password, 3 hidden pieces on or off and ranges, 4 hidden symbol and its
// override, 5 picture, 6 replay delay.
constexpr int kFlagCount = 10;
constexpr int kNameLength = 255;
constexpr int kPasswordLength = 64;

// A 0 to 10000 number box, 70 by 24 at x, y. Its edit is capped at 5 characters, the width of
// 10000. The edit is only touched when NamedNumberBox hands one back.
QSpinBox* Range(QWidget* parent, const char* name, const char* edit, int x, int y)
{
    QLineEdit* field = nullptr;
    QSpinBox* spin = NamedNumberBox(parent, name, edit, 0, 10000, field);
    if (field) field->setMaxLength(5);
    spin->setGeometry(x, y, 70, 24);
    return spin;
}

// An empty bitmap clears the label instead of showing a blank image.
void ShowPicture(TClickLabel* box, const TBitmap& picture)
{
    box->setPixmap(picture.Empty() ? QPixmap() : QPixmap::fromImage(picture.Image()));
}

QString SystemPicture(const char* name) { return ProgramFolder + QStringLiteral("sys images/") + QLatin1String(name); }

}  // namespace

// ChangeFlags starts as kFlagCount zeros, so RecordPendingChanges has nothing to record until an
// edit sets a flag.
TGme_EditPlayerForm::TGme_EditPlayerForm(QWidget* owner) : QDialog(owner), ChangeFlags(kFlagCount, 0)
{
    setObjectName(QStringLiteral("Gme_EditPlayerForm"));
    setWindowTitle(QStringLiteral("Players"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(470, 420);

    PlacedLabel(this, QStringLiteral("Select Player:"), 10, 8, 200);
    cmboPlr = new QComboBox(this);
    cmboPlr->setObjectName(QStringLiteral("cmboPlr"));
    cmboPlr->setGeometry(10, 28, 220, 26);
    btnAddPlr = PlacedButton(this, "btnAddPlr", QStringLiteral("Add Player"), 240, 27, 105);
    btnDelPlr = PlacedButton(this, "btnDelPlr", QStringLiteral("Delete Player"), 352, 27, 108);

    pnlPic = new QGroupBox(QStringLiteral("Picture"), this);
    pnlPic->setObjectName(QStringLiteral("pnlPic"));
    pnlPic->setGeometry(10, 62, 110, 124);
    imgPic = new TClickLabel(pnlPic, QStringLiteral("imgPic"));
    imgPic->setGeometry(8, 22, 94, 94);
    imgPic->setScaledContents(true);
    imgPic->setToolTip(QStringLiteral("Left click: choose a picture; right click: clear it"));

    pnlName = new QGroupBox(QStringLiteral("Name"), this);
    pnlName->setObjectName(QStringLiteral("pnlName"));
    pnlName->setGeometry(130, 62, 330, 58);
    edtPlrNam = new QLineEdit(pnlName);
    edtPlrNam->setObjectName(QStringLiteral("edtPlrNam"));
    edtPlrNam->setGeometry(8, 24, 314, 24);
    edtPlrNam->setMaxLength(kNameLength);

    pnlPsw = new QGroupBox(QStringLiteral("Password"), this);
    pnlPsw->setObjectName(QStringLiteral("pnlPsw"));
    pnlPsw->setGeometry(130, 126, 330, 60);
    edtPsw = new QLineEdit(pnlPsw);
    edtPsw->setObjectName(QStringLiteral("edtPsw"));
    edtPsw->setGeometry(8, 24, 314, 24);
    edtPsw->setEchoMode(QLineEdit::Password);
    edtPsw->setMaxLength(kPasswordLength);

    auto* hidden = new QGroupBox(QStringLiteral("Hidden Pieces"), this);
    hidden->setGeometry(10, 194, 450, 100);
    imgSym = new TClickLabel(hidden, QStringLiteral("imgSym"));
    imgSym->setGeometry(8, 22, 60, 60);
    imgSym->setScaledContents(true);
    imgSym->setToolTip(QStringLiteral("Left click: choose the hidden symbol; right click: clear it"));
    cbUseHidden = PlacedCheckBox(hidden, "cbUseHidden", QStringLiteral("Use Hidden Pieces"), 78, 22, 170);
    cbUseHiddenSymbol = PlacedCheckBox(hidden, "cbUseHiddenSymbol", QStringLiteral("Override Hidden Symbols"), 78, 50, 190);
    PlacedLabel(hidden, QStringLiteral("Short:"), 280, 24, 60);
    UpDown1 = Range(hidden, "UpDown1", "Edit2", 340, 20);
    PlacedLabel(hidden, QStringLiteral("Long:"), 280, 56, 60);
    UpDown3 = Range(hidden, "UpDown3", "Edit5", 340, 52);

    PlacedLabel(this, QStringLiteral("Replay Delay"), 10, 304, 100);
    UpDown2 = Range(this, "UpDown2", "Edit4", 110, 300);
    cbGmeMaster = PlacedCheckBox(this, "cbGmeMaster", QStringLiteral("Game Master Rights"), 10, 336, 180);
    cbGmeMaster->setEnabled(false);

    PlacedLabel(this, QStringLiteral("Allies:"), 240, 302, 100);
    lbAllies = new QListWidget(this);
    lbAllies->setObjectName(QStringLiteral("lbAllies"));
    lbAllies->setGeometry(240, 322, 120, 88);
    btnAlliances = PlacedButton(this, "btnAlliances", QStringLiteral("Edit Alliances"), 366, 322, 94);
    btnDne = PlacedButton(this, "btnDne", QStringLiteral("Done"), 366, 382, 94);

    // activated comes only from the user's choice, never from setCurrentIndex, so reloading the
    // box does not switch players.
    connect(cmboPlr, &QComboBox::activated, this, [this] { cmboPlrChange(); });
    connect(btnAddPlr, &QPushButton::clicked, this, &TGme_EditPlayerForm::btnAddPlrClick);
    connect(btnDelPlr, &QPushButton::clicked, this, &TGme_EditPlayerForm::btnDelPlrClick);
    connect(imgPic, &TClickLabel::LeftPressed, this, [this] { imgPicLeftPress(); });
    connect(imgPic, &TClickLabel::RightPressed, this, [this] { imgPicRightPress(); });
    connect(imgSym, &TClickLabel::LeftPressed, this, [this] { imgSymLeftPress(); });
    connect(imgSym, &TClickLabel::RightPressed, this, [this] { imgSymRightPress(); });
    connect(cbUseHidden, &QCheckBox::clicked, this, [this] { cbUseHiddenClick(); });
    connect(cbUseHiddenSymbol, &QCheckBox::clicked, this, [this] { cbUseHiddenSymbolClick(); });
    // textEdited fires for typing only, not for setText, so loading a name does not mark it
    // changed.
    connect(edtPlrNam, &QLineEdit::textEdited, this, [this] {
        SetFlag(1);
        // The player box names the player as he is being renamed.
        if (IsValidPlayer(ShownPlayer) && ShownPlayer < cmboPlr->count() && !edtPlrNam->text().trimmed().isEmpty())
            cmboPlr->setItemText(ShownPlayer, edtPlrNam->text());
    });
    // Only a typed password replaces the stored one. The box is always shown empty, so an
    // untouched box leaves the record's password as it was.
    connect(edtPsw, &QLineEdit::textEdited, this, [this] {
        PasswordTyped = true;
        SetFlag(2);
    });
    // valueChanged also fires for setValue, which is why ShowPlayer and StorePlayerFields set
    // loading_ around their setValue calls.
    for (QSpinBox* s : {UpDown1, UpDown3})
        connect(s, &QSpinBox::valueChanged, this, [this] { SetFlag(3); });
    connect(UpDown2, &QSpinBox::valueChanged, this, [this] { SetFlag(6); });
    connect(btnAlliances, &QPushButton::clicked, this, &TGme_EditPlayerForm::btnAlliancesClick);
    connect(btnDne, &QPushButton::clicked, this, &TGme_EditPlayerForm::btnDneClick);
}

void TGme_EditPlayerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a program-made show refreshes the form. A spontaneous show from the window system, such
    // as a restore, keeps the current edits.
    if (!event->spontaneous()) FormActivate();
}

void TGme_EditPlayerForm::SetFlag(int index)
{
    if (loading_ || index < 0 || index >= kFlagCount) return;
    ChangeFlags[static_cast<std::size_t>(index)] = 1;
}

void TGme_EditPlayerForm::EnablePanels(bool on)
{
    for (QWidget* w : {pnlPic, pnlName, pnlPsw}) w->setEnabled(on);
}

// Enables everything first; then ShowPlayer disables add, delete and the panels when no player is
// current. The restricted case then locks the player box, add and delete.
void TGme_EditPlayerForm::FormActivate()
{
    EnsureGameMaster();
    PrepareAllianceLists();
    {
        // Blocks the box's signals while it is cleared and refilled, one item per PlayerList
        // entry, so list index equals player index.
        const QSignalBlocker block(cmboPlr);
        cmboPlr->clear();
        for (const players_struct& p : PlayerList) cmboPlr->addItem(p.name);
    }
    EnablePanels(true);
    cmboPlr->setEnabled(true);
    btnAddPlr->setEnabled(true);
    btnDelPlr->setEnabled(true);
    // In play, or where passwords guard the sides, a player edits his own record only.
    const bool restricted = OwnObjectsOnly() || PlayRulesBindViewer();
    ShowPlayer(IsValidPlayer(GameData.CurrentPlayer) ? GameData.CurrentPlayer : -1);
    if (restricted) {
        cmboPlr->setEnabled(false);
        btnAddPlr->setEnabled(false);
        btnDelPlr->setEnabled(false);
    }
    // Delete stays enabled only if ShowPlayer left it on (a player is shown), the game is before
    // turn 1 and the viewer is unrestricted.
    btnDelPlr->setEnabled(btnDelPlr->isEnabled() && GameData.CurrentTurn < 1 && !restricted);
}

void TGme_EditPlayerForm::ShowPlayer(int player)
{
    // Keeps SetFlag from counting the programmatic loads below; both exits clear it again.
    loading_ = true;
    ShownPlayer = IsValidPlayer(player) ? player : -1;
    PasswordTyped = false;
    {
        const QSignalBlocker block(cmboPlr);
        // An invalid player gives index -1, which leaves the box with no selection.
        cmboPlr->setCurrentIndex(ShownPlayer);
    }
    edtPsw->clear();
    if (ShownPlayer < 0) {
        EnablePanels(false);
        edtPlrNam->clear();
        edtPsw->setPlaceholderText(QString());
        btnAddPlr->setEnabled(false);
        btnDelPlr->setEnabled(false);
        cbUseHidden->setChecked(false);
        cbUseHiddenSymbol->setChecked(false);
        btnAlliances->setEnabled(false);
        lbAllies->clear();
        DrawPicture();
        DrawHiddenSymbol();
        loading_ = false;
        return;
    }
    EnablePanels(true);
    btnAlliances->setEnabled(true);
    players_struct& p = PlayerList[static_cast<std::size_t>(ShownPlayer)];
    edtPlrNam->setText(p.name);
    const int set = p.hiddenPieceSymbolSet;
    const bool setLoaded = set >= 0 && set < static_cast<int>(UnitSymbolSets.size());
    // A hidden symbol outside the loaded sets is reset in the record itself. For example, set 2
    // with only sets 0 and 1 loaded becomes symbol -1, set 0.
    if (p.hiddenPieceSymbol < 0 || !setLoaded ||
        p.hiddenPieceSymbol >= static_cast<int>(UnitSymbolSets[static_cast<std::size_t>(set)].Symbols.size())) {
        p.hiddenPieceSymbol = -1;
        p.hiddenPieceSymbolSet = 0;
    }
    cbUseHidden->setChecked(p.useHiddenPieces != 0);
    cbUseHiddenSymbol->setChecked(p.overrideHiddenSymbols != 0);
    DrawHiddenSymbol();
    DrawPicture();
    // The box never shows what is stored, only whether something is.
    edtPsw->setPlaceholderText(p.password.isEmpty() ? QStringLiteral("(no password)") : QStringLiteral("(password set)"));
    UpDown1->setValue(p.searchShort);
    UpDown3->setValue(p.searchLong);
    UpDown2->setValue(p.replayDelay);
    // What decides what anyone sees (hidden pieces, their symbols, the search ranges) is fixed once
    // the game has begun, but for game-master rights; name, picture and password stay the
    // player's, and the alliances editor adds no ally then.
    const bool sight = ViewerMaySetSightValues();
    for (QWidget* w : std::initializer_list<QWidget*>{cbUseHidden, cbUseHiddenSymbol, imgSym}) w->setEnabled(sight);
    // The ranges are editable only when sight values may be set and hidden pieces are on.
    UpDown1->setEnabled(sight && cbUseHidden->isChecked());
    UpDown3->setEnabled(sight && cbUseHidden->isChecked());
    FillAllies();
    cbGmeMaster->setChecked(p.gameMaster != 0);
    // The checkbox only displays the right; it is never user-editable, so StorePlayerFields writes
    // back what was loaded.
    cbGmeMaster->setEnabled(false);
    loading_ = false;
}

// Writes the controls back into the shown player's record; nothing happens when no player is
// shown.
void TGme_EditPlayerForm::StorePlayerFields()
{
    if (!IsValidPlayer(ShownPlayer)) return;
    players_struct& p = PlayerList[static_cast<std::size_t>(ShownPlayer)];
    const bool sight = ViewerMaySetSightValues();
    if (sight) {
        p.useHiddenPieces = cbUseHidden->isChecked() ? 1 : 0;
        p.overrideHiddenSymbols = cbUseHiddenSymbol->isChecked() ? 1 : 0;
        // Equal ranges pass. Short 8 with long 5 gives a warning, and both boxes fall back to the
        // stored values.
        if (UpDown1->value() > UpDown3->value()) {
            // A short range beyond the long one would hide what stands between them.
            MessageDlgEx(QStringLiteral("Players"),
                         QStringLiteral("The short range cannot be greater than the long range; the ranges of ") + p.name +
                             QStringLiteral(" are left as they were."),
                         QStringLiteral("mtWarning"), QStringLiteral("OK"));
            // loading_ is saved and restored rather than cleared, so a call made while loading
            // stays silent.
            const bool wasLoading = loading_;
            loading_ = true;
            UpDown1->setValue(p.searchShort);
            UpDown3->setValue(p.searchLong);
            loading_ = wasLoading;
        } else {
            p.searchShort = UpDown1->value();
            p.searchLong = UpDown3->value();
        }
    }
    if (PasswordTyped) {
        // The stored form comes from StoredPasswordOf, not the typed text. The box is then emptied
        // again and only the placeholder tells whether a password exists.
        p.password = StoredPasswordOf(edtPsw->text());
        PasswordTyped = false;
        edtPsw->clear();
        edtPsw->setPlaceholderText(p.password.isEmpty() ? QStringLiteral("(no password)") : QStringLiteral("(password set)"));
    }
    p.replayDelay = UpDown2->value();
    // A name of only spaces counts as blank and is refused. Otherwise the text is stored as typed,
    // untrimmed.
    if (edtPlrNam->text().trimmed().isEmpty()) {
        MessageDlgEx(QStringLiteral("Players"),
                     QStringLiteral("A player needs a name; the name is left as \"") + p.name + QStringLiteral("\"."),
                     QStringLiteral("mtWarning"), QStringLiteral("OK"));
        const bool wasLoading = loading_;
        loading_ = true;
        edtPlrNam->setText(p.name);
        loading_ = wasLoading;
    } else {
        p.name = edtPlrNam->text();
    }
    p.gameMaster = cbGmeMaster->isChecked() ? 1 : 0;
    // Keeps the player box in step with the stored name, including a refused one put back.
    if (ShownPlayer < cmboPlr->count()) cmboPlr->setItemText(ShownPlayer, p.name);
}

// All set flags go out as one replay entry for the shown player. The flags are cleared even when
// no player is shown, so they never carry over to the next player.
void TGme_EditPlayerForm::RecordPendingChanges()
{
    const bool any = std::any_of(ChangeFlags.begin(), ChangeFlags.end(), [](int f) { return f != 0; });
    if (!any) return;
    if (IsValidPlayer(ShownPlayer)) RecordPlayerSettingsReplay(ShownPlayer, ChangeFlags);
    std::fill(ChangeFlags.begin(), ChangeFlags.end(), 0);
}

void TGme_EditPlayerForm::FillAllies()
{
    lbAllies->clear();
    // Only the names of the allies ValidAllies returns for the shown player; with no player the
    // list stays empty.
    for (int ally : ValidAllies(ShownPlayer)) lbAllies->addItem(PlayerList[static_cast<std::size_t>(ally)].name);
}

void TGme_EditPlayerForm::DrawPicture()
{
    TBitmap picture;
    const QString file = IsValidPlayer(ShownPlayer) ? PlayerList[static_cast<std::size_t>(ShownPlayer)].picture : QString();
    // Falls back to the system blank picture when there is no player, no file, a missing file or a
    // failed load.
    if (file.isEmpty() || !LocalFileExists(file) || !picture.LoadFromFile(file))
        picture.LoadFromFile(SystemPicture("blank user.bmp"));
    ShowPicture(imgPic, picture);
}

void TGme_EditPlayerForm::DrawHiddenSymbol()
{
    if (IsValidPlayer(ShownPlayer)) {
        const players_struct& p = PlayerList[static_cast<std::size_t>(ShownPlayer)];
        // The player's own hidden symbol shows only with the override on and a symbol chosen;
        // everything else, including a failed draw, shows the system hidden picture.
        if (p.overrideHiddenSymbols != 0 && p.hiddenPieceSymbol >= 0) {
            std::unique_ptr<TBitmap> symbol;
            DrawSymbolBitmap(UnitSetKind, p.hiddenPieceSymbolSet, p.hiddenPieceSymbol, -1, symbol);
            if (symbol) {
                ShowPicture(imgSym, *symbol);
                return;
            }
        }
    }
    TBitmap hidden;
    hidden.LoadFromFile(SystemPicture("hidden.bmp"));
    ShowPicture(imgSym, hidden);
}

void TGme_EditPlayerForm::cmboPlrChange()
{
    // The chosen index is read first; the previous player's fields are then stored before
    // ShowPlayer overwrites the controls.
    const int chosen = cmboPlr->currentIndex();
    StorePlayerFields();
    // Changes travel with the player they were made to.
    RecordPendingChanges();
    ShowPlayer(chosen);
}

void TGme_EditPlayerForm::btnAddPlrClick()
{
    StorePlayerFields();
    RecordPendingChanges();
    // The alliance lists are prepared again once the player count has changed. The new entry is
    // appended, so its box index matches p.
    const int p = AddPlayer();
    PrepareAllianceLists();
    cmboPlr->addItem(PlayerList[static_cast<std::size_t>(p)].name);
    ShowPlayer(p);
    // Set after ShowPlayer, which has cleared loading_, so the flag counts. It is recorded at once
    // as the new player's own entry.
    SetFlag(0);
    RecordPendingChanges();
}

void TGme_EditPlayerForm::btnDelPlrClick()
{
    // Repeats the button's conditions, so deletion only happens for a shown player before turn 1
    // in an unrestricted game.
    if (!IsValidPlayer(ShownPlayer) || GameData.CurrentTurn >= 1 || OwnObjectsOnly() || PlayRulesBindViewer()) return;
    StorePlayerFields();
    RecordPendingChanges();
    DeletePlayer(ShownPlayer);
    // Player indices shift after a deletion, so the whole form is rebuilt and the current player
    // shown again.
    FormActivate();
}

void TGme_EditPlayerForm::imgPicLeftPress()
{
    if (!IsValidPlayer(ShownPlayer)) return;
    const QString path = Dialogs::OpenFile(QStringLiteral("Select Image for Player"),
                                           QStringLiteral("Windows Bitmap Files (*.BMP)|*.bmp|All Files|*.*"),
                                           ProgramFolder, QString(), this);
    // A cancelled dialog returns an empty path, and the record stays unchanged.
    if (path.isEmpty() || !LocalFileExists(path)) return;
    // The path is stored in the record at once, not through StorePlayerFields.
    PlayerList[static_cast<std::size_t>(ShownPlayer)].picture = path;
    DrawPicture();
    SetFlag(5);
}

void TGme_EditPlayerForm::imgPicRightPress()
{
    if (!IsValidPlayer(ShownPlayer)) return;
    PlayerList[static_cast<std::size_t>(ShownPlayer)].picture.clear();
    DrawPicture();
    SetFlag(5);
}

void TGme_EditPlayerForm::imgSymLeftPress()
{
    if (!IsValidPlayer(ShownPlayer) || !ViewerMaySetSightValues() || UnitSymbolSets.empty()) return;
    players_struct& p = PlayerList[static_cast<std::size_t>(ShownPlayer)];
    const std::unique_ptr<TSelectSym> picker(new TSelectSym(this));
    // With no symbol chosen (-1), the picker opens at symbol 0; only a result of 1 takes the pick.
    picker->SetMode(1, UnitSetKind, std::max(0, p.hiddenPieceSymbol), p.hiddenPieceSymbolSet);
    if (Dialogs::ShowModal(picker.get()) != 1) return;
    p.hiddenPieceSymbol = picker->PickSymbol;
    p.hiddenPieceSymbolSet = picker->PickSet;
    // Choosing a symbol also turns hidden pieces on in both the box and the record, and enables
    // the ranges.
    cbUseHidden->setChecked(true);
    p.useHiddenPieces = 1;
    UpDown1->setEnabled(true);
    UpDown3->setEnabled(true);
    DrawHiddenSymbol();
    SetFlag(4);
}

void TGme_EditPlayerForm::imgSymRightPress()
{
    if (!IsValidPlayer(ShownPlayer) || !ViewerMaySetSightValues()) return;
    players_struct& p = PlayerList[static_cast<std::size_t>(ShownPlayer)];
    // Clearing uses the same empty state as ShowPlayer's repair: symbol -1, set 0.
    p.hiddenPieceSymbol = -1;
    p.hiddenPieceSymbolSet = 0;
    DrawHiddenSymbol();
    SetFlag(4);
}

void TGme_EditPlayerForm::cbUseHiddenClick()
{
    if (!ViewerMaySetSightValues()) return;
    const bool on = cbUseHidden->isChecked();
    UpDown1->setEnabled(on);
    UpDown3->setEnabled(on);
    // Written to the record at once, and the ranges follow the box. The flag is shared with the
    // ranges, since both decide what hidden pieces show.
    if (IsValidPlayer(ShownPlayer)) PlayerList[static_cast<std::size_t>(ShownPlayer)].useHiddenPieces = on ? 1 : 0;
    DrawHiddenSymbol();
    SetFlag(3);
}

void TGme_EditPlayerForm::cbUseHiddenSymbolClick()
{
    if (!ViewerMaySetSightValues()) return;
    if (IsValidPlayer(ShownPlayer))
        PlayerList[static_cast<std::size_t>(ShownPlayer)].overrideHiddenSymbols = cbUseHiddenSymbol->isChecked() ? 1 : 0;
    DrawHiddenSymbol();
    SetFlag(4);
}

void TGme_EditPlayerForm::btnAlliancesClick()
{
    if (!IsValidPlayer(ShownPlayer)) return;
    // The record is stored and recorded first, so the alliances editor works on current values.
    // The editor is destroyed at the end of the block, before the list is refilled from what it
    // left.
    StorePlayerFields();
    RecordPendingChanges();
    {
        const std::unique_ptr<TGMEAlliances> editor(new TGMEAlliances(this, ShownPlayer));
        Dialogs::ShowModal(editor.get());
    }
    FillAllies();
}

void TGme_EditPlayerForm::btnDneClick()
{
    // The last edits are stored and recorded before the dialog closes with Accepted.
    StorePlayerFields();
    RecordPendingChanges();
    done(QDialog::Accepted);
}
