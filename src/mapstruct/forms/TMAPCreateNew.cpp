/*
 * Builds and runs the modal dialog that collects the choices for a new map or tile, then hands
 * them to CreateNewMap. The constructor lays out three side-by-side panels (creation mode, map
 * size, orientation and cell sizes) plus the image panel, and Connect wires them. State beyond the
 * controls lives in members such as SetFileName, CellSizes, ColSteps/RowSteps, Rows and Cols,
 * which the handlers keep in step with the boxes and arrows. FormActivate runs on first show and
 * picks a symbol set whose header fills the zoom levels, while raw mode lets the user build the
 * level list by hand. The lock_ flag is raised whenever the form writes into a text box, so that
 * box's change handler does not feed the value back. OKBtnClick validates the size, asks for a
 * file, creates the map and then builds the queued image layers.
 */
#include "mapstruct/forms/TMAPCreateNew.h"

#include "platform/Named_widget.h"
#include "core/File_stuff.h"
#include "core/Layer_store.h"
#include "core/Map_file.h"
#include "core/Program_folders.h"
#include "mapstruct/Map_creation.h"
#include "platform/TUpDown.h"
#include "platform/Dialogs.h"
#include "platform/Message_dialog.h"
#include "platform/Paths.h"
#include "symbols/Legacy_symbol_sets.h"
#include "symbols/Symbol_set_files.h"
#include "symbols/Symbol_sets.h"
#include "state/Edition.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <tuple>

namespace {

// The value of a digit string, held below the integer limit.
int DigitValue(const QString& text)
{
    // Returns INT_MAX both when the text does not parse as a 64-bit integer and when it exceeds
    // INT_MAX, so a long digit string such as "99999999999" gives 2147483647 instead of wrapping.
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok) return std::numeric_limits<int>::max();
    return static_cast<int>(std::min<qlonglong>(v, std::numeric_limits<int>::max()));
}

}  // namespace

TMAPCreateNew::TMAPCreateNew(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MAPCreateNew"));
    setWindowTitle(QStringLiteral("Create a New Map/Tile"));
    BuildLayout();
    Connect();
}

TMAPCreateNew::~TMAPCreateNew() = default;

