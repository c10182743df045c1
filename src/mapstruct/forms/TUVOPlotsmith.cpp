/*
 * Runs the non-modal tile composer, which assembles one map from tile maps held in the shared
 * TessellarMaps list. Each entry carries its tile file, its column and row offsets (TileNotPlaced
 * until it is placed) and its flip and mirror state. The grid lists the entries in draw order, and
 * the sketch box beside it draws them as scaled rectangles that can be dragged and snapped against
 * each other. After a change to the list, the map is usually rebuilt through RebuildTileMap and
 * MarkMapBuilt. Offsets typed into UpDown1 and UpDown2 reach the selected entry only through
 * StoreTypedPosition, so it runs before the selection or the list changes.
 */
#include "mapstruct/forms/TUVOPlotsmith.h"

#include "core/File_stuff.h"
#include "core/Hand_off.h"
#include "core/Hex_layout.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "mapedit/Map_undo.h"
#include "core/Preferences.h"
#include "core/Program_folders.h"
#include "core/Side_files.h"
#include "core/Link_tables.h"
#include "mapstruct/forms/TUVOLoadTile.h"
#include "mapstruct/Tile_assembly.h"
#include "mapstruct/Tile_files.h"
#include "mapstruct/Tile_layout.h"
#include "mapstruct/Tile_source.h"
#include "platform/Dialogs.h"
#include "platform/Form_layout.h"
#include "platform/Graphics.h"
#include "platform/Message_dialog.h"
#include "platform/Named_widget.h"
#include "platform/Paths.h"
#include "platform/TUpDown.h"
#include "platform/Wait_cursor.h"
#include "state/Edition.h"
#include "state/View_state.h"
#include "state/Main_window.h"
#include "render/Print_map.h"
#include "render/Renderer.h"
#include "mapstruct/forms/TGenericHelpForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// Shared pointer to the composer; the destructor clears it only when it still points at the object
// being destroyed.
TUVOPlotsmith* UVOPlotsmith = nullptr;

