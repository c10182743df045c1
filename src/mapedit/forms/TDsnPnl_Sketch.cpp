/*
 * Edits the sketch objects (lines, rectangles, ellipses, texts) of the current layer. The tool
 * buttons set DesignMode. The swatches, the palette grid and the pen, brush and text controls hold
 * the style, and each change is written into the selected object by ApplySketchStyleToSelected.
 * The selection lives in MapVec (layer, object, drag handle) and is shared with the map presses.
 * SelectSketchObject loads an object into the controls under signal blockers, so loading never
 * writes back. TSketchColorGrid draws the palette bitmap one pixel per cell and passes presses to
 * the panel. FillSketchObjectList keeps SketchObjectRows in step with the list rows.
 */
#include "mapedit/forms/TDsnPnl_Sketch.h"

#include "controls/Panel_controls.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "mapedit/Sketch_objects.h"
#include "core/Sketch_records.h"
#include "platform/Dialogs.h"
#include "symbols/Placed_symbols.h"
#include "symbols/Symbol_sets.h"
#include "state/Main_window.h"
#include "render/General_graphics.h"
#include "state/View_state.h"
#include "state/Window_notify.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TDsnPnl_Sketch* DsnPnl_Sketch = nullptr;

namespace {

// Background colour of the brush preview.
constexpr TColor kPreviewSilver = 12632256;

// Item order gives the combo indexes stored in PenStyle and BrushStyle. Brush index 8 ("Custom")
// means a pattern bitmap chosen with BrushBar.
const char* const kPenStyles[] = {"Solid", "Dash", "Dot", "Dash Dot", "Clear"};
const char* const kBrushStyles[] = {"Solid",      "Clear",      "Diagonal A", "Diagonal B", "Cross",
                                    "Diag Cross", "Horizontal", "Vertical",   "Custom"};

// The selected object, when it still exists; otherwise nothing is selected.
vectortype_struct* SelectedObject()
{
    // A stale selection is cleared here, so later calls also see no object.
    if (!SketchObjectExists(MapVec.SelectedSketchLayer, MapVec.SelectedSketchObject)) {
        MapVec.SelectedSketchObject = -1;
        return nullptr;
    }
    return &MapLayers[static_cast<std::size_t>(MapVec.SelectedSketchLayer)]
                .LayerObjects[static_cast<std::size_t>(MapVec.SelectedSketchObject)];
}

TColor SwatchColour(int which)
{
    // The unsigned cast turns a negative index into an out-of-range one, so both cases give colour
    // 0.
    return static_cast<std::size_t>(which) < SketchColours.size() ? TColor(SketchColours[static_cast<std::size_t>(which)]) : 0;
}

// A third of the row step at the base zoom level: the text size of new texts.
int ThirdOfBaseRowStep()
{
    // The step is 0 when BaseZoomLevel is outside HexStepY. Integer division follows, so a step of
    // 40 gives 13.
    const int step = BaseZoomLevel >= 0 && static_cast<std::size_t>(BaseZoomLevel) < HexStepY.size()
                         ? HexStepY[static_cast<std::size_t>(BaseZoomLevel)] : 0;
    return step / 3;
}

// The text size preset: that third, at least 8.
int TextSizePreset() { return std::max(ThirdOfBaseRowStep(), 8); }

// Maps the brush combo index to a hatch style. For example, 2 ("Diagonal A") gives bsBDiagonal.
// Index 0, index 8 and unknown values all give solid.
TBrushStyle HatchOf(int style)
{
    switch (style) {
    case 1: return bsClear;
    case 2: return bsBDiagonal;
    case 3: return bsFDiagonal;
    case 4: return bsCross;
    case 5: return bsDiagCross;
    case 6: return bsHorizontal;
    case 7: return bsVertical;
    default: return bsSolid;
    }
}

// A square filled with the colour, with a border in the window text colour. The border is drawn at
// size - 1 so it stays inside the pixmap.
QPixmap ColourPixmap(TColor colour, int size)
{
    QPixmap pm(size, size);
    pm.fill(QColor::fromRgb(TColorToQRgb(colour)));
    QPainter p(&pm);
    p.setPen(QApplication::palette().color(QPalette::WindowText));
    p.drawRect(0, 0, size - 1, size - 1);
    return pm;
}

// The little pictures of the tool buttons, in the button text colour of the scheme.
QIcon ToolIcon(int tool)
{
    // Draws one 20 by 20 picture in a given colour. Tool 0 is a line, 1 a box, 2 an ellipse, 3 a
    // "T", 4 a dropper; any other value draws an arrow. These match the order of the tool buttons.
    const auto draw = [tool](const QColor& c) {
        QPixmap pm(20, 20);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c, 1.6));
        switch (tool) {
        case 0: p.drawLine(3, 16, 16, 3); break;
        case 1: p.drawRect(3, 5, 14, 10); break;
        case 2: p.drawEllipse(2, 5, 16, 10); break;
        case 3: {
            QFont f = p.font();
            f.setBold(true);
            f.setPixelSize(15);
            p.setFont(f);
            p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("T"));
            break;
        }
        case 4: {
            p.drawLine(4, 16, 12, 8);
            p.setBrush(c);
            p.drawEllipse(11, 3, 6, 6);
            break;
        }
        default: {
            QPainterPath arrow;
            arrow.moveTo(5, 3);
            arrow.lineTo(5, 16);
            arrow.lineTo(9, 12);
            arrow.lineTo(12, 17);
            arrow.lineTo(14, 16);
            arrow.lineTo(11, 11);
            arrow.lineTo(16, 11);
            arrow.closeSubpath();
            p.drawPath(arrow);
            break;
        }
        }
        return pm;
    };
    const QPalette pal = QApplication::palette();
    QIcon icon;
    // Separate normal and disabled pixmaps let a disabled button show the disabled text colour.
    icon.addPixmap(draw(pal.color(QPalette::Active, QPalette::ButtonText)), QIcon::Normal);
    icon.addPixmap(draw(pal.color(QPalette::Disabled, QPalette::ButtonText)), QIcon::Disabled);
    return icon;
}

}  // namespace