void TMAPCreateNew::BuildLayout()
{
    // outer stacks PanelRow (the side-by-side panels), then the image panel, the info label and
    // the button row, in that order.
    auto* outer = new QVBoxLayout(this);
    PanelRow = new QHBoxLayout;
    outer->addLayout(PanelRow);

    // ---- map creation ----
    CreateBox = Named(new QGroupBox(QStringLiteral("Map Creation"), this), "CreateBox");
    auto* cl = new QVBoxLayout(CreateBox);
    UseSymSetRB = Named(new QRadioButton(QStringLiteral("Create Map/Board From Existing Symbol Set"), CreateBox), "UseSymSetRB");
    UseRawRB = Named(new QRadioButton(QStringLiteral("Create Raw Map/Tile"), CreateBox), "UseRawRB");
    ModeGroup = new QButtonGroup(this);
    ModeGroup->addButton(UseSymSetRB);
    ModeGroup->addButton(UseRawRB);
    UseSymSetRB->setChecked(true);
    GetSet = Named(new QPushButton(QStringLiteral("Select/Change Symbol Set"), CreateBox), "GetSet");
    SSet = Named(new QLabel(QStringLiteral("Set Name:-"), CreateBox), "SSet");
    TileCB = Named(new QCheckBox(QStringLiteral("Create as Tile"), CreateBox), "TileCB");
    cbMapFolder = Named(new QCheckBox(QStringLiteral("Create Folder For Map"), CreateBox), "cbMapFolder");
    cl->addWidget(UseSymSetRB);
    cl->addWidget(UseRawRB);
    cl->addWidget(GetSet);
    cl->addWidget(SSet);
    cl->addSpacing(6);
    cl->addWidget(TileCB);
    cl->addWidget(cbMapFolder);
    cl->addSpacing(6);
    auto* elev = new QHBoxLayout;
    elev->addWidget(new QLabel(QStringLiteral("Base Elevation:"), CreateBox));
    Edit8 = Named(new QLineEdit(QStringLiteral("0"), CreateBox), "Edit8");
    Edit8->setMaximumWidth(70);
    // The arrows are built with -32000 .. 32000, step 1 and 0, so they start in agreement with
    // Edit8's "0".
    UpDown2 = new TUpDown(CreateBox, QStringLiteral("UpDown2"), -32000, 32000, 1, 0);
    elev->addWidget(Edit8);
    elev->addWidget(UpDown2);
    elev->addStretch();
    cl->addLayout(elev);
    cl->addStretch();
    PanelRow->addWidget(CreateBox);

    // ---- map size ----
    SizeBox = Named(new QGroupBox(QStringLiteral("Map Size"), this), "SizeBox");
    auto* sl = new QGridLayout(SizeBox);
    // Adds one caption/box/arrows row to the size grid; the arrows start at the box's initial text
    // converted to int, so box and arrows begin in agreement.
    auto numberRow = [&](int row, const QString& caption, QLineEdit*& box, const char* boxName, TUpDown*& arrows,
                         const char* arrowsName, int min, int max, const QString& text) {
        sl->addWidget(new QLabel(caption, SizeBox), row, 0);
        box = Named(new QLineEdit(text, SizeBox), boxName);
        box->setMaximumWidth(80);
        arrows = new TUpDown(SizeBox, QLatin1String(arrowsName), min, max, 1, text.toInt());
        sl->addWidget(box, row, 1);
        sl->addWidget(arrows, row, 2);
    };
    numberRow(0, QStringLiteral("Rows"), Edit4, "Edit4", RowUpDn, "RowUpDn", 1, 32767, QStringLiteral("1"));
    numberRow(1, QStringLiteral("Cols"), Edit5, "Edit5", ColUpDn, "ColUpDn", 1, 32767, QStringLiteral("1"));
    TotHex = Named(new QLabel(QStringLiteral("Total Cells:"), SizeBox), "TotHex");
    MpPx = Named(new QLabel(QStringLiteral("Pixel Size:"), SizeBox), "MpPx");
    sl->addWidget(TotHex, 2, 0, 1, 3);
    sl->addWidget(MpPx, 3, 0, 1, 3);
    CalcMapSizeCB = Named(new QCheckBox(QStringLiteral("Calculate Map Size By Scale"), SizeBox), "CalcMapSizeCB");
    sl->addWidget(CalcMapSizeCB, 4, 0, 1, 3);
    // The three by-scale rows start at 0 and disabled; CalcMapSizeCBClick enables them only while
    // the map is sized by scale.
    auto shift = [&](int row, const QString& caption, QLineEdit*& box, const char* boxName, TUpDown*& arrows,
                     const char* arrowsName, int max) {
        numberRow(row, caption, box, boxName, arrows, arrowsName, 0, max, QStringLiteral("0"));
        box->setEnabled(false);
        arrows->setEnabled(false);
    };
    shift(5, QStringLiteral("Height (m)"), Edit1, "Edit1", AreaHgtUD, "AreaHgtUD", 32000);
    shift(6, QStringLiteral("Width (m)"), Edit2, "Edit2", AreaWDUD, "AreaWDUD", 32767);
    shift(7, QStringLiteral("Scale (m)"), Edit3, "Edit3", CellScaleUD, "CellScaleUD", 32000);
    sl->setRowStretch(8, 1);
    PanelRow->addWidget(SizeBox);

    // ---- orientation and cell size ----
    CellBox = Named(new QGroupBox(QStringLiteral("Orientation and Cell Size"), this), "CellBox");
    auto* ol = new QGridLayout(CellBox);
    OrientationGroup = new QButtonGroup(this);
    int r = 0;
    // Orientation buttons start disabled; ApplySymbolSetToForm enables the one the set matches
    // (GHex also opens GHexC and GHexR), and raw mode enables all five.
    for (auto [button, caption, name] :
         {std::tuple{&VHex, "Vertical Hex", "VHex"}, std::tuple{&HHex, "Horizontal Hex", "HHex"},
          std::tuple{&GHex, "Grid", "GHex"}, std::tuple{&GHexC, "Grid Offset Column", "GHexC"},
          std::tuple{&GHexR, "Grid Offset Row", "GHexR"}}) {
        *button = Named(new QRadioButton(QLatin1String(caption), CellBox), name);
        (*button)->setEnabled(false);
        OrientationGroup->addButton(*button);
        ol->addWidget(*button, r++, 0, 1, 3);
    }
    LevelBox = Named(new QListWidget(CellBox), "LevelBox");
    LevelBox->setMinimumHeight(90);
    ol->addWidget(LevelBox, r++, 0, 1, 3);
    AddLv = Named(new QPushButton(QStringLiteral("Add Level"), CellBox), "AddLv");
    DecLv = Named(new QPushButton(QStringLiteral("Remove Level"), CellBox), "DecLv");
    ol->addWidget(AddLv, r, 0);
    ol->addWidget(DecLv, r++, 1, 1, 2);
    ol->addWidget(new QLabel(QStringLiteral("Cell Size:"), CellBox), r, 0);
    ZSEB = Named(new QLineEdit(QStringLiteral("10"), CellBox), "ZSEB");
    // Three characters are enough for 320, the largest cell size the UpDown4 arrows are built
    // with.
    ZSEB->setMaxLength(3);
    ZSEB->setMaximumWidth(60);
    UpDown4 = new TUpDown(CellBox, QStringLiteral("UpDown4"), 10, 320, 5, 10);
    ol->addWidget(ZSEB, r, 1);
    ol->addWidget(UpDown4, r++, 2);
    ol->setRowStretch(r, 1);
    PanelRow->addWidget(CellBox);

    outer->addWidget(BuildImagePanel());

    // ---- information and buttons ----
    InfLbl = Named(new QLabel(QStringLiteral("Info/Help"), this), "InfLbl");
    outer->addWidget(InfLbl);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = Named(new QPushButton(QStringLiteral("Create Map Board"), this), "OKBtn");
    // Stays disabled until ApplySymbolSetToForm has loaded a set header successfully.
    OKBtn->setEnabled(false);
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);
}