namespace {

// The colour of the tile rectangles (red 0, green 128, blue 255).
constexpr TColor SketchColour = 16744448;
// The composer's slot among the saved window positions.
constexpr int ComposerFormSlot = 1;

// -1 stands for no tile. The sign is checked before the cast, so a negative index cannot wrap to a
// huge unsigned value.
bool ValidTile(int index) { return index >= 0 && static_cast<std::size_t>(index) < TessellarMaps.size(); }

// The sketch: paints the composer's sketch bitmap and hands the mouse to its handlers.
class TSketchBox : public QWidget {
public:
    // Mouse tracking stays off, so Qt delivers move events only while a button is held, and
    // JMapMouseMove sees only drags.
    explicit TSketchBox(TUVOPlotsmith* composer) : QWidget(composer), composer_(composer)
    {
        setObjectName(QStringLiteral("JMap"));
        setMinimumSize(240, 200);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        // There is no bitmap before the first resize, and then only the black background is
        // painted.
        if (composer_->SketchBitmap) p.drawImage(0, 0, composer_->SketchBitmap->Image());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only the left button starts and ends a drag; a move is forwarded whichever button is
        // held, and JMapMouseMove ignores it when no tile is being dragged.
        if (e->button() == Qt::LeftButton) composer_->JMapMouseDown(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        composer_->JMapMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) composer_->JMapMouseUp(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void resizeEvent(QResizeEvent*) override
    {
        // Recreated at the sketch's size and redrawn with a new scale, except while a BUILD run
        // assembles without the window.
        if (Edition == EditionTileMap && BuilderHandOffCommand == HandOffBuild) return;
        composer_->SketchBitmap = std::make_unique<TBitmap>();
        composer_->SketchBitmap->SetPixelFormat(pf24bit);
        // The bitmap has exactly the widget's size and is drawn at the origin, so sketch pixels
        // match mouse coordinates.
        composer_->SketchBitmap->SetSize(width(), height());
        composer_->DrawTileSketch(true);
    }

private:
    TUVOPlotsmith* composer_;
};

// Chooses the singular for one: 1 gives "1 tile" and 3 gives "3 tiles".
QString TileCountText(int n) { return n == 1 ? QStringLiteral("1 tile") : QStringLiteral("%1 tiles").arg(n); }

}  // namespace

// Uses "Tiles/" under TileMapFolder, or under DataFolder + "Tilewright/" when TileMapFolder is
// empty. When that folder does not exist it falls back to ProgramFolder; with TileMapFolder
// "/maps/" the result is "/maps/Tiles/".
QString DefaultTileFolder()
{
    const QString tiles = (TileMapFolder.isEmpty() ? DataFolder + QStringLiteral("Tilewright/") : TileMapFolder) +
                          QStringLiteral("Tiles/");
    if (QFileInfo(ToLocalPath(tiles)).isDir()) return tiles;
    return ProgramFolder;
}

// Built hidden, with no source file and the default tile folder; the window position is restored
// from the composer's slot.
TUVOPlotsmith::TUVOPlotsmith(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("UVOPlotsmith"));
    setWindowTitle(QStringLiteral("Tessellar Plotsmith"));
    setModal(false);
    BuildLayout();
    Connect();
    ApplyEdition();
    TessellarSourceFileName.clear();
    TileFolder = DefaultTileFolder();
    SaveRestoreFormPosition(this, 0, ComposerFormSlot);
    SetButtonStates();
    ShowTilePosition();
    hide();
}

TUVOPlotsmith::~TUVOPlotsmith()
{
    if (UVOPlotsmith == this) UVOPlotsmith = nullptr;
}

// Prefers the main form above the parent widget and falls back to the global MainForm; the result
// may be null, which is why callers test it.
TMainForm* TUVOPlotsmith::Main() const
{
    if (TMainForm* form = MainFormOf(parentWidget())) return form;
    return MainForm;
}

// ---- layout ------------------------------------------------------------------------------

void TUVOPlotsmith::BuildLayout()
{
    auto* outer = new QVBoxLayout(this);
    MainMenu = Named(new QMenuBar(this), "MainMenu");
    Utilities = Named(MainMenu->addMenu(QStringLiteral("Utilities")), "Utilities");
    ClearTessellarMap = Utilities->addAction(QStringLiteral("Clear Tessellar Map"));
    ClearTessellarMap->setObjectName(QStringLiteral("ClearTessellarMap"));
    GenerateTileImagesItem = Utilities->addAction(QStringLiteral("Generate Tile Images"));
    GenerateTileImagesItem->setObjectName(QStringLiteral("GenerateTileImages"));
    HelpMenu = Named(MainMenu->addMenu(QStringLiteral("Help")), "Help1");
    AboutTilewright = HelpMenu->addAction(QStringLiteral("About Tilewright"));
    AboutTilewright->setObjectName(QStringLiteral("AboutTilewright"));
    HelpItem = HelpMenu->addAction(QStringLiteral("Help"));
    HelpItem->setObjectName(QStringLiteral("Help2"));
    outer->setMenuBar(MainMenu);

    auto* top = new QHBoxLayout;
    UvoGrid = Named(new QTableWidget(0, 2, this), "UvoGrid");
    UvoGrid->setHorizontalHeaderLabels({QStringLiteral("Map"), QStringLiteral("Row,Col")});
    UvoGrid->setColumnWidth(0, 225);
    UvoGrid->setColumnWidth(1, 70);
    SetUpRowListGrid(UvoGrid);
    UvoGrid->setMinimumSize(380, 200);
    top->addWidget(UvoGrid, 1);
    JMap = new TSketchBox(this);
    top->addWidget(JMap, 1);
    outer->addLayout(top, 1);

    auto* buttons = new QGridLayout;
    auto button = [this](const char* name, const char* caption, const char* hint = nullptr) {
        auto* b = Named(new QPushButton(QLatin1String(caption), this), name);
        if (hint) b->setToolTip(QLatin1String(hint));
        return b;
    };
    Button1 = button("Button1", "Add Tile");
    XMap = button("XMap", "Remove Tile");
    MoveUp = button("MoveUp", "  Move Selected Up  ",
                    "Move this map up one in the draw order list (it will be drawn above lower maps when any overlap occurs)");
    MoveDown = button("MoveDown", "Move Selected Down",
                      "Move this map down one in the draw order list (it will be drawn underneath higher maps when any overlap occurs)");
    FlipBtn = button("FlipBtn", "Flip Selected",
                     "Flip the selected uvomap segment along a horizontal axis (top becomes bottom and vice versa).");
    MirrorBtn = button("MirrorBtn", "Mirror Selected",
                       "Flip the selected uvomap segment along a horizontal axis (left becomes right and vice versa).");
    Button4 = button("Button4", "LOCATE TILE ON MAP");
    Button2 = button("Button2", "Save Map Set");
    Button3 = button("Button3", "Load Map Set");
    OK = button("OK", "Done");
    buttons->addWidget(Button1, 0, 0);
    buttons->addWidget(XMap, 0, 1);
    buttons->addWidget(MoveUp, 0, 2);
    buttons->addWidget(MoveDown, 0, 3);
    buttons->addWidget(FlipBtn, 1, 0);
    buttons->addWidget(MirrorBtn, 1, 1);
    buttons->addWidget(Button4, 1, 2, 1, 2);
    buttons->addWidget(Button2, 2, 0);
    buttons->addWidget(Button3, 2, 1);
    buttons->addWidget(OK, 2, 3);
    outer->addLayout(buttons);

    auto* options = new QHBoxLayout;
    auto check = [this](const char* name, const char* caption) {
        auto* c = Named(new QCheckBox(QLatin1String(caption), this), name);
        c->setChecked(true);
        return c;
    };
    NullSymsCB = check("NullSymsCB", "Adjust Null Symbols");
    AddSymsCB = check("AddSymsCB", "Add Line Overlays");
    ConnectLinesCB = check("ConnectLinesCB", "Connect Lines");
    options->addWidget(NullSymsCB);
    options->addWidget(AddSymsCB);
    options->addWidget(ConnectLinesCB);
    options->addStretch(1);
    outer->addLayout(options);

    PositionPanel = Named(new QWidget(this), "Panel1");
    auto* pl = new QHBoxLayout(PositionPanel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(new QLabel(QStringLiteral("Col:"), PositionPanel));
    Edit1 = Named(new QLineEdit(QStringLiteral("0"), PositionPanel), "Edit1");
    Edit1->setMaximumWidth(70);
    UpDown1 = new TUpDown(PositionPanel, QStringLiteral("UpDown1"), 0, 32767, 1, 0);
    pl->addWidget(Edit1);
    pl->addWidget(UpDown1);
    pl->addWidget(new QLabel(QStringLiteral("Row:"), PositionPanel));
    Edit2 = Named(new QLineEdit(QStringLiteral("0"), PositionPanel), "Edit2");
    Edit2->setMaximumWidth(70);
    UpDown2 = new TUpDown(PositionPanel, QStringLiteral("UpDown2"), 0, 32767, 1, 0);
    pl->addWidget(Edit2);
    pl->addWidget(UpDown2);
    MergeBtn = Named(new QPushButton(QStringLiteral("ReBuild Map"), PositionPanel), "MergeBtn");
    // Starts disabled; the position arrows and typing enable it, and MergeBtnClick disables it
    // again.
    MergeBtn->setEnabled(false);
    pl->addWidget(MergeBtn);
    pl->addStretch(1);
    outer->addWidget(PositionPanel);
}

void TUVOPlotsmith::Connect()
{
    connect(OK, &QPushButton::clicked, this, &TUVOPlotsmith::OKClick);
    connect(Button1, &QPushButton::clicked, this, &TUVOPlotsmith::Button1Click);
    connect(XMap, &QPushButton::clicked, this, &TUVOPlotsmith::XMapClick);
    connect(Button2, &QPushButton::clicked, this, &TUVOPlotsmith::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TUVOPlotsmith::Button3Click);
    connect(MoveUp, &QPushButton::clicked, this, &TUVOPlotsmith::MoveUpClick);
    connect(MoveDown, &QPushButton::clicked, this, &TUVOPlotsmith::MoveDownClick);
    connect(FlipBtn, &QPushButton::clicked, this, &TUVOPlotsmith::FlipBtnClick);
    connect(MirrorBtn, &QPushButton::clicked, this, &TUVOPlotsmith::MirrorBtnClick);
    connect(Button4, &QPushButton::clicked, this, &TUVOPlotsmith::Button4Click);
    connect(MergeBtn, &QPushButton::clicked, this, &TUVOPlotsmith::MergeBtnClick);
    // Grid rows count from 0, but UvoGridClick takes rows counting from 1 and ignores anything
    // below 1, hence the added one.
    connect(UvoGrid, &QTableWidget::cellClicked, this, [this](int row, int) { UvoGridClick(row + 1); });
    for (QCheckBox* c : {NullSymsCB, AddSymsCB, ConnectLinesCB})
        connect(c, &QCheckBox::clicked, this, &TUVOPlotsmith::CheckBoxClick);
    connect(UpDown1, &TUpDown::Click, this, &TUVOPlotsmith::UpDown1Click);
    connect(UpDown2, &TUpDown::Click, this, &TUVOPlotsmith::UpDown2Click);
    connect(Edit1, &QLineEdit::textEdited, this, &TUVOPlotsmith::EditChange);
    connect(Edit2, &QLineEdit::textEdited, this, &TUVOPlotsmith::EditChange);
    connect(ClearTessellarMap, &QAction::triggered, this, &TUVOPlotsmith::ClearTessellarMapClick);
    connect(GenerateTileImagesItem, &QAction::triggered, this, &TUVOPlotsmith::GenerateTileImagesClick);
    connect(AboutTilewright, &QAction::triggered, this, &TUVOPlotsmith::AboutTilewrightClick);
    connect(HelpItem, &QAction::triggered, this, &TUVOPlotsmith::HelpClick);
}

void TUVOPlotsmith::ApplyEdition()
{
    // The assembly options, the utilities and the typed position belong to the Pro edition; the
    // others always assemble with every option on.
    const bool pro = Edition == EditionPro;
    for (QCheckBox* c : {NullSymsCB, AddSymsCB, ConnectLinesCB}) c->setVisible(pro);
    Utilities->menuAction()->setVisible(pro);
    PositionPanel->setVisible(pro);
    // The position controls start disabled; ShowTilePosition enables them only for a placed tile.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(UpDown2)})
        w->setEnabled(false);
}

// ---- the grid, the selection and the typed position ---------------------------------------

void TUVOPlotsmith::RefreshTileGrid()
{
    // Both columns are rewritten from the list each time, so the rows follow reordering, removals
    // and changed offsets.
    UvoGrid->setRowCount(static_cast<int>(TessellarMaps.size()));
    for (std::size_t i = 0; i < TessellarMaps.size(); ++i) {
        const int row = static_cast<int>(i);
        UvoGrid->setItem(row, 0, new QTableWidgetItem(TileGridName(TessellarMaps[i])));
        UvoGrid->setItem(row, 1, new QTableWidgetItem(TileGridPlace(TessellarMaps[i])));
    }
    if (ValidTile(SelectedTile)) UvoGrid->selectRow(SelectedTile);
    else UvoGrid->clearSelection();
}

void TUVOPlotsmith::StoreTypedPosition()
{
    // Nothing is stored when no tile is selected or the arrows are disabled, that is, when the
    // selected tile is unplaced. Its TileNotPlaced offsets are therefore never overwritten by the
    // 0, 0 shown.
    if (!ValidTile(SelectedTile) || !UpDown1->isEnabledTo(this)) return;
    uvo_maps_struct& t = TessellarMaps[static_cast<std::size_t>(SelectedTile)];
    t.ColOffset = UpDown1->Position();
    t.RowOffset = UpDown2->Position();
}

void TUVOPlotsmith::SelectTile(int index)
{
    // The position typed for the old tile is written back before SelectedTile moves; after the
    // switch it would land on the new tile.
    StoreTypedPosition();
    SelectedTile = ValidTile(index) ? index : -1;
    if (ValidTile(SelectedTile)) UvoGrid->selectRow(SelectedTile);
    else UvoGrid->clearSelection();
    ShowTilePosition();
}

void TUVOPlotsmith::ShowTilePosition()
{
    bool shown = false;
    int col = 0, row = 0;
    if (ValidTile(SelectedTile)) {
        const uvo_maps_struct& t = TessellarMaps[static_cast<std::size_t>(SelectedTile)];
        // An unplaced tile shows 0, 0 with the controls disabled.
        if (t.ColOffset != TileNotPlaced && t.RowOffset != TileNotPlaced) {
            shown = true;
            col = t.ColOffset;
            row = t.RowOffset;
        }
    }
    UpDown1->SetPosition(col);
    UpDown2->SetPosition(row);
    // The edits show the values as the up-downs hold them after SetPosition, not the raw offsets.
    Edit1->setText(QString::number(UpDown1->Position()));
    Edit2->setText(QString::number(UpDown2->Position()));
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(Edit2),
                       static_cast<QWidget*>(UpDown2)})
        w->setEnabled(shown);
}

