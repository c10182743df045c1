/*
 * Edits each player's facing set in GameData.FacingSets, applying each change to the map at once.
 * FormActivate prepares the sets and remembers ZoomPercent. It then switches the map to
 * level-by-level zoom, lists the players and shows GameData.CurrentPlayer's set. The check boxes
 * decode from, and re-encode into, the set's mode and flags; the size grid and up/down edit one
 * size per zoom level. Each change calls PreDrawAllUnits and then RefreshMap. EndLevelZoom,
 * reached from done and from the destructor, puts back the remembered zoom once.
 */
#include "game/forms/TGMEFacing.h"

#include "core/Game_records.h"
#include "game/Game_setup.h"
#include "game/Game_visibility.h"
#include "platform/Dialogs.h"
#include "platform/Form_layout.h"
#include "platform/Graphics.h"
#include "platform/TClickLabel.h"
#include "platform/TUpDown.h"
#include "state/View_state.h"
#include "symbols/Symbol_sets.h"
#include "render/Draw_shapes.h"
#include "render/Unit_stacks.h"
#include "state/Main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace {

// Check box of fixed width 130 at the given position.
QCheckBox* Box(const char* name, const char* text, QWidget* parent, int x, int y)
{
    return PlacedCheckBox(parent, name, QLatin1String(text), x, y, 130);
}

// Sets the tick without emitting the box's signals, so the click handlers do not re-run during
// decoding.
void SetTicked(QCheckBox* box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// A solid pixmap of one colour, sized to the label it fills.
QPixmap Swatch(int width, int height, TColor colour)
{
    TBitmap b(width, height);
    FillImage(&b, colour);
    return QPixmap::fromImage(b.Image());
}

}  // namespace