void TMAPCreateNew::Connect()
{
    connect(UseSymSetRB, &QRadioButton::clicked, this, &TMAPCreateNew::UseSymSetRBClick);
    connect(UseRawRB, &QRadioButton::clicked, this, &TMAPCreateNew::UseRawRBClick);
    connect(GetSet, &QPushButton::clicked, this, &TMAPCreateNew::GetSetClick);
    connect(TileCB, &QCheckBox::clicked, this, &TMAPCreateNew::TileCBClick);
    for (QRadioButton* b : {VHex, HHex, GHex, GHexC, GHexR})
        connect(b, &QRadioButton::clicked, this, &TMAPCreateNew::OrientationClick);
    connect(UpDown2, &TUpDown::Click, this, &TMAPCreateNew::PasteUDClick);
    // Typed elevations move the arrows; skipped while PasteUDClick writes the box itself. Text
    // that does not parse as an int, such as a lone "-" while typing, leaves the arrows unchanged.
    connect(Edit8, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (lock_) return;
        bool ok = false;
        const int v = t.toInt(&ok);
        if (ok) UpDown2->SetPosition(v);
    });
    connect(OKBtn, &QPushButton::clicked, this, &TMAPCreateNew::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TMAPCreateNew::CancelClick);
    connect(Edit4, &QLineEdit::textChanged, this, &TMAPCreateNew::Edit4Change);
    connect(Edit5, &QLineEdit::textChanged, this, &TMAPCreateNew::Edit5Change);
    connect(RowUpDn, &TUpDown::Click, this, &TMAPCreateNew::RowUpDnClick);
    connect(ColUpDn, &TUpDown::Click, this, &TMAPCreateNew::ColUpDnClick);
    // itemClicked comes from mouse clicks only, so setCurrentRow calls made by the form itself do
    // not change CurrentLevel.
    connect(LevelBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { LevelBoxClick(LevelBox->row(item)); });
    connect(UpDown4, &TUpDown::Click, this, &TMAPCreateNew::UpDown4Click);
    // textEdited rather than textChanged: the form's own setText calls on ZSEB never reach
    // ZSEBChange, which is why that handler needs no lock_ check.
    connect(ZSEB, &QLineEdit::textEdited, this, &TMAPCreateNew::ZSEBChange);
    connect(AddLv, &QPushButton::clicked, this, &TMAPCreateNew::AddLvClick);
    connect(DecLv, &QPushButton::clicked, this, &TMAPCreateNew::DecLvClick);
    connect(CalcMapSizeCB, &QCheckBox::clicked, this, &TMAPCreateNew::CalcMapSizeCBClick);
    connect(Edit1, &QLineEdit::textChanged, this, &TMAPCreateNew::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TMAPCreateNew::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TMAPCreateNew::Edit3Change);
    connect(AreaHgtUD, &TUpDown::Click, this, &TMAPCreateNew::AreaHgtUDClick);
    connect(AreaWDUD, &TUpDown::Click, this, &TMAPCreateNew::AreaWDUDClick);
    connect(CellScaleUD, &TUpDown::Click, this, &TMAPCreateNew::CellScaleUDClick);
}

void TMAPCreateNew::showEvent(QShowEvent* event)
{
    // The base show runs first; FormActivate then sets up the form, and its activated_ guard makes
    // that happen on the first show only.
    QDialog::showEvent(event);
    FormActivate();
}

// ---- activation ---------------------------------------------------------------------------------