void TUVOPlotsmith::SetUpDownIncrements()
{
    // Column and row steps differ and depend on the map's grid kind, as TileOffsetIncrement
    // returns them.
    const int g = MapGridKind();
    UpDown1->SetIncrement(TileOffsetIncrement(true, g));
    UpDown2->SetIncrement(TileOffsetIncrement(false, g));
}

void TUVOPlotsmith::SetButtonStates()
{
    // The grid and every command that acts on tiles are enabled only while the list holds at least
    // one tile.
    const bool any = !TessellarMaps.empty();
    for (QWidget* w : {static_cast<QWidget*>(XMap), static_cast<QWidget*>(Button2), static_cast<QWidget*>(MoveUp),
                       static_cast<QWidget*>(MoveDown), static_cast<QWidget*>(FlipBtn), static_cast<QWidget*>(MirrorBtn),
                       static_cast<QWidget*>(MergeBtn), static_cast<QWidget*>(UvoGrid)})
        w->setEnabled(any);
    ClearTessellarMap->setEnabled(any);
}

void TUVOPlotsmith::UvoGridClick(int row)
{
    // Rows count from 1 here, so 0 or less means no tile.
    if (row < 1) return;
    SelectTile(row - 1);
    DrawTileSketch(false);
}

namespace {

// One click on a position arrow: the new value shown, and "ReBuild Map" offered.
void StepPosition(TUpDown* upDown, QLineEdit* edit, QPushButton* mergeBtn, int direction)
{
    // The caption changes to show that a rebuild is pending; MergeBtnClick puts "ReBuild Map"
    // back.
    upDown->SetPosition(upDown->Stepped(direction));
    edit->setText(QString::number(upDown->Position()));
    mergeBtn->setEnabled(true);
    mergeBtn->setText(QStringLiteral(">>> Build Map <<<"));
}

}  // namespace

