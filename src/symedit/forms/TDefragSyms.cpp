/*
 * Dialog that projects, and then carries out, a re-packing of the edited symbol set.
 * SymbolsPerRow, taken from the spin box, drives ProjectSheetSizes. That method asks
 * PackedSheetSize for the last zoom level's sheet and stores its height and width in the field
 * pair for the set's kind. ShowProjection fills that kind's labels and leaves the other row as
 * "-". FormActivate runs on every show and resets the count to 50. Ok calls DefragmentSymbolSet
 * with a callback that drives the progress bar and label, then closes with 1; Cancel closes with
 * 2.
 */
#include "symedit/forms/TDefragSyms.h"

#include "platform/TUpDown.h"
#include "platform/Wait_cursor.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "symedit/Symbol_set_packing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

TDefragSyms::TDefragSyms(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("DefragSyms"));
    setWindowTitle(QStringLiteral("Defragment Symbol Set"));
    setFixedSize(330, 250);
    // Makes a fixed-height (20) label with an object name, placed in the given parent.
    auto label = [](QWidget* parent, const char* name, const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 20);
        return l;
    };
    StaticText1 = label(this, "StaticText1", "Max Syms Per Row:", 10, 12, 120);
    // Range is MinSymbolsPerRow to MaxSymbolsPerRow. Z1EB is used on the next line, so the call
    // sets it through its last argument.
    UpDown1 = NamedNumberBox(this, "UpDown1", "Z1EB", MinSymbolsPerRow, MaxSymbolsPerRow, Z1EB);
    UpDown1->setGeometry(134, 10, 70, 24);
    Z1EB->setMaxLength(3);
    Label5 = label(this, "Label5", "(Max:)", 212, 12, 100);
    // The placeholder text is replaced with the real upper limit.
    Label5->setText(QStringLiteral("(Max: %1)").arg(MaxSymbolsPerRow));
    Label2 = label(this, "Label2", "Projected Level BMP Sizes:", 10, 44, 200);
    Label13 = label(this, "Label13", "H x W", 90, 66, 120);
    Label14 = label(this, "Label14", "Syms", 230, 66, 80);
    Label3 = label(this, "Label3", "Terrain:", 10, 88, 76);
    Label7 = label(this, "Label7", "-", 90, 88, 136);
    Label10 = label(this, "Label10", "-", 230, 88, 80);
    Label4 = label(this, "Label4", "Units:", 10, 110, 76);
    Label8 = label(this, "Label8", "-", 90, 110, 136);
    Label11 = label(this, "Label11", "-", 230, 110, 80);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(10, 138, 310, 56);
    Label1 = label(Panel1, "Label1", "Progress:-", 0, 0, 310);
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(0, 24, 310, 22);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(150, 208, 80, 28);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(240, 208, 80, 28);
    // Every change of the count recomputes the projection at once.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this] { Z1EBChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TDefragSyms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every show, so each opening starts again from 50 symbols per row and an empty
    // progress bar.
    FormActivate();
}

void TDefragSyms::FormActivate()
{
    SymbolsPerRow = 50;
    // With signals blocked, setValue does not run Z1EBChange; the projection is computed once,
    // explicitly, below.
    const QSignalBlocker block(UpDown1);
    UpDown1->setValue(SymbolsPerRow);
    Label1->setText(QStringLiteral("Progress:-"));
    ProgressBar1->setValue(ProgressBar1->minimum());
    ProjectSheetSizes(SymbolsPerRow);
}

void TDefragSyms::Z1EBChange()
{
    SymbolsPerRow = UpDown1->value();
    ProjectSheetSizes(SymbolsPerRow);
}

void TDefragSyms::ProjectSheetSizes(int perRow)
{
    // All four are reset, so the kind not computed shows -1 rather than a value from an earlier
    // projection.
    TerrainHeight = TerrainWidth = UnitHeight = UnitWidth = -1;
    // Any edit kind other than terrain is treated as the unit set.
    const int kind = SymbolEditKind == TerrainSetKind ? TerrainSetKind : UnitSetKind;
    if (const symbol_data* set = SetOfKind(kind)) {
        std::int64_t w, h;
        // Only the last level is projected: a set with three zoom levels is measured at index 2.
        PackedSheetSize(*set, set->ZoomCount - 1, perRow, w, h);
        (kind == TerrainSetKind ? TerrainWidth : UnitWidth) = w;
        (kind == TerrainSetKind ? TerrainHeight : UnitHeight) = h;
    }
    ShowProjection();
}

void TDefragSyms::ShowProjection()
{
    // All four cells go back to "-", and only the edited kind's pair is filled again.
    for (QLabel* l : {Label7, Label8, Label10, Label11}) l->setText(QStringLiteral("-"));
    const int kind = SymbolEditKind == TerrainSetKind ? TerrainSetKind : UnitSetKind;
    const symbol_data* set = SetOfKind(kind);
    if (!set) return;
    // The symbol count is the set's current count, shown beside the projected size.
    const QString count = QString::number(set->Symbols.size());
    if (kind == UnitSetKind) {
        Label11->setText(count);
        Label8->setText(QStringLiteral("%1 x %2").arg(UnitHeight).arg(UnitWidth));
    } else {
        Label10->setText(count);
        Label7->setText(QStringLiteral("%1 x %2").arg(TerrainHeight).arg(TerrainWidth));
    }
}

void TDefragSyms::Button1Click()
{
    const int kind = SymbolEditKind == TerrainSetKind ? TerrainSetKind : UnitSetKind;
    const symbol_data* set = SetOfKind(kind);
    if (set) {
        // The wait cursor stays for the whole defragment and is restored when this block ends.
        const WaitCursor wait;
        const int n = static_cast<int>(set->Symbols.size());
        // The callback runs for each symbol of each zoom level, with n and kind captured when the
        // run starts.
        DefragmentSymbolSet(kind, SymbolsPerRow, [this, kind, n](int zoom, int symbol) {
            if (symbol == 0) {
                // The range restarts at symbol 0 of each level: terrain runs from 0 and units from
                // 1. The top is at least 1, so an empty set still gets a valid range.
                ProgressBar1->setRange(kind == TerrainSetKind ? 0 : 1, std::max(n, 1));
                Label1->setText(kind == TerrainSetKind ? QStringLiteral("Map/Board Level %1").arg(zoom + 1)
                                          : QStringLiteral("Game Piece Level %1").arg(zoom + 1));
            }
            ProgressBar1->setValue(symbol);
            // repaint() paints at once, so the panel shows progress while the loop holds the event
            // loop; with 64 this happens at symbols 0, 64, 128 and so on.
            if (symbol % 64 == 0) Panel1->repaint();
        });
    }
    // The dialog closes with 1 even when there was no set to defragment.
    done(1);
}

void TDefragSyms::Button2Click() { done(2); }