void TMAPCreateNew::FormActivate()
{
    // Once per dialog: the dialog's own message boxes give it the focus back without resetting
    // the choices made so far.
    if (activated_) return;
    activated_ = true;

    // The folder option starts on for a new map; SetTileSizeLock clears it when a tile is chosen.
    UseSymSetRB->setChecked(true);
    cbMapFolder->setEnabled(true);
    cbMapFolder->setChecked(true);

    // The set: the open map's, else the default Tessellar set (an older ".set" one is converted
    // once, and its converted set is the default from then on).
    if (LocalFileExists(TerrainSetFileName)) {
        SetFileName = TerrainSetFileName;
    } else if (LocalFileExists(DefaultTessellarSetFile)) {
        if (ExtractFileExt(DefaultTessellarSetFile).toUpper() == QLatin1String(".SET")
            && LoadLegacySymbolSet(DefaultTessellarSetFile, 1, 0)) {
            const QString converted = ChangeFileExt(DefaultTessellarSetFile, QStringLiteral(".tst"));
            if (LocalFileExists(converted)) DefaultTessellarSetFile = converted;
        }
        SetFileName = DefaultTessellarSetFile;
    }

    if (LocalFileExists(SetFileName)) {
        UseSymSetRB->setChecked(true);
        // A usable set starts the map at 20 rows by 40 columns before the set's levels are
        // applied.
        SetRowCount(20);
        SetColCount(40);
        ApplySymbolSetToForm();
    } else {
        // An exclusive QButtonGroup refuses to uncheck its checked button, so exclusivity is
        // switched off to leave neither mode chosen, then restored.
        ModeGroup->setExclusive(false);
        UseSymSetRB->setChecked(false);
        UseRawRB->setChecked(false);
        ModeGroup->setExclusive(true);
    }
    ApplyCreationMode();

    // Tiles are made on the Tessellar set, wherever the program found it.
    const bool tiles = LocalFileExists(DefaultTessellarSetFile) && ExtractFileExt(DefaultTessellarSetFile).toUpper() == QLatin1String(".TST");
    TileCB->setEnabled(tiles);
    if (!tiles) TileCB->setChecked(false);

    // In this edition the set cannot be changed and raw mode is not offered, so only the set found
    // above is used.
    if (Edition == EditionMapBuilder) {
        GetSet->hide();
        UseRawRB->hide();
    }
    EnableImageControls();
    ShowImageSourceInfo();
}

// ---- the set ------------------------------------------------------------------------------------

bool TMAPCreateNew::LoadSetHeaderForNewMap()
{
    {
        // The inner scope closes the file at once; it only confirms the set can be opened before
        // the header is read by name.
        QFile f(ToLocalPath(SetFileName));
        if (SetFileName.isEmpty() || !f.open(QIODevice::ReadOnly)) return false;
    }
    int kind = UnknownGridKind, hex = -1, zooms = 0;
    std::vector<symbol_data_struct> symbols;
    symbol_header_struct header;
    std::vector<std::int32_t> order;
    QString text;
    const bool read = ReadSymbolSetHeader(SetFileName, TerrainSetKind, kind, hex, zooms, symbols, header, order, text);
    // The first symbol must hold a Top and a Bottom entry for every zoom level, or the size loop
    // below would index past them.
    bool cells = read && zooms > 0 && !symbols.empty();
    if (cells) {
        const symbol_data_struct& first = symbols.front();
        cells = first.Top.size() >= std::size_t(zooms) && first.Bottom.size() >= std::size_t(zooms);
    }
    // On failure the level data is cleared, so no sizes from an earlier set stay paired with the
    // new SetFileName.
    if (!cells) {
        Dialogs::ShowMessage(QStringLiteral("Error"), QStringLiteral("Could not load default symbol set: ") + SetFileName);
        CellSizes.clear();
        ColSteps.clear();
        RowSteps.clear();
        LevelBox->clear();
        return false;
    }
    GridKind = kind;
    HexShaped = hex;
    ZoomCount = zooms;
    CellSizes.assign(std::size_t(zooms), 0);
    // A level's cell size is the first symbol's pixel span, inclusive: Top 0 and Bottom 79 give
    // 80.
    for (int i = 0; i < zooms; ++i)
        CellSizes[std::size_t(i)] = symbols.front().Bottom[std::size_t(i)] - symbols.front().Top[std::size_t(i)] + 1;
    // The steps are derived from the CellSizes just filled, so this must come after the loop.
    CalcLevelCellSteps(GridKind, HexShaped);
    return true;
}

void TMAPCreateNew::ApplySymbolSetToForm()
{
    if (!LoadSetHeaderForNewMap()) return;
    // Marks the levels as the set's, so ApplyCreationMode does not reload them on a later return
    // to set mode.
    levelsFromRaw_ = false;
    SSet->setText(ExtractFileName(SetFileName));
    OKBtn->setEnabled(true);
    for (QRadioButton* b : {VHex, HHex, GHex, GHexC, GHexR}) b->setEnabled(false);
    FillLevelList();
    QRadioButton* match = nullptr;
    // Hex sets pick VHex for hex columns and HHex otherwise; square non-hex sets pick GHex. Any
    // other combination leaves no orientation checked.
    if (HexShaped == 1) match = GridKind == GridHexColumns ? VHex : HHex;
    else if (HexShaped == 0 && GridKind == GridSquares) match = GHex;
    if (match) {
        match->setChecked(true);
        match->setEnabled(true);
        if (match == GHex) {
            GHexC->setEnabled(true);
            GHexR->setEnabled(true);
        }
    } else if (QAbstractButton* on = OrientationGroup->checkedButton()) {
        OrientationGroup->setExclusive(false);
        on->setChecked(false);
        OrientationGroup->setExclusive(true);
    }
    UpdateMapSizeInfo();
}