// ---- the colour grid ------------------------------------------------------------------------------

TSketchColorGrid::TSketchColorGrid(TDsnPnl_Sketch* panel, QWidget* parent) : QWidget(parent), panel_(panel)
{
    setObjectName(QStringLiteral("Sk_ColorGrid"));
    // Cells by Cells pixels, so each pixel is one palette cell and press coordinates are cell
    // coordinates.
    setFixedSize(Cells, Cells);
    setCursor(Qt::CrossCursor);
}

void TSketchColorGrid::paintEvent(QPaintEvent*)
{
    // Cells the palette does not cover keep the window background.
    QImage cells(Cells, Cells, QImage::Format_RGB32);
    cells.fill(palette().color(QPalette::Window));
    for (int row = 0; row < Cells; ++row)
        for (int col = 0; col < Cells; ++col) {
            TColor c = 0;
            if (panel_->Sk_ColorGridDrawCell(col, row, c)) cells.setPixel(col, row, TColorToQRgb(c));
        }
    QPainter p(this);
    p.drawImage(0, 0, cells);
}

void TSketchColorGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Both the button and the cell are passed on; the panel decides pen or brush.
    panel_->Sk_ColorGridMouseDown(event->button(), at.x(), at.y());
}

// ---- the panel ------------------------------------------------------------------------------------