void TUVOPlotsmith::UpDown1Click(int direction) { StepPosition(UpDown1, Edit1, MergeBtn, direction); }

void TUVOPlotsmith::UpDown2Click(int direction) { StepPosition(UpDown2, Edit2, MergeBtn, direction); }

void TUVOPlotsmith::EditChange()
{
    // A typed value outside 0 .. 32767 (or no number) is held within the range.
    UpDown1->SetPosition(Edit1->text().trimmed().left(6).toInt());
    UpDown2->SetPosition(Edit2->text().trimmed().left(6).toInt());
    MergeBtn->setEnabled(true);
}

// ---- assembly and the sketch -----------------------------------------------------------

void TUVOPlotsmith::MarkMapBuilt()
{
    MapData.MapLoaded = 1;
    RefreshAll(Main());
    // Opening and assembling maps enable the main window's commands; they stay off meanwhile.
    if (isVisible()) EnableMainWindowControls(Main(), 0);
}

void TUVOPlotsmith::RebuildTileMap()
{
    // The line symbol links are loaded on demand from the terrain set's ".QCX" file when none are
    // loaded and a terrain set is named.
    WaitCursor wait;
    if (LineSymbolLinks.empty() && !TerrainSetFileName.isEmpty()) {
        LinkFileName = ChangeFileExt(TerrainSetFileName, QStringLiteral(".QCX"));
        LoadLineSymLinkFile(LinkFileName, 0);
    }
    // A refused assembly (its message shown) leaves the map as last built.
    const bool built = BuildTessellarMap(NullSymsCB->isChecked() ? 1 : 0, ConnectLinesCB->isChecked() ? 1 : 0,
                                         AddSymsCB->isChecked() ? 1 : 0);
    if (built) {
        // A built map without a file name is flagged as needing one.
        if (MapFileName.isEmpty()) MapNeedsName = 1;
        MapData.MapLoaded = 1;
    }
    // The sketch is redrawn with a new scale even when assembly is refused.
    DrawTileSketch(true);
    // While the map has no file name, the main window's save command stays disabled.
    if (MapFileName.isEmpty() && Main()) SetCommandEnabled(Main(), QStringLiteral("MM_SaveMap"), false);
}

void TUVOPlotsmith::AutoPlace()
{
    // When AutoPlaceTiles reports false, nothing is rebuilt and the main window is not refreshed.
    if (!AutoPlaceTiles(TessellarMaps, MapData.MapCols, MapGridKind())) return;
    RebuildTileMap();
    MarkMapBuilt();
}

void TUVOPlotsmith::DrawTileSketch(bool newScale)
{
    // Nothing is drawn until the sketch box has created its bitmap.
    if (!SketchBitmap || SketchBitmap->Empty()) return;
    TCanvas* c = SketchBitmap->Canvas();
    c->Brush.Color = clBlack;
    c->Brush.Style = bsSolid;
    c->FillRect(TRect{0, 0, SketchBitmap->Width(), SketchBitmap->Height()});
    // The scale is kept during a drag, so the rectangle under the mouse stays in step with the
    // pointer.
    if (newScale && DraggedTile < 0)
        SketchScale = TileSketchScale(MapData.MapCols, MapData.MapRows, SketchBitmap->Width(), SketchBitmap->Height());
    const int g = MapGridKind();
    c->Pen.Style = psSolid;
    c->Pen.Width = 1;
    c->Pen.Color = SketchColour;
    c->Pen.Mode = pmCopy;
    for (std::size_t i = 0; i < TessellarMaps.size(); ++i) {
        const uvo_maps_struct& t = TessellarMaps[i];
        // Unplaced tiles have no rectangle.
        if (t.ColOffset == TileNotPlaced || t.RowOffset == TileNotPlaced) continue;
        const QRect r = TileSketchRect(t, SketchScale, g);
        c->Brush.Color = SketchColour;
        // The selected tile is filled and the others are only outlined.
        c->Brush.Style = static_cast<int>(i) == SelectedTile ? bsSolid : bsClear;
        c->Rectangle(r.left(), r.top(), r.right(), r.bottom());
    }
    JMap->update();
}