void TMAPCreateNew::GetSetClick()
{
    const QString path = OpenFileDialog(FileKind::TerrainSet);
    // A cancelled file dialog keeps the current set; a chosen path is stored even if the file then
    // proves missing, and in that case the form is not refreshed.
    if (path.isEmpty()) return;
    SetFileName = path;
    if (!LocalFileExists(SetFileName)) return;
    ApplySymbolSetToForm();
    UpdateTileOption();
}

// ---- modes and options --------------------------------------------------------------------------

void TMAPCreateNew::UseSymSetRBClick()
{
    ApplyCreationMode();
    UpdateTileOption();
}

void TMAPCreateNew::UseRawRBClick()
{
    ApplyCreationMode();
    UpdateTileOption();
}

void TMAPCreateNew::ApplyCreationMode()
{
    // Set mode: orientation and level editing are locked to what the set gives.
    if (!UseRawRB->isChecked()) {
        GetSet->setEnabled(true);
        if (LocalFileExists(SetFileName)) {
            // Back from raw mode: the set's own levels and orientation again.
            if (levelsFromRaw_) ApplySymbolSetToForm();
            SSet->setText(QStringLiteral("Symbol Set:") + ExtractFileName(SetFileName));
        } else {
            SetFileName.clear();
            SSet->setText(QStringLiteral("Symbol Set: Not Selected"));
        }
        for (QRadioButton* b : {VHex, HHex, GHex, GHexC, GHexR}) b->setEnabled(false);
        AddLv->setEnabled(false);
        DecLv->setEnabled(false);
        ZSEB->setEnabled(false);
        UpDown4->setEnabled(true);
        // Level 1 becomes current again, and the cell-size box shows whatever position the arrows
        // report after being set to 0.
        CurrentLevel = 0;
        if (LevelBox->count() > 0) LevelBox->setCurrentRow(0);
        UpDown4->SetPosition(0);
        ZSEB->setText(QString::number(UpDown4->Position()));
        return;
    }
    // Raw mode: a single 80-pixel level on a square grid, with all orientation and level controls
    // open; levelsFromRaw_ makes a later return to set mode reload the set's own levels.
    GetSet->setEnabled(false);
    SSet->setText(QStringLiteral("Symbol Set: N/A"));
    for (QRadioButton* b : {VHex, HHex, GHex, GHexC, GHexR}) b->setEnabled(true);
    GHex->setChecked(true);
    CellSizes = {80};
    levelsFromRaw_ = true;
    CurrentLevel = 0;
    FillLevelList();
    UpDown4->SetPosition(80);
    ZSEB->setText(QStringLiteral("80"));
    for (QWidget* w : std::initializer_list<QWidget*>{AddLv, DecLv, ZSEB, UpDown4}) w->setEnabled(true);
    // Raw-level changes pass UnknownGridKind and 0 here, unlike LoadSetHeaderForNewMap, which
    // passes the set's own kind and hex flag.
    CalcLevelCellSteps(UnknownGridKind, 0);
    UpdateMapSizeInfo();
}

void TMAPCreateNew::UpdateTileOption()
{
    const QString setName = ExtractFileName(SetFileName);
    // Tiles are offered only in set mode and only when the chosen set has the same file name as
    // the default Tessellar set; an empty name never qualifies.
    const bool allowed = !UseRawRB->isChecked() && !setName.isEmpty()
                         && setName == ExtractFileName(DefaultTessellarSetFile);
    TileCB->setEnabled(allowed);
    // The tile lock is lifted here as well, since setChecked does not emit clicked and so
    // TileCBClick does not run.
    if (!allowed && TileCB->isChecked()) {
        TileCB->setChecked(false);
        SetTileSizeLock(false);
    }
}

void TMAPCreateNew::SetTileSizeLock(bool tile)
{
    // The folder box is cleared on both paths; lifting the tile lock re-enables it but does not
    // re-check it.
    cbMapFolder->setChecked(false);
    if (!tile) {
        cbMapFolder->setEnabled(true);
        EnableMapSizeControls(true);
        return;
    }
    cbMapFolder->setEnabled(false);
    // Sizing by scale is switched off and its handler run first, because that handler re-enables
    // the row and column controls; disabling them afterwards makes the lock hold.
    if (CalcMapSizeCB->isChecked()) {
        CalcMapSizeCB->setChecked(false);
        CalcMapSizeCBClick();
    }
    // A tile always gets a fixed 31 x 41 grid.
    SetRowCount(31);
    SetColCount(41);
    EnableMapSizeControls(false);
}

