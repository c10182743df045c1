/*
 * Runs the "Select Cards" dialog. SetupCardSelect picks the source groups. ShowSource fills the
 * tick list from the chosen group's off-map pile, a click on a row draws that card, and Done moves
 * the ticked cards into Target. Sources maps combo items to groups and Rows maps list rows to
 * cards, so each is refilled together with its widget. done is overridden so that every way of
 * closing, the close box included, returns 1 once cards have moved and -1 otherwise.
 */
#include "play/forms/TGMECardSelect.h"

#include "controls/Game_form_controls.h"
#include "core/Game_records.h"
#include "game/Gme_card_stuff.h"
#include "render/General_graphics.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The picture is drawn at the same size as Image1, so it fills the box exactly.
constexpr int kPictureWidth = 120;
constexpr int kPictureHeight = 160;

}  // namespace

void SetupCardSelect(TGMECardSelect* dialog, int source, int target)
{
    if (!dialog) return;
    dialog->Target = target;
    dialog->Sources.clear();
    // A group is a source when it is not the target, matches the given source (any group when
    // source is negative) and is open to the viewer. For example, source -1 and target 2 with four
    // open groups gives Sources {0,1,3}.
    for (int g = 0; g < static_cast<int>(CardContainers.size()); ++g)
        if (g != target && (source < 0 || g == source) && CardGroupOpenToViewer(g)) dialog->Sources.push_back(g);
    {
        // Signals are muted while the items are replaced; the one showing of a source happens in
        // the ShowSource call below.
        const QSignalBlocker block(dialog->cmboCrdSrc);
        dialog->cmboCrdSrc->clear();
        for (int g : dialog->Sources) dialog->cmboCrdSrc->addItem(CardContainers[static_cast<std::size_t>(g)].name);
        dialog->cmboCrdSrc->setCurrentIndex(dialog->Sources.empty() ? -1 : 0);
    }
    // With no eligible group, ShowSource(-1) empties the list and draws a picture with no card.
    dialog->ShowSource(dialog->Sources.empty() ? -1 : dialog->Sources.front());
}

TGMECardSelect::TGMECardSelect(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMECardSelect"));
    setWindowTitle(QStringLiteral("Select Cards"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(400, 330);

    auto* groups = new QLabel(QStringLiteral("Card Groups:"), this);
    groups->setGeometry(8, 8, 200, 18);
    cmboCrdSrc = new QComboBox(this);
    cmboCrdSrc->setObjectName(QStringLiteral("cmboCrdSrc"));
    cmboCrdSrc->setGeometry(8, 28, 220, 24);
    cbCards = new QListWidget(this);
    cbCards->setObjectName(QStringLiteral("cbCards"));
    cbCards->setGeometry(8, 60, 220, 222);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(240, 60, kPictureWidth, kPictureHeight);
    Image1->setFrameShape(QFrame::Box);
    btnSelAll = new QPushButton(QStringLiteral("+/-"), this);
    btnSelAll->setObjectName(QStringLiteral("btnSelAll"));
    btnSelAll->setToolTip(QStringLiteral("Select All"));
    btnSelAll->setGeometry(8, 290, 60, 30);
    btnDone = new QPushButton(QStringLiteral("Done"), this);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    btnDone->setGeometry(292, 290, 100, 30);

    connect(cmboCrdSrc, &QComboBox::activated, this, &TGMECardSelect::cmboCrdSrcChange);
    connect(cbCards, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { cbCardsClick(cbCards->row(item)); });
    connect(btnSelAll, &QPushButton::clicked, this, &TGMECardSelect::btnSelAllClick);
    connect(btnDone, &QPushButton::clicked, this, &TGMECardSelect::btnDoneClick);
}

// Whatever code is passed in, the result is decided by moved_ alone.
void TGMECardSelect::done(int) { QDialog::done(moved_ ? 1 : -1); }

void TGMECardSelect::ShowSource(int group)
{
    // An invalid group becomes -1 and Rows is cleared, so the list and Rows keep the same length.
    Source = IsValidGroup(group) ? group : -1;
    if (Source >= 0) OffMapPile(Source, Rows);
    else Rows.clear();
    cbCards->clear();
    for (int card : Rows) AddCheckRow(cbCards, GetCardName(card));
    DrawPicture(Rows.empty() ? -1 : Rows.front());
}

void TGMECardSelect::DrawPicture(int card)
{
    std::unique_ptr<TBitmap> picture;
    // The third argument is true when the back should show: a card is face up only when its face
    // is shown to the viewer. With no card, the source group is drawn with its back showing.
    if (card >= 0) DrawCardImage(card, -1, !CardFaceShownToViewer(card), kPictureWidth, kPictureHeight, picture);
    else DrawCardImage(-1, Source, true, kPictureWidth, kPictureHeight, picture);
    // A null picture clears the label.
    Image1->setPixmap(picture ? QPixmap::fromImage(picture->Image()) : QPixmap());
}

void TGMECardSelect::cmboCrdSrcChange(int index)
{
    // An index outside Sources does nothing.
    if (index < 0 || index >= static_cast<int>(Sources.size())) return;
    ShowSource(Sources[static_cast<std::size_t>(index)]);
}

void TGMECardSelect::cbCardsClick(int row)
{
    if (row < 0 || row >= static_cast<int>(Rows.size())) return;
    DrawPicture(Rows[static_cast<std::size_t>(row)]);
}

void TGMECardSelect::btnSelAllClick()
{
    // Ticks every row when none is ticked, otherwise unticks them all. For example, one ticked row
    // out of five leaves all five unticked.
    TickAllRows(cbCards, !AnyRowTicked(cbCards));
}

void TGMECardSelect::btnDoneClick()
{
    if (IsValidGroup(Target) && Source >= 0) {
        std::vector<int> cards;
        // Both bounds are checked so the loop never reads past either the widget's rows or Rows.
        for (int i = 0; i < cbCards->count() && i < static_cast<int>(Rows.size()); ++i) {
            const int card = Rows[static_cast<std::size_t>(i)];
            // Only ticked cards whose game object has a symbol above 0 move; any other ticked card
            // is skipped without notice.
            if (cbCards->item(i)->checkState() == Qt::Checked && GameObjects[static_cast<std::size_t>(card)].symbol > 0)
                cards.push_back(card);
        }
        if (!cards.empty()) {
            // All chosen cards go into Target in one MoveCardsToGroup call.
            MoveCardsToGroup(cards, Target, 0, 0, true);
            // moved_ is set only after a real move and is never cleared, so the result stays 1.
            moved_ = true;
        }
    }
    // The dialog closes right after one move; the overridden done works out the result again.
    done(moved_ ? 1 : -1);
}