// ---- dragging -------------------------------------------------------------------------

void TUVOPlotsmith::JMapMouseDown(int x, int y)
{
    // TileAtSketchPixel gives -1 when the press misses every tile, and then nothing is dragged.
    DraggedTile = TileAtSketchPixel(TessellarMaps, SketchScale, MapGridKind(), x, y);
    if (DraggedTile < 0) return;
    SelectTile(DraggedTile);
    const uvo_maps_struct& t = TessellarMaps[static_cast<std::size_t>(DraggedTile)];
    // The starting offsets are remembered so a release can tell whether the tile moved and can put
    // it back if it does not snap.
    DragStartCol = t.ColOffset;
    DragStartRow = t.RowOffset;
    DrawTileSketch(false);
}

void TUVOPlotsmith::JMapMouseMove(int x, int y)
{
    // With fewer than two tiles there is nothing to snap against, so the tile is not moved.
    if (!ValidTile(DraggedTile) || TessellarMaps.size() < 2) return;
    uvo_maps_struct& t = TessellarMaps[static_cast<std::size_t>(DraggedTile)];
    // DragOffsets writes the new offsets straight into the dragged entry.
    DragOffsets(x, y, SketchScale, t.ColOffset, t.RowOffset);
    DrawTileSketch(false);
}

void TUVOPlotsmith::JMapMouseUp(int, int)
{
    if (!ValidTile(DraggedTile)) {
        DraggedTile = -1;
        return;
    }
    uvo_maps_struct& t = TessellarMaps[static_cast<std::size_t>(DraggedTile)];
    // A press and release without movement is a plain selection, and the map is not rebuilt.
    if (t.ColOffset == DragStartCol && t.RowOffset == DragStartRow) {
        DraggedTile = -1;
        return;
    }
    if (TessellarMaps.size() >= 2) {
        int col = 0, row = 0;
        // Any SnapTile result other than 1 puts the tile back where the drag began. On 1 it takes
        // the snapped offsets, its parity is adjusted for the grid kind, and the set counts as
        // changed.
        if (SnapTile(TessellarMaps, DraggedTile, t.ColOffset, t.RowOffset, col, row) != 1) {
            t.ColOffset = DragStartCol;
            t.RowOffset = DragStartRow;
        } else {
            t.ColOffset = col;
            t.RowOffset = row;
            DropParity(t, MapGridKind());
            ShowTilePosition();
            Changed = 1;
        }
    }
    DraggedTile = -1;
    // The map is rebuilt and the grid refreshed after every real drag, whether or not the snap
    // succeeded.
    RebuildTileMap();
    MarkMapBuilt();
    RefreshTileGrid();
    DragStartCol = -1;
    DragStartRow = -1;
}

// ---- actions --------------------------------------------------------------------------

void TUVOPlotsmith::Button1Click()
{
    if (!ShowLoadTileDialog(this)) return;
    AddTileFromFile(ChosenTileFile);
}

// Returns false for an empty path or a tile that cannot be read. Changed is set before the outcome
// is known.
bool TUVOPlotsmith::AddTileFromFile(const QString& path)
{
    if (path.isEmpty()) return false;
    Changed = 1;
    bool added = true;
    if (!TessellarMaps.empty()) {
        // RegisterTileFromMapFile is called with MapFileName pointing at the new tile; the old
        // name is put back if registration fails.
        const QString mapFile = MapFileName;
        MapFileName = path;
        // The current tile's typed position is saved before the list grows and the selection
        // moves.
        StoreTypedPosition();
        if (RegisterTileFromMapFile() == 1) {
            AutoPlace();
            RefreshTileGrid();
            MapFileName.clear();
        } else {
            MapFileName = mapFile;
            Dialogs::ShowMessage(QStringLiteral("File Error"), QStringLiteral("Could not read the tile file ") + path);
            added = false;
        }
    } else {
        SelectedTile = -1;
        // The first tile is opened as the map itself. If that fails, or no tile results,
        // everything is cleared and the splash screen is shown.
        if (LoadMap(Main(), path, MapOpening::Tool) != 1 || TessellarMaps.empty()) {
            TessellarMaps.clear();
            LeaveNothingOpen(Main());
            if (Main()) DrawSplashScreen(Main());
            added = false;
        } else {
            SelectTile(0);
            DrawTileSketch(true);
            RefreshTileGrid();
            MapNeedsName = 1;
            // The assembly is given a placeholder name and flagged as needing a real one.
            MapFileName = QStringLiteral("new_map.qm3");
            if (Main()) UpdateMainCaption(Main());
            MarkMapBuilt();
        }
    }
    SetUpDownIncrements();
    if (TessellarMaps.size() >= 2) {
        SelectedTile = -1;  // the typed position went to the tile it belonged to above
        // The newest tile, the last in the list, becomes the selection.
        SelectTile(static_cast<int>(TessellarMaps.size()) - 1);
    }
    SetButtonStates();
    RefreshTileGrid();
    DrawTileSketch(false);
    return added;
}