TDsnPnl_Sketch::TDsnPnl_Sketch(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_Sketch"));
    setWindowTitle(QStringLiteral("Design: Objects"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    // MakePanelHead fills DsnLbl, lblHotLayer and QLyrBtn through its arguments. They are used
    // below, and DsnLbl's font is read right after.
    QHBoxLayout* head = MakePanelHead(body, QStringLiteral("Design: Objects"), DsnLbl, lblHotLayer, QLyrBtn);
    const QFont bold = DsnLbl->font();

    const auto tool = [body](const char* name, const char* hint, int picture) {
        auto* b = new QToolButton(body);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QLatin1String(hint));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(26, 26);
        if (picture >= 0) b->setIcon(ToolIcon(picture));
        return b;
    };
    Sktch_Line = tool("Sktch_Line", "Set Line Draw Mode", 0);
    Sktch_Box = tool("Sktch_Box", "Filled Rectangle", 1);
    Sktch_Ellipse = tool("Sktch_Ellipse", "Filled Ellipse", 2);
    Sktch_Txt = tool("Sktch_Txt", "Add Text To Symbol", 3);
    Sktch_GrbClr = tool("Sktch_GrbClr", "Grab Color", 4);
    Sktch_Pick = tool("Sktch_Pick", "select object from map", 5);
    // Picture -1 gives no icon. This button is made non-checkable and shows "?", because it runs
    // an action rather than setting a mode.
    SpeedButton1 = tool("SpeedButton1", "Show Selection Mask", -1);
    SpeedButton1->setCheckable(false);
    SpeedButton1->setText(QStringLiteral("?"));
    auto* tools = new QHBoxLayout;
    tools->setSpacing(1);
    for (QToolButton* b : {Sktch_Line, Sktch_Box, Sktch_Ellipse, Sktch_Txt, Sktch_GrbClr, Sktch_Pick, SpeedButton1})
        tools->addWidget(b);
    tools->addStretch(1);

    imgPClr = new QLabel(body);
    imgPClr->setObjectName(QStringLiteral("imgPClr"));
    imgPClr->setToolTip(QStringLiteral("Pen"));
    imgBClr = new QLabel(body);
    imgBClr->setObjectName(QStringLiteral("imgBClr"));
    imgBClr->setToolTip(QStringLiteral("Brush"));
    for (QLabel* swatch : {imgPClr, imgBClr}) {
        swatch->setFixedSize(32, 32);
        swatch->setCursor(Qt::PointingHandCursor);
        // A label has no click signal, so presses on the two swatches are caught by eventFilter.
        swatch->installEventFilter(this);
    }
    Sk_ColorGrid = new TSketchColorGrid(this, body);
    auto* swatches = new QVBoxLayout;
    swatches->addWidget(imgPClr);
    swatches->addWidget(imgBClr);
    swatches->addStretch(1);
    auto* colours = new QHBoxLayout;
    colours->addLayout(swatches);
    colours->addWidget(Sk_ColorGrid);
    colours->addStretch(1);

    Sktch_PnGB = new QGroupBox(QStringLiteral("Pen"), body);
    Sktch_PnGB->setObjectName(QStringLiteral("Sktch_PnGB"));
    Sk_PnStyleCombo = new QComboBox(Sktch_PnGB);
    Sk_PnStyleCombo->setObjectName(QStringLiteral("Sk_PnStyleCombo"));
    // Pen width spin box from 1 to 255. It also fills Sktch_EB1 through its last argument, and
    // starts at 2.
    Sktch_PnWdUD = NamedNumberBox(Sktch_PnGB, "Sktch_PnWdUD", "Sktch_EB1", 1, 255, Sktch_EB1);
    Sktch_PnWdUD->setValue(2);
    auto* pen = new QHBoxLayout(Sktch_PnGB);
    pen->setContentsMargins(4, 2, 4, 2);
    pen->addWidget(Sk_PnStyleCombo, 1);
    pen->addWidget(new QLabel(QStringLiteral("Wd:"), Sktch_PnGB));
    pen->addWidget(Sktch_PnWdUD);

    Sktch_BrGB = new QGroupBox(QStringLiteral("Brush"), body);
    Sktch_BrGB->setObjectName(QStringLiteral("Sktch_BrGB"));
    Sk_BrStyleCombo = new QComboBox(Sktch_BrGB);
    Sk_BrStyleCombo->setObjectName(QStringLiteral("Sk_BrStyleCombo"));
    BrushImg = new QLabel(Sktch_BrGB);
    BrushImg->setObjectName(QStringLiteral("BrushImg"));
    BrushImg->setFixedSize(50, 50);
    BrushBar = new QScrollBar(Qt::Horizontal, Sktch_BrGB);
    BrushBar->setObjectName(QStringLiteral("BrushBar"));
    // The range stays 0..0 until SetupSketchPanel knows how many patterns there are.
    BrushBar->setRange(0, 0);
    auto* brushRight = new QVBoxLayout;
    brushRight->addWidget(Sk_BrStyleCombo);
    brushRight->addWidget(BrushBar);
    brushRight->addStretch(1);
    auto* brush = new QHBoxLayout(Sktch_BrGB);
    brush->setContentsMargins(4, 2, 4, 2);
    brush->addWidget(BrushImg);
    brush->addLayout(brushRight, 1);

    Sktch_TxtGB = new QGroupBox(QStringLiteral("Text"), body);
    Sktch_TxtGB->setObjectName(QStringLiteral("Sktch_TxtGB"));
    Sktch_TxtBox = new QLineEdit(Sktch_TxtGB);
    Sktch_TxtBox->setObjectName(QStringLiteral("Sktch_TxtBox"));
    Sktch_AngleUD = NamedNumberBox(Sktch_TxtGB, "Sktch_AngleUD", "Sktch_EdtBx", 0, 360, Sktch_EdtBx);
    btnFont = new QPushButton(QStringLiteral("Font"), Sktch_TxtGB);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    auto* text = new QVBoxLayout(Sktch_TxtGB);
    text->setContentsMargins(4, 2, 4, 2);
    text->addWidget(Sktch_TxtBox);
    auto* angle = new QHBoxLayout;
    angle->addWidget(new QLabel(QStringLiteral("Angle:"), Sktch_TxtGB));
    angle->addWidget(Sktch_AngleUD);
    angle->addStretch(1);
    angle->addWidget(btnFont);
    text->addLayout(angle);

    Sktch_LstBox = new QListWidget(body);
    Sktch_LstBox->setObjectName(QStringLiteral("Sktch_LstBox"));
    Sktch_LstBox->setMinimumHeight(90);
    SpeedButton3 = new QToolButton(body);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setArrowType(Qt::UpArrow);
    SpeedButton2 = new QToolButton(body);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setArrowType(Qt::DownArrow);
    Sktch_XVec = new QPushButton(QStringLiteral("Delete"), body);
    Sktch_XVec->setObjectName(QStringLiteral("Sktch_XVec"));
    // Delete stays disabled until FillSketchObjectList finds objects in the layer.
    Sktch_XVec->setEnabled(false);
    auto* order = new QHBoxLayout;
    order->addWidget(SpeedButton3);
    order->addWidget(SpeedButton2);
    order->addStretch(1);
    order->addWidget(Sktch_XVec);
    btnDone = new QPushButton(QStringLiteral("Done"), body);
    btnDone->setObjectName(QStringLiteral("btnDone"));

    v->addWidget(DsnLbl);
    v->addLayout(head);
    v->addLayout(tools);
    v->addLayout(colours);
    v->addWidget(Sktch_PnGB);
    v->addWidget(Sktch_BrGB);
    v->addWidget(Sktch_TxtGB);
    v->addWidget(new QLabel(QStringLiteral("Select"), body));
    v->addWidget(Sktch_LstBox, 1);
    v->addLayout(order);
    v->addWidget(btnDone);
    setWidget(body);

    // Items are added before the connects below, so filling the combos runs no handler.
    for (const char* s : kPenStyles) Sk_PnStyleCombo->addItem(QLatin1String(s));
    for (const char* s : kBrushStyles) Sk_BrStyleCombo->addItem(QLatin1String(s));

    connect(Sktch_Line, &QToolButton::clicked, this, [this] { Sktch_LineClick(); });
    connect(Sktch_Box, &QToolButton::clicked, this, [this] { Sktch_BoxClick(); });
    connect(Sktch_Ellipse, &QToolButton::clicked, this, [this] { Sktch_EllipseClick(); });
    connect(Sktch_Txt, &QToolButton::clicked, this, [this] { Sktch_TxtClick(); });
    connect(Sktch_GrbClr, &QToolButton::clicked, this, [this] { Sktch_GrbClrClick(); });
    connect(Sktch_Pick, &QToolButton::clicked, this, [this] { Sktch_PickClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Sk_PnStyleCombo, &QComboBox::currentIndexChanged, this, [this] { Sk_PnStyleComboChange(); });
    connect(Sktch_PnWdUD, &QSpinBox::valueChanged, this, [this] { Sktch_EB1Change(); });
    connect(Sk_BrStyleCombo, &QComboBox::currentIndexChanged, this, [this] { Sk_BrStyleComboChange(); });
    connect(BrushBar, &QScrollBar::valueChanged, this, [this] { BrushBarChange(); });
    connect(Sktch_TxtBox, &QLineEdit::textChanged, this, [this] { Sktch_TxtBoxChange(); });
    connect(Sktch_AngleUD, &QSpinBox::valueChanged, this, [this] { Sktch_EdtBxChange(); });
    connect(btnFont, &QPushButton::clicked, this, [this] { btnFontClick(); });
    connect(Sktch_LstBox, &QListWidget::itemClicked, this, [this] { Sktch_LstBoxClick(); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(Sktch_XVec, &QPushButton::clicked, this, [this] { Sktch_XVecClick(); });
    connect(btnDone, &QPushButton::clicked, this, [this] { btnDoneClick(); });
    connect(QLyrBtn, &QPushButton::clicked, this, [this] { QLyrBtnClick(); });
    // FormCreate runs once every control it touches exists.
    FormCreate();
    hide();
}

TDsnPnl_Sketch::~TDsnPnl_Sketch()
{
    if (DsnPnl_Sketch == this) DsnPnl_Sketch = nullptr;
}

void TDsnPnl_Sketch::FormCreate()
{
    // Swatches start from SketchColours; missing entries show colour 0.
    FillSwatch(0, SwatchColour(0));
    FillSwatch(1, SwatchColour(1));
    ShowBrush(false);
}

bool TDsnPnl_Sketch::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses on the two swatches are consumed. Every other event goes on to the base
    // filter.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == imgPClr) {
            imgPClrClick();
            return true;
        }
        if (watched == imgBClr) {
            imgBClrClick();
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void TDsnPnl_Sketch::FillSwatch(int which, TColor colour)
{
    // Only swatch 0 (pen) and 1 (brush) exist. SketchColours is grown to two entries first, and
    // only the low 24 bits are kept, so an extra high byte is dropped.
    if (which < 0 || which > 1) return;
    if (SketchColours.size() < 2) SketchColours.resize(2, 0);
    SketchColours[static_cast<std::size_t>(which)] = static_cast<std::int32_t>(colour & 0xFFFFFF);
    QLabel* swatch = which == 0 ? imgPClr : imgBClr;
    swatch->setPixmap(ColourPixmap(colour & 0xFFFFFF, swatch->width()));
}

bool TDsnPnl_Sketch::ColorDialog1(TColor& colour) { return Dialogs::ChooseColour(colour, this); }

bool TDsnPnl_Sketch::FontDialog1(QFont& font) { return Dialogs::ChooseFont(font, this); }

// ---- set-up ---------------------------------------------------------------------------------------

void TDsnPnl_Sketch::SetupSketchPanel()
{
    {
        // Signals are blocked so that resetting the controls does not write the defaults into a
        // selected object.
        const QSignalBlocker a(Sk_PnStyleCombo), b(Sk_BrStyleCombo), c(BrushBar), d(Sktch_PnWdUD);
        Sk_PnStyleCombo->setCurrentIndex(0);
        // The bar covers every pattern index, from 0 to count - 1, and stays 0..0 when there are
        // no patterns.
        BrushBar->setRange(0, std::max(0, static_cast<int>(BrushPatternBitmaps.size()) - 1));
        BrushBar->setValue(0);
        Sk_BrStyleCombo->setCurrentIndex(0);
        Sktch_PnWdUD->setValue(2);
    }
    SketchPenWidths = {2, 2};
    // Entry 0 is the one used; the second keeps the third as it came out.
    SketchFontSizes = {TextSizePreset(), ThirdOfBaseRowStep()};
    ShowBrush(false);
    // Lists the objects of the current layer.
    FillSketchObjectList(CurrentLayer);
}

// ---- styles ---------------------------------------------------------------------------------------

void TDsnPnl_Sketch::ApplySketchStyleToSelected()
{
    // With no selected object, only the brush preview is redrawn.
    if (vectortype_struct* o = SelectedObject()) {
        // An object whose coordinate vectors do not have two entries is normalised first. Each
        // corner becomes two copies of its first value, or 0 if empty; for example, VecLeft {5}
        // becomes {5,5}. Pen widths and font sizes are reset too.
        if (o->VecLeft.size() != 2) {
            for (std::vector<std::int32_t>* corner : {&o->VecLeft, &o->VecTop, &o->VecRight, &o->VecBottom}) {
                const std::int32_t v = corner->empty() ? 0 : corner->front();
                *corner = {v, v};
            }
            o->PenWidths = {2, 2};
            const std::int32_t size = SketchFontSizes.empty() ? 8 : SketchFontSizes[0];
            o->FontSizes = {size, size};
        }
        // Every style field is overwritten from the controls. Text, angle and font are written
        // only in text mode.
        o->PenColour = static_cast<std::int32_t>(SwatchColour(0));
        o->PenStyle = std::max(0, Sk_PnStyleCombo->currentIndex());
        o->PenWidths = {Sktch_PnWdUD->value(), Sktch_PnWdUD->value()};
        o->BrushStyle = std::max(0, Sk_BrStyleCombo->currentIndex());
        o->BrushColour = static_cast<std::int32_t>(SwatchColour(1));
        const bool patterns = !BrushPatternBitmaps.empty();
        // A pattern index is stored only for "Custom" when patterns exist; otherwise -1.
        o->CustomPattern = o->BrushStyle == 8 && patterns ? BrushBar->value() : -1;
        if (DesignMode == ToolSketchText) {
            o->TextAngle = Sktch_AngleUD->value();
            o->Text = Sktch_TxtBox->text();
            o->FontName = SketchFontName;
            const std::int32_t size = SketchFontSizes.empty() ? 8 : SketchFontSizes[0];
            o->FontSizes = {size, size};
            o->FontStyle = SketchFontStyle;
        }
        MapModified = 1;
        RefreshMap(MainForm);
    }
    // Passing true lets a custom pattern be recoloured and copied into the selected object.
    ShowBrush(true);
}

void TDsnPnl_Sketch::ShowSketchBrush() { ShowBrush(false); }

void TDsnPnl_Sketch::ShowBrush(bool intoObject)
{
    // Draws a 50 by 50 brush preview. Without a usable custom pattern, it paints a silver ground
    // and a rectangle in the pen colour filled with the hatch in the brush colour. With one, it
    // shows the pattern recoloured by the two swatch colours.
    TCanvas* c = BrushPreview.Canvas();
    const int style = std::max(0, Sk_BrStyleCombo->currentIndex());
    const int count = static_cast<int>(BrushPatternBitmaps.size());
    // The bar value is clamped to the pattern range; for example, 7 with 3 patterns gives 2. With
    // no patterns, pos 0 fails pos < count and pattern stays null.
    const int pos = std::clamp(BrushBar->value(), 0, std::max(0, count - 1));
    const TBitmap* pattern = style == 8 && pos < count ? BrushPatternBitmaps[static_cast<std::size_t>(pos)].get() : nullptr;
    if (style != 8 || !pattern || pattern->Empty()) {
        c->Brush.Bitmap = nullptr;
        c->Brush.Style = bsSolid;
        c->Brush.Color = kPreviewSilver;
        c->FillRect(Rect(0, 0, 50, 50));
        c->Pen.Width = 1;
        c->Pen.Style = psSolid;
        c->Pen.Mode = pmCopy;
        c->Pen.Color = SwatchColour(0);
        c->Brush.Color = SwatchColour(1);
        // "Custom" without a pattern to show previews the plain brush colour.
        c->Brush.Style = style == 8 ? bsSolid : HatchOf(style);
        c->Rectangle(0, 0, 49, 49);
        c->Brush.Style = bsSolid;
        // The bar is disabled when there is no pattern to choose from.
        BrushBar->setEnabled(false);
    } else {
        RecolourBrushPattern(pattern, SwatchColour(0), SwatchColour(1), SketchBrushBitmap);
        c->StretchDraw(Rect(0, 0, 50, 50), SketchBrushBitmap.get());
        BrushBar->setEnabled(true);
        if (intoObject) {
            const vectortype_struct* o = SelectedObject();
            // The recoloured bitmap is copied only when the object itself uses the custom brush.
            if (o && o->BrushStyle == 8)
                CopySketchObjectBitmap(SketchBrushBitmap.get(), MapVec.SelectedSketchObject, MapVec.SelectedSketchLayer);
        }
    }
    BrushImg->setPixmap(QPixmap::fromImage(BrushPreview.Image()));
}

void TDsnPnl_Sketch::ShowSketchGroups(int kind)
{
    // Kind 0 (line) enables pen only; kinds 1 and 2 enable pen and brush; kind 3 enables text
    // only. Any other kind disables all three groups.
    Sktch_PnGB->setEnabled(kind == 0 || kind == 1 || kind == 2);
    Sktch_BrGB->setEnabled(kind == 1 || kind == 2);
    Sktch_TxtGB->setEnabled(kind == 3);
    if (kind == 1 || kind == 2) ShowSketchBrush();
}

// Each style control applies its change to the selected object at once.
void TDsnPnl_Sketch::Sk_PnStyleComboChange() { ApplySketchStyleToSelected(); }

void TDsnPnl_Sketch::Sktch_EB1Change() { ApplySketchStyleToSelected(); }

void TDsnPnl_Sketch::Sk_BrStyleComboChange() { ApplySketchStyleToSelected(); }

void TDsnPnl_Sketch::BrushBarChange() { ApplySketchStyleToSelected(); }

void TDsnPnl_Sketch::imgPClrClick()
{
    TColor colour = SwatchColour(0);
    // A cancelled dialog leaves the swatch and the object unchanged.
    if (!ColorDialog1(colour)) return;
    FillSwatch(0, colour);
    ApplySketchStyleToSelected();
}

void TDsnPnl_Sketch::imgBClrClick()
{
    TColor colour = SwatchColour(1);
    if (!ColorDialog1(colour)) return;
    FillSwatch(1, colour);
    ApplySketchStyleToSelected();
}

bool TDsnPnl_Sketch::Sk_ColorGridDrawCell(int col, int row, TColor& colour) const
{
    // Returns false for a missing palette or a cell outside the bitmap or the grid; such cells are
    // neither painted nor picked.
    if (!PaletteBitmap || col < 0 || row < 0 || col >= PaletteBitmap->Width() || row >= PaletteBitmap->Height() ||
        col >= TSketchColorGrid::Cells || row >= TSketchColorGrid::Cells)
        return false;
    colour = PaletteBitmap->Canvas()->Pixel(col, row) & 0xFFFFFF;
    return true;
}

void TDsnPnl_Sketch::Sk_ColorGridMouseDown(Qt::MouseButton button, int x, int y)
{
    TColor colour = 0;
    if (!Sk_ColorGridDrawCell(x, y, colour)) return;   // a cell outside the palette picks nothing
    // The left button sets the pen colour; any other button sets the brush colour.
    FillSwatch(button == Qt::LeftButton ? 0 : 1, colour);
    ApplySketchStyleToSelected();
    RefreshMap(MainForm);
}

// ---- text -----------------------------------------------------------------------------------------

void TDsnPnl_Sketch::Sktch_TxtBoxChange()
{
    // Text edits reach an object only in text mode and only with a selection.
    if (DesignMode != ToolSketchText) return;
    vectortype_struct* o = SelectedObject();
    if (!o) return;
    o->Text = Sktch_TxtBox->text();
    MapModified = 1;
    FillSketchObjectList(CurrentLayer);   // the row shows the text
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::Sktch_EdtBxChange()
{
    if (DesignMode != ToolSketchText) return;
    vectortype_struct* o = SelectedObject();
    if (!o) return;
    o->TextAngle = Sktch_AngleUD->value();
    MapModified = 1;
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::btnFontClick()
{
    // The dialog starts from the current font settings, with Arial when no name is set.
    QFont font(SketchFontName.isEmpty() ? QStringLiteral("Arial") : SketchFontName);
    font.setPixelSize(std::max(1, SketchFontSizes.empty() ? 8 : SketchFontSizes[0]));
    font.setBold(SketchFontStyle & SketchBold);
    font.setItalic(SketchFontStyle & SketchItalic);
    font.setUnderline(SketchFontStyle & SketchUnderline);
    font.setStrikeOut(SketchFontStyle & SketchStrikeOut);
    if (!FontDialog1(font)) return;
    SketchFontName = font.family();
    int size = font.pixelSize();
    // A font given only in points is converted at 96 pixels per inch; for example, 12 pt gives 16
    // pixels.
    if (size <= 0) size = static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0));
    if (SketchFontSizes.empty()) SketchFontSizes.assign(2, 0);
    SketchFontSizes[0] = std::max(1, size);
    std::uint8_t style = 0;
    if (font.bold()) style |= SketchBold;
    if (font.italic()) style |= SketchItalic;
    if (font.underline()) style |= SketchUnderline;
    if (font.strikeOut()) style |= SketchStrikeOut;
    SketchFontStyle = style;
    // The chosen font, and the pen colour as text colour, go into any selected object, whatever
    // the mode.
    if (vectortype_struct* o = SelectedObject()) {
        o->FontName = SketchFontName;
        o->FontSizes = {SketchFontSizes[0], SketchFontSizes[0]};
        o->FontStyle = SketchFontStyle;
        o->PenColour = static_cast<std::int32_t>(SwatchColour(0));
        MapModified = 1;
    }
    RefreshMap(MainForm);
}

// ---- the object list ------------------------------------------------------------------------------

void TDsnPnl_Sketch::Sktch_LstBoxClick()
{
    const int row = Sktch_LstBox->currentRow();
    // The list row maps to an object index through SketchObjectRows.
    if (row < 0 || row >= static_cast<int>(SketchObjectRows.size())) return;
    SelectSketchObject(SketchObjectRows[static_cast<std::size_t>(row)], false);
    // SelectSketchObject sets the drag handle, so it is cleared after the call, not before.
    MapVec.SketchDragHandle = 0;
}

void TDsnPnl_Sketch::SelectObjectRow(int object)
{
    const auto it = std::find(SketchObjectRows.begin(), SketchObjectRows.end(), object);
    if (it == SketchObjectRows.end()) return;
    const int row = static_cast<int>(it - SketchObjectRows.begin());
    if (row < Sktch_LstBox->count()) {
        // The row is set silently so that Sktch_LstBoxClick does not fire again.
        const QSignalBlocker quiet(Sktch_LstBox);
        Sktch_LstBox->setCurrentRow(row);
    }
}

void TDsnPnl_Sketch::ShowMovedObject(int row)
{
    // A negative row means the move did nothing. Otherwise the list is refilled in the new order
    // and the moved row reselected.
    if (row < 0) return;
    MapModified = 1;
    FillSketchObjectList(CurrentLayer);
    {
        const QSignalBlocker quiet(Sktch_LstBox);
        Sktch_LstBox->setCurrentRow(row);
    }
    SelectSketchObject(SketchObjectRows[static_cast<std::size_t>(row)], false);
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::SpeedButton3Click()
{
    // The move helper returns the object's new row, or a negative value.
    ShowMovedObject(MoveSketchObjectUp(Sktch_LstBox->currentRow(), CurrentLayer));
}

void TDsnPnl_Sketch::SpeedButton2Click()
{
    ShowMovedObject(MoveSketchObjectDown(Sktch_LstBox->currentRow(), CurrentLayer));
}

void TDsnPnl_Sketch::Sktch_XVecClick()
{
    const int row = Sktch_LstBox->currentRow();
    if (row < 0 || row >= static_cast<int>(SketchObjectRows.size())) return;
    const int object = SketchObjectRows[static_cast<std::size_t>(row)];
    // The object is checked again, because the list may be older than the layer.
    if (!SketchObjectExists(CurrentLayer, object)) return;
    // The undo step is pushed before the delete, so undo restores the object.
    BeginUndoStep(UndoKindNone, QStringLiteral("Map Operation"));
    UndoOperation(MapUndoOp::Push);
    DeleteSketchObject(object, CurrentLayer);
    MapModified = 1;
    FillSketchObjectList(CurrentLayer);
    MapVec.SketchDragHandle = 0;
    MapVec.SelectedSketchObject = -1;
    // After a delete, the first remaining object is selected and its row highlighted.
    if (!SketchObjectRows.empty()) {
        {
            const QSignalBlocker quiet(Sktch_LstBox);
            Sktch_LstBox->setCurrentRow(0);
        }
        SelectSketchObject(SketchObjectRows[0], true);
    }
    RefreshMap(MainForm);
}

// ---- selecting and the tool modes -----------------------------------------------------------------

void TDsnPnl_Sketch::SelectSketchObject(int object, bool listIt)
{
    if (!SketchObjectExists(CurrentLayer, object)) return;
    const vectortype_struct& o = MapLayers[static_cast<std::size_t>(CurrentLayer)].LayerObjects[static_cast<std::size_t>(object)];
    if (o.VecKind < 0) return;   // the header object is no drawing
    // The drag start is taken from the first left and top coordinates, or 0 when they are empty.
    MapVec.SketchDragHandle = 11;
    MapVec.SelectedSketchObject = object;
    MapVec.SelectedSketchLayer = CurrentLayer;
    MapVec.SketchDragStartX = o.VecLeft.empty() ? 0 : o.VecLeft[0];
    MapVec.SketchDragStartY = o.VecTop.empty() ? 0 : o.VecTop[0];
    {
        // Loading the panel stores nothing into any object.
        const QSignalBlocker a(Sk_PnStyleCombo), b(Sk_BrStyleCombo), c(BrushBar), d(Sktch_PnWdUD),
            e(Sktch_AngleUD), f(Sktch_TxtBox);
        FillSwatch(0, TColor(o.PenColour));
        Sktch_PnWdUD->setValue(o.PenWidths.empty() ? 2 : o.PenWidths[0]);
        Sk_PnStyleCombo->setCurrentIndex(std::clamp(o.PenStyle, 0, 4));
        Sk_BrStyleCombo->setCurrentIndex(std::clamp(o.BrushStyle, 0, 8));
        FillSwatch(1, TColor(o.BrushColour));
        if (o.BrushStyle == 8 && o.CustomPattern >= 0) BrushBar->setValue(o.CustomPattern);
        if (o.VecKind == SketchText) {
            Sktch_AngleUD->setValue(o.TextAngle);
            // The object's font size replaces the current one only when it has one.
            if (SketchFontSizes.empty()) SketchFontSizes.assign(2, 0);
            SketchFontSizes[0] = o.FontSizes.empty() ? SketchFontSizes[0] : o.FontSizes[0];
            Sktch_TxtBox->setText(o.Text);
            SketchFontName = o.FontName;
            SketchFontStyle = o.FontStyle;
        }
    }
    ShowSketchGroups(o.VecKind);
    // DesignMode follows the object's kind, so the next press uses its tool.
    DesignMode = SketchToolOf(o.VecKind);
    if (listIt) SelectObjectRow(object);
    ShowSketchModePrompt();
    CheckModeButton();
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::ShowSketchModePrompt()
{
    // Prompts are indexed by SketchToolKind, in the same order as the tool buttons.
    static const char* const prompts[] = {"Draw Lines", "Draw Rectangle", "Draw Ellipse",
                                          "Add Text",   "Pick Color",     "Select Vector"};
    if (!IsSketchTool(DesignMode) || !MainStatusBar(MainForm)) return;
    MainStatusBar(MainForm)->setText(QLatin1String(prompts[SketchToolKind(DesignMode)]));
}

void TDsnPnl_Sketch::ShowSketchTool()
{
    if (IsSketchDrawTool(DesignMode)) ShowSketchGroups(SketchToolKind(DesignMode));
    CheckModeButton();
}

void TDsnPnl_Sketch::CheckModeButton()
{
    QToolButton* buttons[] = {Sktch_Line, Sktch_Box, Sktch_Ellipse, Sktch_Txt, Sktch_GrbClr, Sktch_Pick};
    // Button i is checked exactly when DesignMode is tool i, so only the active tool shows
    // pressed.
    for (int i = 0; i < 6; ++i) buttons[i]->setChecked(DesignMode == SketchToolOf(i));
}

void TDsnPnl_Sketch::SetSketchMode(int mode)
{
    DesignMode = mode;
    // Leaving Pick clears the drag handle. Any mode change deselects the object.
    if (mode != ToolSketchPick) MapVec.SketchDragHandle = 0;
    MapVec.SelectedSketchObject = -1;
    // Only modes up to ToolSketchText change which groups are enabled; Grab Color and Pick leave
    // them as they are.
    if (mode <= ToolSketchText) ShowSketchGroups(SketchToolKind(mode));
    ShowSketchModePrompt();
    CheckModeButton();
}

void TDsnPnl_Sketch::Sktch_LineClick()
{
    SetSketchMode(ToolSketchLine);
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::Sktch_BoxClick()
{
    SetSketchMode(ToolSketchRectangle);
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::Sktch_EllipseClick()
{
    SetSketchMode(ToolSketchEllipse);
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::Sktch_TxtClick()
{
    SetSketchMode(ToolSketchText);
    Sktch_TxtBox->setEnabled(true);
    // Text presets for new texts: Arial when no font is set, and the size from TextSizePreset.
    if (SketchFontName.isEmpty()) SketchFontName = QStringLiteral("Arial");
    if (SketchFontSizes.empty()) SketchFontSizes.assign(2, 0);
    SketchFontSizes[0] = TextSizePreset();
    // SetSketchMode has just cleared the selection, so the textChanged handler writes this into no
    // object.
    Sktch_TxtBox->setText(QStringLiteral("New Text"));
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::Sktch_GrbClrClick()
{
    SetSketchMode(ToolSketchGrabColour);
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::Sktch_PickClick()
{
    SetSketchMode(ToolSketchPick);
    // Pick works on the current layer.
    MapVec.SelectedSketchLayer = CurrentLayer;
    RefreshMap(MainForm);
}

void TDsnPnl_Sketch::SpeedButton1Click()
{
    TBitmap* const hits = SketchHitPicture();
    // Copies the window-sized part of the hit picture, at the buffer offset, over the map window
    // bitmap, then asks the map to repaint.
    if (!hits || !MapWinBitmap || MapWinBitmap->Empty()) return;
    TCanvas* c = MapWinBitmap->Canvas();
    c->CopyMode = cmSrcCopy;
    c->CopyRect(Rect(0, 0, MapWinWidth, MapWinHeight), hits->Canvas(),
                Rect(BufferOffsetX, BufferOffsetY, BufferOffsetX + MapWinWidth, BufferOffsetY + MapWinHeight));
    if (QWidget* map = MainMapWindow(MainForm)) map->update();
}

// ---- closing --------------------------------------------------------------------------------------

void TDsnPnl_Sketch::btnDoneClick() { close(); }

void TDsnPnl_Sketch::QLyrBtnClick() { ShowLayersWindow(MainForm, 1); }

void TDsnPnl_Sketch::FormClose() { ClearDesignMode(MainForm); }

void TDsnPnl_Sketch::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) FormClose();
}

// ---- the object list of a layer -------------------------------------------------------------------

void FillSketchObjectList(int layer)
{
    // The rows and texts are rebuilt even when the panel does not exist, so the globals always
    // match the layer.
    SketchObjectRowTexts = SketchObjectListRows(layer, SketchObjectRows);
    if (!DsnPnl_Sketch) return;
    QListWidget* list = DsnPnl_Sketch->Sktch_LstBox;
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(SketchObjectRowTexts);
    DsnPnl_Sketch->Sktch_XVec->setEnabled(!SketchObjectRows.empty());
    // The selected object keeps its row selected, so that the list's buttons act on it.
    if (MapVec.SelectedSketchLayer == layer) DsnPnl_Sketch->SelectObjectRow(MapVec.SelectedSketchObject);
}