void TMAPCreateNew::TileCBClick()
{
    if (TileCB->isChecked()) {
        // A tile takes no image overlays.
        if (!ImageSources.empty()) {
            // A return of 2 from this dialog unchecks the box and keeps the queued images; any
            // other return clears the queue and goes on to lock the tile size.
            if (MessageDlgEx(QStringLiteral("Create Tile"),
                             QStringLiteral("Tiles do not support image overlays. Remove existing image overlays?"),
                             QStringLiteral("mtConfirmation"), QStringLiteral("Yes|Cancel")) == 2) {
                TileCB->setChecked(false);
                SetTileSizeLock(false);
                return;
            }
            ClearImageSources();
        }
        SetTileSizeLock(true);
    } else {
        SetTileSizeLock(false);
    }
}

void TMAPCreateNew::EnableMapSizeControls(bool on)
{
    // CalcMapSizeCB is included so a locked tile cannot be switched to sizing by scale.
    for (QWidget* w : std::initializer_list<QWidget*>{CalcMapSizeCB, Edit4, RowUpDn, Edit5, ColUpDn})
        w->setEnabled(on);
}

void TMAPCreateNew::OrientationClick()
{
    // A new orientation recomputes the steps for the current CellSizes with the raw-map arguments.
    CalcLevelCellSteps(UnknownGridKind, 0);
    UpdateMapSizeInfo();
}

int TMAPCreateNew::RawGridKind() const
{
    // GHexC and GHexR fall through to squares as well.
    if (VHex->isChecked()) return GridHexColumns;
    if (HHex->isChecked()) return GridHexRows;
    return GridSquares;
}

void TMAPCreateNew::PasteUDClick(int direction)
{
    // Steps the elevation arrows and writes the result to Edit8 under lock_, so the Edit8 handler
    // does not set the arrows a second time.
    UpDown2->SetPosition(UpDown2->Stepped(direction));
    lock_ = true;
    Edit8->setText(QString::number(UpDown2->Position()));
    lock_ = false;
}

int TMAPCreateNew::BaseElevation() const { return UpDown2->Position(); }

// ---- creation -----------------------------------------------------------------------------------

void TMAPCreateNew::OKBtnClick()
{
    // The size is checked before anything is asked: a box that holds no number, or a size the
    // map cannot take, is refused with its message and the window stays as it is.
    for (const QLineEdit* box : {Edit4, Edit5}) {
        if (IsDigitString(box->text())) continue;
        Dialogs::ShowMessage(QStringLiteral("Error"), (box == Edit4 ? QStringLiteral("Rows") : QStringLiteral("Cols")) +
                                                          QStringLiteral(" must be a whole number: \"") + box->text() +
                                                          QStringLiteral("\" is not one."));
        return;
    }
    QString refusal;
    // Rows and Cols are the values last accepted from the boxes or arrows, not a fresh reading of
    // the text.
    if (!MapSizeAllowed(Cols, Rows, &refusal)) {
        Dialogs::ShowMessage(QStringLiteral("Error"), refusal);
        return;
    }
    const bool tile = TileCB->isChecked();
    const QString chosen = SaveFileDialog(tile ? FileKind::Tile : FileKind::Map, QStringLiteral("NewMap"));
    // Cancelling the file dialog leaves the form unchanged.
    if (chosen.isEmpty()) return;

    new_map_request r;
    r.ChosenPath = chosen;
    r.Tile = tile;
    r.MapFolder = cbMapFolder->isChecked();
    r.Raw = UseRawRB->isChecked();
    r.RawGridKind = RawGridKind();
    r.CellSizes = CellSizes;
    r.Cols = Cols;
    r.Rows = Rows;
    r.BaseElevation = BaseElevation();
    r.SetFileName = SetFileName;
    // The image panel's settings are stored before creation, ahead of building the image layers
    // below.
    StoreImageSourceSettings();
    const NewMapResult made = CreateNewMap(r);
    // Only NewMapFailed sets FailedAttempt; any other outcome that is not NewMapCreated returns
    // with the flag unchanged and the dialog open.
    if (made == NewMapFailed) FailedAttempt = true;
    if (made != NewMapCreated) return;
    FailedAttempt = false;
    // The queued images become image layers above the default layers, in queue order.
    for (int n = 0; n < static_cast<int>(ImageSources.size()); ++n) {
        const int slot = BuildImageLayerFromSource(n);
        if (slot >= 0) LayerDrawOrder.push_back(slot);
    }
    done(QDialog::Accepted);
}

void TMAPCreateNew::CancelClick() { done(QDialog::Rejected); }

// ---- rows and columns ---------------------------------------------------------------------------

void TMAPCreateNew::SetRowCount(int rows)
{
    // Rows is read back from the arrows, so it holds the position they accepted rather than the
    // argument as given; the box is then written under lock_ so Edit4Change does not run again.
    RowUpDn->SetPosition(rows);
    Rows = RowUpDn->Position();
    lock_ = true;
    Edit4->setText(QString::number(Rows));
    lock_ = false;
    UpdateMapSizeInfo();
}

void TMAPCreateNew::SetColCount(int cols)
{
    ColUpDn->SetPosition(cols);
    Cols = ColUpDn->Position();
    lock_ = true;
    Edit5->setText(QString::number(Cols));
    lock_ = false;
    UpdateMapSizeInfo();
}

