/*
 * The line-of-sight window builds its controls in code, runs one check per window through the
 * Los_check routines and draws the cross-section and legend through the Los_chart routines,
 * keeping the map's line overlay and tool mode in step. The check constructor sets the two
 * locations and prepares the engine; OpenLosCheck then fills the end lists and picks the first
 * units before showing the window modally, and the show event runs ShowLOSResults, so the lists
 * must be filled before the window appears. Cycling an end, scrolling the legend or moving over
 * the chart redraws from the state held in SpotIndex, TgtIndex and Chart. Closing by any means
 * empties the lists and redraws the map; only "&Close" also removes the line and returns the tool
 * to picking a spotter.
 */
#include "los/forms/TLOSForm.h"

#include "los/Jex_losroutines.h"
#include "state/Los_overlay.h"
#include "platform/Dialogs.h"
#include "platform/Form_place.h"
#include "state/Tool_state.h"
#include "state/View_state.h"
#include "state/Window_notify.h"
#include "controls/TSymImageBox.h"
#include "state/Main_window.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

TLOSForm* LOSForm = nullptr;

namespace {

// The designed top-left corner, offset from the available area's top left; LosWindowPlace moves it
// inward when the window would not fit there.
constexpr int DesignedLeft = 1145;
constexpr int DesignedTop = 104;

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, h);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int x, int y, int w)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, w, 26);
    return b;
}

}  // namespace

// Start-up construction: controls only, no locations set and PrepareLosCheck not run.
TLOSForm::TLOSForm(QWidget* owner) : QDialog(owner)
{
    BuildControls();
    FormCreate();
    hide();
}

TLOSForm::TLOSForm(QWidget* owner, int spotter, int target) : QDialog(owner)
{
    BuildControls();
    FormCreate();
    SpotLoc = spotter;
    TgtLoc = target;
    // The engine is prepared here; the first evaluation waits for the show event, which comes when
    // the window is shown modally.
    PrepareLosCheck();
    // expandedTo makes the size at least the client size, so a frame geometry smaller than the
    // client area cannot shrink the size used for placement.
    move(LosWindowPlace(frameGeometry().size().expandedTo(size()), AvailableScreenArea(this)));
}

TLOSForm::~TLOSForm()
{
    if (LOSForm == this) LOSForm = nullptr;
}

void TLOSForm::BuildControls()
{
    setObjectName(QStringLiteral("LOSForm"));
    setWindowTitle(QStringLiteral("Line Of Sight (LOS) Results"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // The control positions below are absolute pixels that assume this fixed size.
    setFixedSize(675, 406);

    // The two titles on silver strips, and the chart and the legend as pictures of their own size.
    const auto title = [this](const char* name, int x, int y, int w, const char* colour) {
        QLabel* l = MakeLabel(this, name, x, y, w, 16);
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("QLabel { background: #c0c0c0; color: %1; font-weight: bold; }")
                             .arg(QLatin1String(colour)));
        return l;
    };
    const auto picture = [this](const char* name, int x, int y, int w, int h, TColor fill) {
        auto* box = new TSymImageBox(this);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(x, y, w, h);
        // The bitmap is sized to its box, so the drawing code can take the picture's width and
        // height as the chart's and the legend's.
        box->Picture()->SetSize(w, h);
        box->Fill(fill);
        return box;
    };
    StaticText1 = title("StaticText1", 6, 4, 660, "#800000");
    Image1 = picture("Image1", 6, 22, 663, 160, clBlack);
    StaticText2 = title("StaticText2", 3, 186, 668, "#000080");
    Image2 = picture("Image2", 3, 204, 668, 80, clSilver);
    const auto arrow = [this](const char* name, Qt::ArrowType type, int y) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(type);
        b->setAutoRaise(true);
        b->setGeometry(651, y, 18, 18);
        return b;
    };
    // Both arrows sit at the legend's right edge: Up near its top, Down near its bottom (the
    // legend spans y 204 to 284).
    Up = arrow("Up", Qt::UpArrow, 205);
    Down = arrow("Down", Qt::DownArrow, 265);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(6, 290, 221, 63);
    RichEdit1->setReadOnly(true);
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    RichEdit1->setStyleSheet(QStringLiteral("QTextEdit { background: #000000; color: #00ff00; }"));
    Label1 = MakeLabel(this, "Label1", 234, 290, 436, 16);
    Label2 = MakeLabel(this, "Label2", 234, 306, 436, 16);
    Label3 = MakeLabel(this, "Label3", 234, 322, 436, 16);
    Label6 = MakeLabel(this, "Label6", 234, 338, 436, 16);
    Label4 = MakeLabel(this, "Label4", 6, 360, 320, 18);
    Label5 = MakeLabel(this, "Label5", 6, 380, 320, 18);
    CycleSpot = MakeButton(this, "CycleSpot", QStringLiteral("Cycle Spotters"), 344, 370, 104);
    CycleTgt = MakeButton(this, "CycleTgt", QStringLiteral("Cycle Targets"), 454, 370, 104);
    Button1 = MakeButton(this, "Button1", QStringLiteral("&Close"), 564, 370, 104);
    Button1->setDefault(true);
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);

    connect(CycleSpot, &QPushButton::clicked, this, &TLOSForm::CycleSpotClick);
    connect(CycleTgt, &QPushButton::clicked, this, &TLOSForm::CycleTgtClick);
    connect(Button1, &QPushButton::clicked, this, &TLOSForm::Button1Click);
    connect(Up, &QToolButton::clicked, this, &TLOSForm::UpClick);
    connect(Down, &QToolButton::clicked, this, &TLOSForm::DownClick);
    // Mouse moves over the chart drive the four read-out labels.
    connect(Image1, &TSymImageBox::Moved, this, &TLOSForm::Image1MouseMove);
}