TGMEFacing::TGMEFacing(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("GMEFacing"));
    setWindowTitle(QStringLiteral("Facing Definitions"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(330, 330);

    PlacedLabel(this, QStringLiteral("Select Facing Set:"), 10, 8, 200);
    cmboSets = new QComboBox(this);
    cmboSets->setObjectName(QStringLiteral("cmboSets"));
    cmboSets->setGeometry(10, 28, 200, 26);
    cbUse = Box("cbUse", "None", this, 220, 30);
    rbRotateSym = Box("rbRotateSym", "Rotate Symbol", this, 10, 62);

    auto* arrows = new QGroupBox(QStringLiteral("Arrows"), this);
    arrows->setGeometry(10, 88, 150, 72);
    cbOverlayArw = Box("cbOverlayArw", "Overlay Arrow", arrows, 8, 20);
    cbOffsetArw = Box("cbOffsetArw", "Offset Arrow", arrows, 8, 44);
    auto* sides = new QGroupBox(QStringLiteral("Sides"), this);
    sides->setGeometry(170, 88, 150, 72);
    cbPieceEdge = Box("cbPieceEdge", "Piece Edge", sides, 8, 20);
    cbHexEdge = Box("cbHexEdge", "Hex Edge", sides, 8, 44);

    PlacedLabel(this, QStringLiteral("Fill Color"), 10, 170, 80);
    imgSelFil = new TClickLabel(this, QStringLiteral("imgSelFil"));
    imgSelFil->setGeometry(10, 190, 40, 24);
    imgSelFil->setFrameShape(QFrame::Box);
    PlacedLabel(this, QStringLiteral("Outline Color"), 90, 170, 90);
    imgSelOutLn = new TClickLabel(this, QStringLiteral("imgSelOutLn"));
    imgSelOutLn->setGeometry(90, 190, 40, 24);
    imgSelOutLn->setFrameShape(QFrame::Box);
    imgClrs = new QLabel(this);
    imgClrs->setObjectName(QStringLiteral("imgClrs"));
    imgClrs->setGeometry(200, 176, 40, 40);

    PlacedLabel(this, QStringLiteral("Size"), 10, 226, 60);
    LinGrd = new QTableWidget(2, 3, this);
    LinGrd->setObjectName(QStringLiteral("LinGrd"));
    LinGrd->horizontalHeader()->hide();
    LinGrd->verticalHeader()->hide();
    LinGrd->horizontalHeader()->setDefaultSectionSize(30);
    LinGrd->verticalHeader()->setDefaultSectionSize(18);
    LinGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LinGrd->setSelectionMode(QAbstractItemView::NoSelection);
    LinGrd->setFocusPolicy(Qt::NoFocus);
    LinGrd->setGeometry(10, 246, 96, 40);
    LnSzeUD = new TUpDown(this, QStringLiteral("LnSzeUD"), 1, 5);
    LnSzeUD->setGeometry(108, 246, 20, 40);
    ZPanel = new QLabel(this);
    ZPanel->setObjectName(QStringLiteral("ZPanel"));
    ZPanel->setGeometry(140, 256, 70, 20);
    ZPanel->setFrameShape(QFrame::StyledPanel);
    ZPanel->setAlignment(Qt::AlignCenter);
    lblXBug = new QLabel(QStringLiteral("Type: "), this);
    lblXBug->setObjectName(QStringLiteral("lblXBug"));
    lblXBug->setGeometry(10, 296, 120, 20);
    btnOk = PlacedButton(this, "btnOk", QStringLiteral("Ok"), 230, 292, 90);

    connect(cmboSets, &QComboBox::activated, this, [this] { cmboSetsChange(); });
    connect(cbUse, &QCheckBox::clicked, this, [this] { cbUseClick(); });
    connect(rbRotateSym, &QCheckBox::clicked, this, [this] { rbRotateSymClick(); });
    connect(cbOverlayArw, &QCheckBox::clicked, this, [this] { cbOverlayArwClick(); });
    connect(cbOffsetArw, &QCheckBox::clicked, this, [this] { cbOffsetArwClick(); });
    connect(cbPieceEdge, &QCheckBox::clicked, this, [this] { cbPieceEdgeClick(); });
    connect(cbHexEdge, &QCheckBox::clicked, this, [this] { cbHexEdgeClick(); });
    connect(imgSelFil, &TClickLabel::LeftPressed, this, [this] { imgSelFilClick(); });
    connect(imgSelOutLn, &TClickLabel::LeftPressed, this, [this] { imgSelOutLnClick(); });
    connect(LinGrd, &QTableWidget::cellClicked, this, [this](int, int column) { LinGrdClick(column); });
    connect(LnSzeUD, &TUpDown::Click, this, [this](int direction) { LnSzeUDClick(direction); });
    connect(btnOk, &QPushButton::clicked, this, &TGMEFacing::btnOkClick);
}

// Covers deletion without done; after done, the guard in EndLevelZoom makes this a no-op.
TGMEFacing::~TGMEFacing() { EndLevelZoom(); }

void TGMEFacing::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

facing_set_struct* TGMEFacing::Current()
{
    if (CurrentSet < 0 || CurrentSet >= static_cast<int>(GameData.FacingSets.size())) return nullptr;
    return &GameData.FacingSets[static_cast<std::size_t>(CurrentSet)];
}

void TGMEFacing::FormActivate()
{
    // Current() stays null until ShowSet picks a valid set.
    CurrentSet = -1;
    PrepareFacingSets();
    // The zoom is captured only when level zoom is off, so a second show does not overwrite the
    // saved percent with the level-zoom one.
    if (!levelZoomOn_) {
        savedZoomPercent_ = ZoomPercent;
        levelZoomOn_ = true;
    }
    CurrentZoom = BaseZoomLevel;
    // EndLevelZoom resets this to 0.
    ZoomByLevel = 1;
    if (MainForm) UpdateZoomControls(MainForm);
    ShowZoomLabel();
    {
        const QSignalBlocker block(cmboSets);
        cmboSets->clear();
        // Combo rows follow PlayerList order, and ShowSet uses the set index as the row. Index -1
        // leaves the combo blank until ShowSet selects.
        for (const players_struct& p : PlayerList) cmboSets->addItem(p.name);
        cmboSets->setCurrentIndex(-1);
    }
    // When OwnObjectsOnly() holds, the combo is disabled, so only the current player's set can be
    // shown.
    cmboSets->setEnabled(!OwnObjectsOnly());
    ShowSet(GameData.CurrentPlayer);
}

void TGMEFacing::ShowSet(int set)
{
    // No set: the boxes keep their ticks and the grid shows "-" under each level.
    if (set < 0 || set >= static_cast<int>(GameData.FacingSets.size())) {
        CurrentSet = -1;
        ShowSizes();
        return;
    }
    CurrentSet = set;
    {
        const QSignalBlocker block(cmboSets);
        cmboSets->setCurrentIndex(set < cmboSets->count() ? set : -1);
    }
    facing_set_struct& f = *Current();
    for (QCheckBox* b : {rbRotateSym, cbOverlayArw, cbOffsetArw, cbPieceEdge, cbHexEdge}) SetTicked(b, false);
    // Mode 0 means "None". Otherwise bit 1 (rotate) overrides the rest, bit 2 beats 4, and bit 8
    // beats 16. For example, flags 18 (2+16) ticks Overlay Arrow and Hex Edge, and flags 6 ticks
    // only Overlay Arrow.
    if (f.mode != 0) {
        SetTicked(cbUse, false);
        if (f.flags & 1) {
            SetTicked(rbRotateSym, true);
        } else {
            if (f.flags & 2) SetTicked(cbOverlayArw, true);
            else if (f.flags & 4) SetTicked(cbOffsetArw, true);
            if (f.flags & 8) SetTicked(cbPieceEdge, true);
            else if (f.flags & 16) SetTicked(cbHexEdge, true);
        }
    } else {
        SetTicked(cbUse, true);
    }
    ShowColours();
    // Writes FacingSizeShown's result back into the record, so showing a set can change its stored
    // sizes.
    for (int& size : f.sizes) size = FacingSizeShown(size);
    ShowSizes();
    lblXBug->setText(QStringLiteral("Type: ") + QString::number(f.flags));
}

void TGMEFacing::ShowColours()
{
    const facing_set_struct* f = Current();
    if (!f) return;
    imgSelFil->setPixmap(Swatch(imgSelFil->width(), imgSelFil->height(), TColor(f->fillColour)));
    imgSelOutLn->setPixmap(Swatch(imgSelOutLn->width(), imgSelOutLn->height(), TColor(f->penColour)));
    // The whole image takes the pen colour, then the inset rectangle takes the fill, leaving a
    // 2-pixel outline. A 40×40 label gets fill from 2 to 38.
    TBitmap sample(imgClrs->width(), imgClrs->height());
    FillImage(&sample, TColor(f->penColour));
    TCanvas* c = sample.Canvas();
    c->Brush.Color = TColor(f->fillColour);
    c->Brush.Style = bsSolid;
    c->FillRect(TRect{2, 2, sample.Width() - 2, sample.Height() - 2});
    imgClrs->setPixmap(QPixmap::fromImage(sample.Image()));
}

void TGMEFacing::ShowSizes()
{
    // There are at least 3 columns even with fewer levels. With 2 levels the third column has a
    // blank header and an empty cell; with 4 levels the headers read 1 to 4.
    const int levels = std::max(1, GetZoomLevelCount(TerrainSetKind));
    LinGrd->setColumnCount(std::max(3, levels));
    const facing_set_struct* f = Current();
    for (int c = 0; c < LinGrd->columnCount(); ++c) {
        auto* head = new QTableWidgetItem(c < levels ? QString::number(c + 1) : QString());
        head->setFlags(Qt::ItemIsEnabled);
        head->setTextAlignment(Qt::AlignCenter);
        head->setBackground(palette().button());
        LinGrd->setItem(0, c, head);
        QString text;
        // Level columns show the stored size, or "-" when there is no set or its sizes list is
        // shorter.
        if (c < levels) text = f && c < static_cast<int>(f->sizes.size()) ? QString::number(f->sizes[static_cast<std::size_t>(c)]) : QStringLiteral("-");
        auto* cell = new QTableWidgetItem(text);
        cell->setFlags(Qt::ItemIsEnabled);
        cell->setTextAlignment(Qt::AlignCenter);
        // Column 0 is always shaded as fixed; the highlight marks CurrentZoom only when it is
        // above 0.
        if (c == 0) cell->setBackground(palette().button());
        else if (c == CurrentZoom) cell->setBackground(palette().highlight()), cell->setForeground(palette().highlightedText());
        LinGrd->setItem(1, c, cell);
    }
}

// Shown 1-based, like the grid headers.
void TGMEFacing::ShowZoomLabel() { ZPanel->setText(QStringLiteral("Zoom ") + QString::number(CurrentZoom + 1)); }

void TGMEFacing::RecomputeMask()
{
    facing_set_struct* f = Current();
    if (!f) return;
    // cbUse is not part of the mask; "None" is held in mode. Units are redrawn before the map
    // refresh so the map shows the new pieces.
    f->flags = FacingMask(rbRotateSym->isChecked(), cbOverlayArw->isChecked(), cbOffsetArw->isChecked(),
                          cbPieceEdge->isChecked(), cbHexEdge->isChecked());
    PreDrawAllUnits();
    RefreshMap(MainForm);
    lblXBug->setText(QStringLiteral("Type: ") + QString::number(f->flags));
}

void TGMEFacing::cmboSetsChange() { ShowSet(cmboSets->currentIndex()); }

void TGMEFacing::cbUseClick()
{
    facing_set_struct* f = Current();
    if (!f) return;
    // Ticking "None" sets mode 0 and clears the other boxes, so the recomputed mask is built from
    // all-clear boxes. Unticking sets mode 1 and leaves the boxes as they are.
    if (cbUse->isChecked()) {
        f->mode = 0;
        for (QCheckBox* b : {rbRotateSym, cbOverlayArw, cbOffsetArw, cbPieceEdge, cbHexEdge}) SetTicked(b, false);
    } else {
        f->mode = 1;
    }
    RecomputeMask();
}

void TGMEFacing::rbRotateSymClick()
{
    if (!Current()) return;
    // Rotate excludes all four others. The pairs below exclude each other, matching the priorities
    // ShowSet decodes.
    if (rbRotateSym->isChecked())
        for (QCheckBox* b : {cbOverlayArw, cbOffsetArw, cbPieceEdge, cbHexEdge}) SetTicked(b, false);
    RecomputeMask();
}

void TGMEFacing::cbOverlayArwClick()
{
    if (!Current()) return;
    if (cbOverlayArw->isChecked()) SetTicked(cbOffsetArw, false);
    RecomputeMask();
}

void TGMEFacing::cbOffsetArwClick()
{
    if (!Current()) return;
    if (cbOffsetArw->isChecked()) SetTicked(cbOverlayArw, false);
    RecomputeMask();
}

void TGMEFacing::cbPieceEdgeClick()
{
    if (!Current()) return;
    if (cbPieceEdge->isChecked()) SetTicked(cbHexEdge, false);
    RecomputeMask();
}

void TGMEFacing::cbHexEdgeClick()
{
    if (!Current()) return;
    if (cbHexEdge->isChecked()) SetTicked(cbPieceEdge, false);
    RecomputeMask();
}

void TGMEFacing::imgSelFilClick()
{
    if (facing_set_struct* f = Current()) ChooseColourOf(f->fillColour);
}

void TGMEFacing::imgSelOutLnClick()
{
    if (facing_set_struct* f = Current()) ChooseColourOf(f->penColour);
}

void TGMEFacing::ChooseColourOf(int& field)
{
    // The field is a reference into the set, so OK writes the colour straight into the record;
    // cancel leaves it unchanged.
    TColor colour = TColor(field);
    if (!Dialogs::ChooseColour(colour, this)) return;
    field = static_cast<int>(colour);
    ShowColours();
    PreDrawAllUnits();
    RefreshMap(MainForm);
}

void TGMEFacing::LinGrdClick(int column)
{
    // Ignores column 0 and columns past the level count, including blank padding columns.
    if (!Current() || column < 1 || column >= GetZoomLevelCount(TerrainSetKind)) return;
    const int before = BaseZoomLevel;
    CurrentZoom = column;
    ShowZoomLabel();
    ShowSizes();
    // The last argument is 1 when the chosen level is above BaseZoomLevel, else 0. For example,
    // with base 1, clicking column 3 passes 1.
    SetZoom(MainForm, -1, column, column > before ? 1 : 0);
}

void TGMEFacing::LnSzeUDClick(int direction)
{
    facing_set_struct* f = Current();
    // No change when CurrentZoom has no stored size.
    if (!f || CurrentZoom < 0 || CurrentZoom >= static_cast<int>(f->sizes.size())) return;
    int& size = f->sizes[static_cast<std::size_t>(CurrentZoom)];
    // Steps by one and stays within 1 to 5, the up/down's range. For example, 5 stepped up stays
    // 5.
    size = std::clamp(size + (direction > 0 ? 1 : -1), 1, 5);
    ShowSizes();
    PreDrawAllUnits();
    RefreshMap(MainForm);
}

void TGMEFacing::btnOkClick() { done(QDialog::Accepted); }

void TGMEFacing::done(int result)
{
    // QDialog routes Escape and the close button through reject to done, so every way out restores
    // the view before closing.
    EndLevelZoom();
    QDialog::done(result);
}

void TGMEFacing::EndLevelZoom()
{
    // This guard keeps the zoom from being restored twice, once by done and once by the
    // destructor.
    if (!levelZoomOn_) return;
    levelZoomOn_ = false;
    ZoomByLevel = 0;
    // Without MainForm the flags are still cleared, but no zoom is restored.
    if (MainForm) {
        SetZoom(MainForm, savedZoomPercent_, -1, 0);
        UpdateZoomControls(MainForm);
    }
}