void TMAPCreateNew::Edit4Change(const QString& text)
{
    // Text that is not a digit string leaves Rows and the arrows as they were; OKBtnClick reports
    // it when the map is requested.
    if (lock_ || !IsDigitString(text)) return;
    Rows = DigitValue(text);
    RowUpDn->SetPosition(Rows);
    UpdateMapSizeInfo();
}

void TMAPCreateNew::Edit5Change(const QString& text)
{
    if (lock_ || !IsDigitString(text)) return;
    Cols = DigitValue(text);
    ColUpDn->SetPosition(Cols);
    UpdateMapSizeInfo();
}

// The new count comes from StepMapCount, given both counts and the direction; the column handler
// passes them the other way round.
void TMAPCreateNew::RowUpDnClick(int direction) { SetRowCount(StepMapCount(Rows, Cols, direction)); }

void TMAPCreateNew::ColUpDnClick(int direction) { SetColCount(StepMapCount(Cols, Rows, direction)); }

void TMAPCreateNew::UpdateMapSizeInfo()
{
    // The product is taken in 64 bits because Rows and Cols from typed text can each reach
    // INT_MAX; 50000 x 50000 would already overflow an int.
    TotHex->setText(QStringLiteral("Total Cells: ") + QString::number(qint64(Rows) * qint64(Cols)));
    // With no levels there are no steps to measure, so a dash is shown instead of a pixel size.
    MpPx->setText(CellSizes.empty() ? QStringLiteral(" Map Pixel Size: -")
                                    : MapPixelSizeText(ColSteps, RowSteps, CurrentLevel, Cols, Rows));
}

// ---- zoom levels --------------------------------------------------------------------------------

void TMAPCreateNew::CalcLevelCellSteps(int kind, int hexShaped) { CalcCellSteps(CellSizes, kind, hexShaped, ColSteps, RowSteps); }

void TMAPCreateNew::FillLevelList()
{
    LevelBox->clear();
    for (std::size_t i = 0; i < CellSizes.size(); ++i)
        LevelBox->addItem(QStringLiteral("Zoom Level ") + QString::number(i + 1) + QStringLiteral(" Size: ")
                          + QString::number(CellSizes[i]));
    // Keeps the current level highlighted after the list is rebuilt, as long as it is still in
    // range.
    if (CurrentLevel >= 0 && CurrentLevel < LevelBox->count()) LevelBox->setCurrentRow(CurrentLevel);
}

void TMAPCreateNew::LevelBoxClick(int row)
{
    // A row outside the level list resets the cell-size arrows and box instead of indexing
    // CellSizes.
    if (CellSizes.empty() || row < 0 || std::size_t(row) >= CellSizes.size()) {
        UpDown4->SetPosition(0);
        ZSEB->setText(QString::number(UpDown4->Position()));
        return;
    }
    CurrentLevel = row;
    UpDown4->SetPosition(CellSizes[std::size_t(row)]);
    ZSEB->setText(QString::number(UpDown4->Position()));
    UpdateMapSizeInfo();
}

void TMAPCreateNew::UpDown4Click(int direction)
{
    // The stepped size is stored into the current level, the list is redrawn to show it and the
    // steps are recomputed.
    UpDown4->SetPosition(UpDown4->Stepped(direction));
    ZSEB->setText(QString::number(UpDown4->Position()));
    if (CurrentLevel >= 0 && std::size_t(CurrentLevel) < CellSizes.size())
        CellSizes[std::size_t(CurrentLevel)] = UpDown4->Position();
    FillLevelList();
    CalcLevelCellSteps(UnknownGridKind, 0);
    UpdateMapSizeInfo();
}

void TMAPCreateNew::ZSEBChange(const QString& text)
{
    // A typed size within the arrows' range counts as set by them.
    if (!IsDigitString(text)) return;
    const int v = DigitValue(text);
    // Values outside the arrows' range are ignored, so partial typing passes through: with the 10
    // .. 320 range set in BuildLayout, typing "150" skips "1", then applies 15 and 150.
    if (v < UpDown4->Min() || v > UpDown4->Max()) return;
    UpDown4->SetPosition(v);
    if (CurrentLevel >= 0 && std::size_t(CurrentLevel) < CellSizes.size()) CellSizes[std::size_t(CurrentLevel)] = v;
    FillLevelList();
    CalcLevelCellSteps(UnknownGridKind, 0);
    UpdateMapSizeInfo();
}

void TMAPCreateNew::AddLvClick()
{
    // A new level is 10 pixels above the last one, e.g. {80, 90} gains 100; an empty list starts
    // at 80.
    CellSizes.push_back(CellSizes.empty() ? 80 : CellSizes.back() + 10);
    FillLevelList();
    CalcLevelCellSteps(UnknownGridKind, 0);
    LevelBox->setCurrentRow(LevelBox->count() - 1);
    UpdateMapSizeInfo();
}

