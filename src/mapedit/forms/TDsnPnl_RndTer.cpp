/*
 * Builds the random-terrain panel. One radio group picks the scope: hot layer, visible symbol
 * layers or all symbol layers. A second group picks all symbols or just CurrentTerrainSymbol.
 * Randomize records an undo step, calls RandomizeTerrainSymbols with the chosen scope and symbol,
 * marks the map modified and repaints. Closing the dock clears the design mode.
 */
#include "mapedit/forms/TDsnPnl_RndTer.h"

#include "controls/Panel_controls.h"
#include "mapedit/Map_undo.h"
#include "symbols/Placed_symbols.h"
#include "state/Main_window.h"
#include "state/View_state.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDsnPnl_RndTer* DsnPnl_RndTer = nullptr;

TDsnPnl_RndTer::TDsnPnl_RndTer(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_RndTer"));
    setWindowTitle(QStringLiteral("Design: Randomize Terrain"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    DsnLbl = MakePanelTitle(body, QStringLiteral("Design: Randomize Terrain"));
    const auto radio = [body](const char* name, const char* caption) {
        auto* r = new QRadioButton(QLatin1String(caption), body);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    RndTer1RB = radio("RndTer1RB", "Hot Layer");
    RndTer2RB = radio("RndTer2RB", "Visble Symbol Layers");
    RadioButton3 = radio("RadioButton3", "All Symbol Layers");
    RadioButton4 = radio("RadioButton4", "All Symbols");
    RndSymRB = radio("RndSymRB", "Selected Symbol");
    // Two separate groups keep the scope choice and the symbol choice exclusive on their own.
    // Without them, all five radios share the same parent and would form one exclusive set.
    auto* scope = new QButtonGroup(this);
    for (QRadioButton* r : {RndTer1RB, RndTer2RB, RadioButton3}) scope->addButton(r);
    auto* which = new QButtonGroup(this);
    for (QRadioButton* r : {RadioButton4, RndSymRB}) which->addButton(r);
    RndTer1RB->setChecked(true);
    RadioButton4->setChecked(true);
    Label5 = new QLabel(QStringLiteral("(click map to select)"), body);
    Label5->setObjectName(QStringLiteral("Label5"));
    RndmMap = new QPushButton(QStringLiteral("Randomize"), body);
    RndmMap->setObjectName(QStringLiteral("RndmMap"));
    v->addWidget(DsnLbl);
    for (QRadioButton* r : {RndTer1RB, RndTer2RB, RadioButton3}) v->addWidget(r);
    v->addSpacing(8);
    v->addWidget(RadioButton4);
    v->addWidget(RndSymRB);
    v->addWidget(Label5);
    v->addWidget(RndmMap);
    v->addStretch(1);
    setWidget(body);
    connect(RndmMap, &QPushButton::clicked, this, [this] { RndmMapClick(); });
    hide();
}

TDsnPnl_RndTer::~TDsnPnl_RndTer()
{
    if (DsnPnl_RndTer == this) DsnPnl_RndTer = nullptr;
}

void TDsnPnl_RndTer::RndmMapClick()
{
    // Scope code 1 is the hot layer and 2 the visible layers; anything else, including
    // RadioButton3, gives 3.
    const int scope = RndTer1RB->isChecked() ? 1 : (RndTer2RB->isChecked() ? 2 : 3);
    // -1 asks for every symbol. A picked symbol is used only when "Selected Symbol" is checked.
    int symbol = -1;
    if (RndSymRB->isChecked()) {
        symbol = CurrentTerrainSymbol;
        if (symbol < 0) return;   // no symbol picked yet
    }
    // The undo step is opened and pushed before the change, so undo brings back the symbols as
    // they were.
    BeginUndoStep(UndoKindNone, QStringLiteral("Randomize terrain symbols"));
    UndoOperation(MapUndoOp::Push);
    RandomizeTerrainSymbols(scope, symbol);
    MapModified = 1;
    RefreshMap(MainForm);
}

void TDsnPnl_RndTer::FormClose() { ClearDesignMode(MainForm); }

void TDsnPnl_RndTer::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    if (event->isAccepted()) FormClose();
}