void TUVOPlotsmith::XMapClick()
{
    if (!ValidTile(SelectedTile)) return;
    StoreTypedPosition();
    TessellarMaps.erase(TessellarMaps.begin() + SelectedTile);
    // The selection stays at the same index, or moves to the new last tile: removing index 2 of 3
    // leaves 2 tiles and selects index min(2, 1) = 1.
    const int next = std::min(SelectedTile, static_cast<int>(TessellarMaps.size()) - 1);
    SelectedTile = -1;
    if (!TessellarMaps.empty()) {
        Changed = 1;
        // A lone remaining tile is moved to the origin.
        if (TessellarMaps.size() == 1) {
            TessellarMaps[0].ColOffset = 0;
            TessellarMaps[0].RowOffset = 0;
        }
        SelectTile(next);
        RefreshTileGrid();
        RebuildTileMap();
        MarkMapBuilt();
    } else {
        // Removing the last tile clears the whole composer and the open map.
        ClearComposerState();
    }
    SetButtonStates();
}

void TUVOPlotsmith::ListChanged()
{
    Changed = 1;
    RefreshTileGrid();
    ShowTilePosition();
    RebuildTileMap();
    MarkMapBuilt();
}

void TUVOPlotsmith::MoveSelected(int step)
{
    // Moves the selected tile one step in the draw order. Selecting index 0 and moving up gives
    // -1, which is not valid, so nothing happens.
    const int other = SelectedTile + step;
    if (!ValidTile(SelectedTile) || !ValidTile(other)) return;
    StoreTypedPosition();
    std::swap(TessellarMaps[static_cast<std::size_t>(SelectedTile)], TessellarMaps[static_cast<std::size_t>(other)]);
    // Set directly, not through SelectTile: after the swap, SelectTile would store the typed
    // position into the tile that now sits at the old index.
    SelectedTile = other;
    ListChanged();
}

void TUVOPlotsmith::MoveUpClick() { MoveSelected(-1); }

void TUVOPlotsmith::MoveDownClick() { MoveSelected(1); }

void TUVOPlotsmith::FlipBtnClick()
{
    if (!ValidTile(SelectedTile)) return;
    uvo_maps_struct& t = TessellarMaps[static_cast<std::size_t>(SelectedTile)];
    // Toggles between 0 and 1, whatever nonzero value was held before.
    t.Flip = t.Flip ? 0 : 1;
    ListChanged();
}

void TUVOPlotsmith::MirrorBtnClick()
{
    if (!ValidTile(SelectedTile)) return;
    // Mirroring is given the grid kind along with the tile.
    ToggleTileMirror(TessellarMaps[static_cast<std::size_t>(SelectedTile)], MapGridKind());
    ListChanged();
}

void TUVOPlotsmith::Button4Click()
{
    if (!ValidTile(SelectedTile)) return;
    // The main view is centred on the hex at the selected tile's centre, which depends on the
    // map's column count.
    CentreViewOnHex(TileCentreLocation(TessellarMaps[static_cast<std::size_t>(SelectedTile)], MapData.MapCols));
    RefreshAll(Main());
}

void TUVOPlotsmith::MergeBtnClick()
{
    if (TessellarMaps.empty()) return;
    // The button is reset before the rebuild, then the typed position is stored and the parity of
    // every tile is rebuilt for the grid kind.
    MergeBtn->setEnabled(false);
    MergeBtn->setText(QStringLiteral("ReBuild Map"));
    StoreTypedPosition();
    RebuildParity(TessellarMaps, MapGridKind());
    ListChanged();
}

void TUVOPlotsmith::CheckBoxClick()
{
    // Each option box rebuilds the map at once, if there are tiles.
    if (TessellarMaps.empty()) return;
    RebuildTileMap();
    MarkMapBuilt();
}

void TUVOPlotsmith::ClearComposerState()
{
    // Changed is cleared without asking; callers that could lose work ask before calling this.
    Changed = 0;
    SelectedTile = -1;
    DraggedTile = -1;
    TessellarMaps.clear();
    LeaveNothingOpen(Main());
    MapFileName.clear();
    TessellarSourceFileName.clear();
    if (TMainForm* form = Main()) {
        DrawSplashScreen(form);
        if (isVisible()) EnableMainWindowControls(form, 0);
    }
    RefreshTileGrid();
    ShowTilePosition();
    SetButtonStates();
    DrawTileSketch(true);
}

void TUVOPlotsmith::ClearTessellarMapClick()
{
    if (TessellarMaps.empty()) return;
    // The user is asked to save only when the set has unsaved changes.
    if (Changed) AskSaveTileMapSet();
    ClearComposerState();
}

// ---- saving and loading sets ----------------------------------------------------------

void TUVOPlotsmith::AskSaveTileMapSet(bool forHandOff)
{
    QString text = QStringLiteral("Save changes to tessellar map set?");
    if (forHandOff && !HandOffClientName.isEmpty())
        text = QStringLiteral("Save changes to tessellar map set for use in ") + HandOffClientName + QStringLiteral("?");
    if (MessageDlgEx(QStringLiteral("Tessellar Map"), text, QStringLiteral("mtConfirmation"), QStringLiteral("Yes|No")) == 1)
        SaveTileMapSet(0);
}

void TUVOPlotsmith::Button2Click() { SaveTileMapSet(0); }

// Mode 3 saves without a dialog, to the current source or to "sysUvoMap.qg3" in MapsFolder when
// there is none; other modes ask for a file name. Returns 0 when the dialog is cancelled or a
// write fails, and 1 when source and map are both written.
int TUVOPlotsmith::SaveTileMapSet(int mode)
{
    MapKind = 1;  // the assembled result is a map, not a tile
    if (!TessellarMaps.empty()) {
        StoreTypedPosition();
        RebuildTileMap();
        MarkMapBuilt();
    }
    if (mode != 3) {
        // "new_map" is proposed when the set has never been saved.
        if (TessellarSourceFileName.isEmpty()) TessellarSourceFileName = QStringLiteral("new_map");
        const QString path = SaveFileDialog(FileKind::TileMapSource, ExtractFileName(TessellarSourceFileName), ExtractFilePath(TessellarSourceFileName));
        if (path.isEmpty()) return 0;
        TessellarSourceFileName = path;
    } else if (TessellarSourceFileName.isEmpty()) {
        TessellarSourceFileName = MapsFolder + QStringLiteral("sysUvoMap.qg3");
    }
    // A failed write has been reported; the set still counts as changed.
    if (WriteTessellarSource(TessellarSourceFileName) != 1 || !WriteBuiltMap()) return 0;
    Changed = 0;
    if (Edition == EditionTileMap && Main())
        MainWindowWidget(Main())->setWindowTitle(QStringLiteral("Tilewright: ") + ExtractFileName(TessellarSourceFileName));
    return 1;
}