void TMAPCreateNew::DecLvClick()
{
    const int row = LevelBox->currentRow();
    // At least one level is always kept, and nothing happens without a selected row.
    if (CellSizes.size() <= 1 || row < 0 || std::size_t(row) >= CellSizes.size()) return;
    CellSizes.erase(CellSizes.begin() + row);
    CalcLevelCellSteps(UnknownGridKind, 0);
    // After a removal, level 1 becomes current and the arrows and box show its size.
    CurrentLevel = 0;
    FillLevelList();
    LevelBox->setCurrentRow(0);
    UpDown4->SetPosition(CellSizes.front());
    ZSEB->setText(QString::number(UpDown4->Position()));
    UpdateMapSizeInfo();
}

// ---- size by scale ------------------------------------------------------------------------------

void TMAPCreateNew::ShowAreaValue(QLineEdit* box, TUpDown* arrows)
{
    // Writes under lock_ so the box's change handler does not set the arrows again and recompute
    // the size.
    lock_ = true;
    box->setText(QString::number(arrows->Position()));
    lock_ = false;
}

void TMAPCreateNew::CalcMapSizeCBClick()
{
    const bool byScale = CalcMapSizeCB->isChecked();
    // Sizing by scale and direct rows/columns exclude each other: one set of controls is enabled,
    // the other disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit4, RowUpDn, Edit5, ColUpDn}) w->setEnabled(!byScale);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, AreaHgtUD, Edit2, AreaWDUD, Edit3, CellScaleUD})
        w->setEnabled(byScale);
    if (!byScale) return;
    // A zero scale is replaced by 100 m before the areas are derived.
    if (CellScaleUD->Position() == 0) CellScaleUD->SetPosition(100);
    ShowAreaValue(Edit3, CellScaleUD);
    const int scale = CellScaleUD->Position();
    // Areas are scale times the counts, with 20 and 40 standing in for zero counts, capped at the
    // arrows' maximum: scale 100 with 20 rows and 40 columns gives 2000 and 4000; 400 rows would
    // give 40000, capped at 32000.
    const int rows = RowUpDn->Position() == 0 ? 20 : RowUpDn->Position();
    const int cols = ColUpDn->Position() == 0 ? 40 : ColUpDn->Position();
    AreaHgtUD->SetPosition(static_cast<int>(std::min<qint64>(qint64(scale) * rows, AreaHgtUD->Max())));
    ShowAreaValue(Edit1, AreaHgtUD);
    AreaWDUD->SetPosition(static_cast<int>(std::min<qint64>(qint64(scale) * cols, AreaWDUD->Max())));
    ShowAreaValue(Edit2, AreaWDUD);
    CalcSizeFromScale();
}

void TMAPCreateNew::CalcSizeFromScale()
{
    int cols = Cols, rows = Rows;
    // When SizeFromScale declines, Rows and Cols stay as they were; otherwise both go through the
    // arrows and boxes and the size labels are refreshed.
    if (!SizeFromScale(GridKind, AreaWDUD->Position(), AreaHgtUD->Position(), CellScaleUD->Position(), cols, rows))
        return;
    SetRowCount(rows);
    SetColCount(cols);
}

void TMAPCreateNew::Edit1Change(const QString& text)
{
    // ShowAreaValue raises lock_, so values the form writes into these boxes do not trigger a
    // second recompute.
    if (lock_ || !IsDigitString(text)) return;
    AreaHgtUD->SetPosition(DigitValue(text));
    CalcSizeFromScale();
}

void TMAPCreateNew::Edit2Change(const QString& text)
{
    if (lock_ || !IsDigitString(text)) return;
    AreaWDUD->SetPosition(DigitValue(text));
    CalcSizeFromScale();
}

void TMAPCreateNew::Edit3Change(const QString& text)
{
    if (lock_ || !IsDigitString(text)) return;
    CellScaleUD->SetPosition(DigitValue(text));
    CalcSizeFromScale();
}

void TMAPCreateNew::AreaHgtUDClick(int direction)
{
    // Each area arrow click steps the arrows, shows the value under lock_ and recomputes the size
    // once.
    AreaHgtUD->SetPosition(AreaHgtUD->Stepped(direction));
    ShowAreaValue(Edit1, AreaHgtUD);
    CalcSizeFromScale();
}

void TMAPCreateNew::AreaWDUDClick(int direction)
{
    AreaWDUD->SetPosition(AreaWDUD->Stepped(direction));
    ShowAreaValue(Edit2, AreaWDUD);
    CalcSizeFromScale();
}

void TMAPCreateNew::CellScaleUDClick(int direction)
{
    CellScaleUD->SetPosition(CellScaleUD->Stepped(direction));
    ShowAreaValue(Edit3, CellScaleUD);
    CalcSizeFromScale();
}