void TLOSForm::FormCreate()
{
    // Labels, chart state and lists start empty; the cycle buttons stay disabled and the arrows
    // hidden until a check shows its results.
    for (QLabel* l : {Label1, Label2, Label3, Label6, Label4, Label5}) l->setText(QString());
    Chart = los_chart_struct{};
    SpotList.clear();
    TgtList.clear();
    SpotIndex = 0;
    TgtIndex = 0;
    CycleSpot->setEnabled(false);
    CycleTgt->setEnabled(false);
    Up->hide();
    Down->hide();
}

void TLOSForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every show runs the check anew, so results reflect the current lists and indices.
    FormShow();
}

void TLOSForm::FormShow()
{
    ShowLOSResults();
}

void TLOSForm::done(int result)
{
    // Escape, the title-bar button and "&Close" all end the dialog through done(), so FormClose
    // runs once on every close, before the dialog finishes.
    FormClose();
    QDialog::done(result);
}

void TLOSForm::FormClose()
{
    SpotList.clear();
    TgtList.clear();
    // The overlay flags are left as they are, so the line stays on the redrawn map unless
    // Button1Click cleared them first.
    RefreshMap(MainForm);
}

void TLOSForm::Button1Click()
{
    // The overlay is cleared before done(), so FormClose's redraw already shows the map without
    // the line.
    LosLineShown = 0;
    LosLineFromHex = -1;
    LosLineToHex = -1;
    DesignMode = ToolLosSpotter;
    SetStatusText(MainForm, QStringLiteral("Point to Point LOS: Select first point map location"));
    done(QDialog::Accepted);
}

void TLOSForm::CycleSpotClick()
{
    // Wraps to 0 after the last entry: with "Surface Level" and two units, starting at 1 the
    // indices go 1, 2, 0, 1.
    if (++SpotIndex >= static_cast<int>(SpotList.size())) SpotIndex = 0;
    ShowLOSResults();
}

void TLOSForm::CycleTgtClick()
{
    if (++TgtIndex >= static_cast<int>(TgtList.size())) TgtIndex = 0;
    ShowLOSResults();
}

void TLOSForm::ShowLOSResults()
{
    // Defaults match RunLosCheck's no-evaluation case: when it returns false, outbound becomes the
    // previous obstruction and inbound stays -100.
    double outbound = 0, inbound = -100;
    if (RunLosCheck(SpotLoc, SpotList, SpotIndex, TgtLoc, TgtList, TgtIndex, outbound, inbound)) {
        const auto nameOf = [](const std::vector<loc_unit_entry_struct>& list, int index) {
            // Only the upper bound is checked: RunLosCheck has already returned false for negative
            // indices.
            return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].name : QString();
        };
        Label4->setText(QStringLiteral("Spotter: ") + nameOf(SpotList, SpotIndex));
        Label5->setText(QStringLiteral("Target: ") + nameOf(TgtList, TgtIndex));
        // Cycling needs "Surface Level" plus at least one unit.
        CycleSpot->setEnabled(SpotList.size() >= 2);
        CycleTgt->setEnabled(TgtList.size() >= 2);
    } else {
        Label4->setText(QString());
        Label5->setText(QString());
        CycleSpot->setEnabled(false);
        CycleTgt->setEnabled(false);
    }

    // Mode 1 and the hex indices of LosResult's two ends tell the map which line to draw;
    // RefreshMap redraws it at once.
    LosLineMode = 1;
    LosLineFromHex = LosResult.spot.index;
    LosLineToHex = LosResult.tgt.index;
    LosLineShown = 1;
    RefreshMap(MainForm);

    // Emptied here because the chart drawing below refills the legend codes in drawing order.
    Chart.LegendCodes.clear();
    const los_report_struct report = LosReport(outbound, inbound, LosResult.flags, LosResult.obstruction);
    setWindowTitle(report.caption);
    RichEdit1->clear();
    // The text colour is set before each append, so each report line keeps its own colour.
    RichEdit1->setTextColor(QColor::fromRgb(TColorToQRgb(report.outboundColour)));
    RichEdit1->append(report.outboundText);
    RichEdit1->setTextColor(QColor::fromRgb(TColorToQRgb(report.inboundColour)));
    RichEdit1->append(report.inboundText);

    DrawLOSCrossSection();
}