bool TUVOPlotsmith::WriteBuiltMap()
{
    MapNeedsName = 0;
    // The built map goes beside the source under the same base name: "maps/coast.qg3" gives
    // "maps/coast.QM3".
    MapFileName = ChangeFileExt(TessellarSourceFileName, QStringLiteral(".QM3"));
    const bool written = WriteAssembledMap(MapFileName) == 1;
    NoteBuiltMapWrite(MapFileName, written);
    // Not written: the map still has no file of its own.
    if (!written) MapNeedsName = 1;
    if (Main()) UpdateMainCaption(Main());
    return written;
}

void TUVOPlotsmith::Button3Click()
{
    const QString path = OpenFileDialog(FileKind::TileMapSource);
    if (path.isEmpty()) return;
    LoadTileMapSet(path);
}

// Rebuilds the set that was just restored and selects its first tile. Outside the tile-map edition
// the map gets a placeholder name, so saving it asks for a real one; in the tile-map edition the
// window title shows the source file.
void TUVOPlotsmith::AfterSetRestored(const QString& path)
{
    UvoGrid->setEnabled(true);
    SelectedTile = -1;
    RefreshTileGrid();
    RebuildTileMap();
    MarkMapBuilt();
    SelectTile(0);
    RefreshTileGrid();
    if (Edition != EditionTileMap) {
        MapNeedsName = 1;
        MapFileName = QStringLiteral("new_map.qm3");
        if (Main()) UpdateMainCaption(Main());
    } else if (Main()) {
        MainWindowWidget(Main())->setWindowTitle(QStringLiteral("Tilewright: ") + ExtractFileName(path));
    }
}

bool TUVOPlotsmith::LoadTileMapSet(const QString& path)
{
    // A source file that cannot be read changes nothing: the list keeps describing the open map.
    const std::vector<uvo_maps_struct> before = TessellarMaps;
    const QString beforeSource = TessellarSourceFileName;
    const QString beforeCompanion = EcxFileName;
    TessellarSourceFileName = path;
    bool restored = false;
    if (ReadTessellarSource(path) != 1) {
        TessellarMaps = before;
        TessellarSourceFileName = beforeSource;
        EcxFileName = beforeCompanion;
    } else if (RestoreTessellarSet(Main(), path, TileSetFailure::EmptyList) >= 0) {
        const int changed = Changed;
        ClearComposerState();
        Changed = changed;
        Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Error loading uvomap file set."));
    } else {
        AfterSetRestored(path);
        restored = true;
    }
    SetButtonStates();
    SetUpDownIncrements();
    DrawTileSketch(true);
    return restored;
}

// ---- tile images ----------------------------------------------------------------------

int TUVOPlotsmith::RenderMissingTileImages(const QString& folder)
{
    WaitCursor wait;
    QStringList files;
    // Every ".qm3" file under the folder that has no preview picture is loaded and rendered to a
    // ".bmp" beside it. Files that cannot be opened are skipped and counted as neither written nor
    // failed.
    FindFilesRecursive(folder + QStringLiteral("*.qm3"), files);
    int written = 0, failed = 0;
    for (const QString& file : files) {
        if (!TilePreviewFile(file).isEmpty()) continue;
        ClearMapLayers();
        MapFileName = file;
        MapModified = 0;
        if (LoadMap(Main(), file, MapOpening::Tool) != 1) continue;
        // The whole tile at its set's base level, in a picture of its own.
        const std::unique_ptr<TBitmap> picture = RenderWholeMapPicture();
        if (picture && picture->SaveToFile(ChangeFileExt(file, QStringLiteral(".bmp")))) ++written;
        else ++failed;
    }
    // Loading tiles replaced the open map, so the list and the layers are cleared; callers restore
    // or reset the composer afterwards.
    TessellarMaps.clear();
    ClearMapLayers();
    if (failed > 0)
        Dialogs::ShowMessage(QStringLiteral("Error"),
                             QStringLiteral("Could not write the preview pictures of ") + TileCountText(failed) +
                                 QStringLiteral(" in ") + folder);
    return written;
}

