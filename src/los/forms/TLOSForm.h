// The line-of-sight window "Line Of Sight (LOS) Results": one point-to-point check between two
// map locations. It lists "Surface Level" and the units at each end, evaluates the line both
// ways, shows the verdict in its caption with a two-line coloured report, has the map draw the
// line, and draws the cross-section chart with its legend and read-out.
//
// Every check makes a window of its own, shown modally and freed when it closes. The instance
// made at start-up is never shown.
#pragma once

#include "los/Los_chart.h"
#include "los/Los_check.h"

#include <QDialog>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;
class TMainForm;
class TSymImageBox;

class TLOSForm : public QDialog {
    Q_OBJECT

public:
    using loc_unit_entry_struct = ::loc_unit_entry_struct;

    // The instance of the start-up: the window's controls, nothing evaluated.
    explicit TLOSForm(QWidget* owner = nullptr);
    // A check between the two locations: the engine options set and the location table rebuilt
    // from the map as it is now.
    TLOSForm(QWidget* owner, int spotter, int target);
    ~TLOSForm() override;

    QLabel* StaticText1 = nullptr;      // chart title
    TSymImageBox* Image1 = nullptr;     // the chart
    QLabel* StaticText2 = nullptr;      // legend title
    TSymImageBox* Image2 = nullptr;     // the legend
    QToolButton* Up = nullptr;
    QToolButton* Down = nullptr;
    QTextEdit* RichEdit1 = nullptr;     // the two report lines
    QLabel* Label1 = nullptr;           // read-out lines
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label4 = nullptr;           // "Spotter: "
    QLabel* Label5 = nullptr;           // "Target: "
    QPushButton* CycleSpot = nullptr;
    QPushButton* CycleTgt = nullptr;
    QPushButton* Button1 = nullptr;     // "&Close"

    std::int32_t SpotLoc = -1;
    std::int32_t TgtLoc = -1;
    std::vector<loc_unit_entry_struct> SpotList;
    std::vector<loc_unit_entry_struct> TgtList;
    std::int32_t SpotIndex = 0;
    std::int32_t TgtIndex = 0;
    los_chart_struct Chart;             // ChartLos, the legend codes and the column geometry

    void FormCreate();
    void FormShow();
    // Every way of closing: the lists emptied and the map redrawn (the line stays drawn).
    void FormClose();
    // "&Close": the line goes from the map and the next click picks a new spotter.
    void Button1Click();
    void CycleSpotClick();
    void CycleTgtClick();
    void ShowLOSResults();
    void DrawLOSCrossSection();
    void DrawLOSLegend();
    void UpClick();
    void DownClick();
    void Image1MouseMove(Qt::KeyboardModifiers shift, int x, int y);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
};

extern TLOSForm* LOSForm;

// SpotList from the spotter location and TgtList from the target location.
void FillLosUnitLists(TLOSForm* window, int spotter, int target);

// The window's place for its size (with its frame): the designed left and top within the
// available area when the whole window fits there, else the nearest place at which it lies wholly
// inside the area (its top left corner when it is larger than the area).
QPoint LosWindowPlace(const QSize& size, const QRect& available);

// The click that picks the target (tool mode 41): a new window for the two locations, filled,
// shown modally and freed. The tool mode stays 41 unless the window was left by "&Close".
void OpenLosCheck(TMainForm* form, int spotter, int target);
// The line-of-sight tool button: no ends yet, tool mode 40, the prompt for the first location.
// Pressed again while the tool is on (40 or 41), it leaves the tool (LeaveLosTool).
void SB_LOSPTPClick(TMainForm* form);
// True while the line-of-sight tool picks its ends (tool mode 40 or 41).
bool LosToolActive();
// Leaves the line-of-sight tool: no ends, no line on the map, tool mode 0 (pieces can be dragged).
void LeaveLosTool();