void TLOSForm::DrawLOSCrossSection()
{
    TBitmap* chart = Image1->Picture();
    // The plot width leaves ChartMargin[3] on both sides: with the defaults, 663 - 2 * 20 = 623
    // pixels for the merged samples.
    BuildChartSamples(Chart, LosResult, chart->Width() - 2 * Chart.ChartMargin[3]);
    StaticText1->setText(ChartTitle(Chart.ChartLos.validity));
    ::DrawLOSCrossSection(Chart, *chart, *Image2->Picture());
    Image1->update();
    DrawLOSLegend();
}

void TLOSForm::DrawLOSLegend()
{
    StaticText2->setText(QStringLiteral("Legend"));
    ::DrawLOSLegend(Chart, *Image2->Picture());
    bool shown = false, upOn = false, downOn = false;
    // Arrows are shown with more than four rows; Up is enabled from the second top row, Down while
    // rows remain below.
    LegendButtons(Chart, shown, upOn, downOn);
    Up->setVisible(shown);
    Down->setVisible(shown);
    Up->setEnabled(upOn);
    Down->setEnabled(downOn);
    Image2->update();
}

void TLOSForm::UpClick()
{
    // The row is not bounded here; LegendButtons enables Up only above the first row and Down only
    // while rows remain, which keeps LegendTopRow in range.
    --Chart.LegendTopRow;
    DrawLOSLegend();
}

void TLOSForm::DownClick()
{
    ++Chart.LegendTopRow;
    DrawLOSLegend();
}

void TLOSForm::Image1MouseMove(Qt::KeyboardModifiers, int x, int)
{
    std::array<QString, 4> lines;
    // Off the columns the labels keep their last values.
    if (!ChartReadout(Chart, x, lines)) return;
    Label1->setText(lines[0]);
    Label2->setText(lines[1]);
    Label3->setText(lines[2]);
    Label6->setText(lines[3]);
}

void FillLosUnitLists(TLOSForm* window, int spotter, int target)
{
    // A null window is ignored; otherwise both lists are rebuilt from scratch by FillLosEndList.
    if (!window) return;
    FillLosEndList(spotter, window->SpotList);
    FillLosEndList(target, window->TgtList);
}

QPoint LosWindowPlace(const QSize& size, const QRect& available)
{
    // For example, on an area 1280 pixels wide starting at x 0, a window 675 pixels wide placed at
    // 1145 would overflow and is moved left to x 605.
    return KeptInside(available, available.topLeft() + QPoint(DesignedLeft, DesignedTop), size);
}

void OpenLosCheck(TMainForm* form, int spotter, int target)
{
    // The window lives in this stack frame: built, filled, shown modally and destroyed when the
    // function returns.
    TLOSForm window(MainWindowWidget(form), spotter, target);
    FillLosUnitLists(&window, spotter, target);
    // Filled before showing, because the show event runs the first check with these lists and
    // indices.
    window.SpotIndex = FirstLosEntry(window.SpotList);
    window.TgtIndex = FirstLosEntry(window.TgtList);
    Dialogs::ShowModal(&window);
}

bool LosToolActive() { return DesignMode == ToolLosSpotter || DesignMode == ToolLosTarget; }

void LeaveLosTool()
{
    // Both picked ends and the overlay are cleared before the window's design mode is reset.
    LosSpotterHex = -1;
    LosTargetHex = -1;
    LosLineShown = 0;
    LosLineFromHex = -1;
    LosLineToHex = -1;
    ClearDesignModeInWindow();
}

void SB_LOSPTPClick(TMainForm* form)
{
    // Pressing the button again while either stage is active turns the tool off.
    if (LosToolActive()) {
        LeaveLosTool();
        return;
    }
    // Starting afresh discards any ends picked before.
    LosSpotterHex = -1;
    LosTargetHex = -1;
    DesignMode = ToolLosSpotter;
    SetStatusText(form, QStringLiteral("Point to Point LOS: Select first point map location"));
}