void TUVOPlotsmith::GenerateTileImagesClick()
{
    // The naming state and the Changed flag are saved first, so rendering pictures does not count
    // as an edit or rename the map.
    const int changed = Changed;
    const std::int32_t needsName = MapNeedsName;
    const QString source = TessellarSourceFileName;
    const QString mapFile = MapFileName;
    // The set is kept in a scratch source of this run's own, deleted on every way out.
    const QString scratch = UndoFolder() + QStringLiteral("tile images.qg3");

    // An open set is written to the scratch source, the pictures are rendered (which clears the
    // list), and then the set is read back and restored.
    if (!TessellarMaps.empty()) {
        StoreTypedPosition();
        RebuildTileMap();
        const std::vector<uvo_maps_struct> tiles = TessellarMaps;
        TessellarSourceFileName = scratch;
        const bool kept = WriteTessellarSource(scratch) == 1;
        RenderMissingTileImages(TileFolder);
        // The set is restored only if the scratch file was written, reads back, and holds the same
        // number of tiles; otherwise the composer is cleared.
        if (kept && ReadTessellarSource(scratch) == 1 && TessellarMaps.size() == tiles.size()) {
            // The file keeps plain names; the tiles are opened from where they were found.
            for (std::size_t i = 0; i < tiles.size(); ++i) TessellarMaps[i].TileFile = tiles[i].TileFile;
            // Tiles that cannot be restored are skipped; if none remain, the composer is cleared.
            RestoreTessellarSet(Main(), scratch, TileSetFailure::SkipTile);
            if (!TessellarMaps.empty()) AfterSetRestored(source);
            else ClearComposerState();
        } else {
            ClearComposerState();
        }
        SetButtonStates();
        SetUpDownIncrements();
        if (QFile::exists(scratch)) QFile::remove(scratch);
        Changed = changed;
        MapNeedsName = needsName;
        TessellarSourceFileName = source;
        MapFileName = mapFile;
        if (Main()) UpdateMainCaption(Main());
        return;
    }
    RenderMissingTileImages(TileFolder);
    ClearComposerState();
    if (Main()) UpdateMainCaption(Main());
}

// Lets the tile picker ask for pictures; a null composer does nothing.
void GenerateTileImages(TUVOPlotsmith* composer)
{
    if (composer) composer->GenerateTileImagesClick();
}

// ---- help -----------------------------------------------------------------------------

void TUVOPlotsmith::AboutTilewrightClick() { ShowAboutWindow(Main()); }

void TUVOPlotsmith::HelpClick()
{
    // A help window that is already open is shown again instead of opening a second one.
    if (HelpWindow) {
        HelpWindow->ShowAgain();
        return;
    }
    HelpWindow = ShowHelpFile(this, QStringLiteral("tilewright help.rtf"));
}

// ---- showing and finishing ------------------------------------------------------------

void PrepareTileBuilder(TUVOPlotsmith* composer)
{
    // Prepares the composer for showing. The list is auto-placed and copied to TessellarMapsSaved,
    // the last tile is selected, and the main window's commands are disabled.
    if (!composer) return;
    // A list left from a map that is no longer open describes nothing.
    if (!MapData.MapLoaded) TessellarMaps.clear();
    composer->SelectedTile = -1;
    composer->DraggedTile = -1;
    composer->AutoPlace();
    TessellarMapsSaved = TessellarMaps;
    composer->RefreshTileGrid();
    if (!TessellarMaps.empty()) composer->SelectTile(static_cast<int>(TessellarMaps.size()) - 1);
    composer->ShowTilePosition();
    composer->SetUpDownIncrements();
    composer->SetButtonStates();
    EnableMainWindowControls(composer->Main(), 0);
    composer->DrawTileSketch(true);
}

// Runs once, on the first showing. Missing tile pictures are rendered and the composer is cleared;
// answer 1 then opens a saved set, and any other answer adds a first tile.
void TUVOPlotsmith::FormFirstPaint()
{
    FirstPaintPending = 0;
    // A BUILD hand-off in the tile-map edition skips the question.
    if (Edition == EditionTileMap && BuilderHandOffCommand == HandOffBuild) return;
    const int answer = MessageDlgEx(QStringLiteral("Tessellar Plotsmith"), QStringLiteral("How would you like to begin?"),
                                    QStringLiteral("mtConfirmation"), QStringLiteral("Load Map|Create Map"));
    RenderMissingTileImages(TileFolder);
    ClearComposerState();
    if (answer == 1) Button3Click();
    else Button1Click();
}

void TUVOPlotsmith::OKClick()
{
    // In the tile-map edition a CREATE hand-off saves silently with mode 3, while other runs ask
    // only when the set changed. The exit file always names the current source, even an empty one.
    if (Edition == EditionTileMap) {
        if (!TessellarMaps.empty()) {
            if (BuilderHandOffCommand == HandOffCreate) SaveTileMapSet(3);
            else if (Changed) AskSaveTileMapSet(BuilderHandOffCommand != HandOffNone);
        }
        WriteBuilderExitFile(TessellarSourceFileName);
    } else {
        if (Changed) AskSaveTileMapSet();
        if (!TessellarMaps.empty()) {
            // In other editions a composed map is marked as a map and "SaveMapAsTile" is enabled.
            MapKind = 1;
            if (Main()) SetCommandEnabled(Main(), QStringLiteral("SaveMapAsTile"), true);
        }
    }
    close();
}

void TUVOPlotsmith::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The open flag is set on every showing, and the main caption is updated to match.
    TileComposerOpen = 1;
    if (Main()) UpdateMainCaption(Main());
    if (FirstPaintPending) {
        FirstPaintPending = 0;
        // The first-paint question is deferred until the window is on screen; if the window was
        // closed in the meantime, it is skipped.
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) FormFirstPaint();
        });
    }
}

void TUVOPlotsmith::closeEvent(QCloseEvent* event)
{
    TMainForm* form = Main();
    // Outside the tile-map edition a composed map gets a placeholder name and the main window's
    // commands are enabled again.
    if (Edition != EditionTileMap) {
        if (!TessellarMaps.empty()) {
            MapNeedsName = 1;
            MapFileName = QStringLiteral("new_map.qm3");
        }
        EnableMainWindowControls(form, 1);
    }
    // The window position is stored in the composer's slot.
    SaveRestoreFormPosition(this, 1, ComposerFormSlot);
    TileComposerOpen = 0;
    if (form) UpdateMainCaption(form);
    event->accept();
    // In the tile-map edition the composer is the program: closing it ends the run.
    if (QWidget* window = Edition == EditionTileMap ? MainWindowWidget(form) : nullptr)
        QTimer::singleShot(0, window, [window] { window->close(); });
}
