/*
 * The remove-items dock panel builds a heading, three scope radio buttons and a "Clear All"
 * button, then starts hidden. "Clear All" turns the current DesignMode into an item kind from 1 to
 * 4 and asks for confirmation in a message that names the kind and the chosen scope. On "OK" it
 * runs ClearAllLocationItems, which opens one undo step, clears every location through
 * ClearItemsAtEveryLocation, marks the map modified and redraws. The free functions reach the
 * panel through the global DsnPnl_XItems, falling back to scope 1 or doing nothing while it is
 * null. Closing the panel ends the design mode.
 */
#include "mapedit/forms/TDsnPnl_XItems.h"

#include "controls/Panel_controls.h"

#include "core/Layer_store.h"
#include "mapedit/Map_undo.h"
#include "platform/Dialogs.h"
#include "state/Main_window.h"
#include "state/View_state.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The one panel that RemoveItemsScope and SetRemoveItemsCaptions consult; it is null before
// creation and after destruction.
TDsnPnl_XItems* DsnPnl_XItems = nullptr;

TDsnPnl_XItems::TDsnPnl_XItems(QWidget* owner) : QDockWidget(owner)
{
    setObjectName(QStringLiteral("DsnPnl_XItems"));
    setWindowTitle(QStringLiteral("Design: Remove Items"));
    auto* body = new QWidget(this);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    QHBoxLayout* head = MakePanelHead(body, QStringLiteral("Design: Remove Items"), DsnLbl, lblHotLayer, QLyrBtn);
    XSymRB1 = new QRadioButton(QStringLiteral("Active Layer Only"), body);
    XSymRB1->setObjectName(QStringLiteral("XSymRB1"));
    // The first choice starts checked, which matches the 1 that Scope() returns when neither of
    // the other two is checked.
    XSymRB1->setChecked(true);
    XSymRB2 = new QRadioButton(QStringLiteral("Visble Symbol Layers"), body);
    XSymRB2->setObjectName(QStringLiteral("XSymRB2"));
    XSymRB3 = new QRadioButton(QStringLiteral("All Symbol Layers"), body);
    XSymRB3->setObjectName(QStringLiteral("XSymRB3"));
    MM_XALL = new QPushButton(QStringLiteral("Clear All"), body);
    MM_XALL->setObjectName(QStringLiteral("MM_XALL"));
    v->addWidget(DsnLbl);
    v->addLayout(head);
    v->addWidget(XSymRB1);
    v->addWidget(XSymRB2);
    v->addWidget(XSymRB3);
    v->addWidget(MM_XALL);
    v->addStretch(1);
    setWidget(body);
    connect(MM_XALL, &QPushButton::clicked, this, [this] { MM_XALLClick(); });
    connect(QLyrBtn, &QPushButton::clicked, this, [this] { QLyrBtnClick(); });
    hide();
}

TDsnPnl_XItems::~TDsnPnl_XItems()
{
    // The global is cleared only while it still points at this panel, so the free functions never
    // reach a destroyed panel.
    if (DsnPnl_XItems == this) DsnPnl_XItems = nullptr;
}

int TDsnPnl_XItems::Scope() const
{
    // Only buttons 2 and 3 are tested; any other state, including button 1 being checked, gives 1.
    if (XSymRB2->isChecked()) return 2;
    if (XSymRB3->isChecked()) return 3;
    return 1;
}

void TDsnPnl_XItems::MM_XALLClick()
{
    // The kind numbers match the 1 to 4 that ClearAllLocationItems accepts; any other design mode
    // returns before asking anything.
    int kind = 0;
    QString noun;
    switch (DesignMode) {
    case ToolRemoveSymbols: kind = 1; noun = QStringLiteral("symbols"); break;
    case ToolRemoveHexLines: kind = 2; noun = QStringLiteral("lines"); break;
    case ToolRemoveHexSides: kind = 3; noun = QStringLiteral("sides"); break;
    case ToolRemoveText: kind = 4; noun = QStringLiteral("text"); break;
    default: return;
    }
    const int scope = Scope();
    const QString where = scope == 1   ? QStringLiteral(" in the current layer. ")
                          : scope == 2 ? QStringLiteral(" in all visible layers. ")
                                       : QStringLiteral(" in all layers. ");
    // For example, in ToolRemoveHexSides with the third choice checked, the message reads "This
    // will globally clear all sides in all layers." with "Continue?" on the next line.
    const QString text = QStringLiteral("This will globally clear all ") + noun + where + QStringLiteral("\n\rContinue?");
    // Only a result of 1, the first button "OK", goes on; any other result abandons the clear.
    if (Dialogs::MessageBox(QStringLiteral("Confirm"), text, {QStringLiteral("OK"), QStringLiteral("Abort")}, this) != 1) return;
    ClearAllLocationItems(MainForm, kind, MainStatusBar(MainForm));
}

void TDsnPnl_XItems::QLyrBtnClick() { ShowLayersWindow(MainForm, 1); }

void TDsnPnl_XItems::FormClose() { ClearDesignMode(MainForm); }

void TDsnPnl_XItems::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // The design mode ends only when the close was accepted, so a refused close leaves the mode
    // set.
    if (event->isAccepted()) FormClose();
}

// ---- what the presses and the commands call ---------------------------------------------------

int RemoveItemsScope() { return DsnPnl_XItems ? DsnPnl_XItems->Scope() : 1; }

void SetRemoveItemsCaptions(const QString& second, const QString& third)
{
    if (!DsnPnl_XItems) return;
    DsnPnl_XItems->XSymRB2->setText(second);
    DsnPnl_XItems->XSymRB3->setText(third);
}

void ClearAllLocationItems(TMainForm* form, int kind, QLabel* status)
{
    // A kind outside 1 to 4 changes nothing: no undo step is opened and the map is not marked
    // modified.
    if (kind < 1 || kind > 4) return;
    // The undo step is opened and pushed before any location is touched, so the whole clear can be
    // undone as one step.
    BeginUndoStep(UndoKindNone, QStringLiteral("Remove location objects"));
    UndoOperation(MapUndoOp::Push);
    ClearItemsAtEveryLocation(kind, status);
    MapModified = 1;
    RefreshMap(form);
    // The progress text is emptied after the redraw so that no stale "Clearing location" message
    // remains.
    if (status) status->setText(QString());
}

void ClearItemsAtEveryLocation(int kind, QLabel* status)
{
    const int count = MapData.MapHexCount;
    // The suffix is built once; with 5000 locations the messages read "Clearing location 256 of
    // 5000 ...".
    const QString tail = QStringLiteral(" of ") + QString::number(count) + QStringLiteral(" ...");
    QElapsedTimer clock;
    clock.start();
    qint64 shown = 0;
    for (int location = 0; location < count; ++location) {
        // The status line is redrawn at most ten times a second, the first time after a tenth of
        // a second: painting it for every location would cost more than the clearing itself.
        if (status && (location & 255) == 0 && clock.elapsed() - shown >= 100) {
            // The clock is read only at locations 0, 256, 512 and so on, so at least 256 locations
            // are cleared between two reads; shown holds the time of the last redraw.
            shown = clock.elapsed();
            status->setText(QStringLiteral("Clearing location ") + QString::number(location) + tail);
            status->repaint();
        }
        // Every location is cleared whether or not a status label was given.
        ClearHexItemsAt(kind, location);
    }
}
