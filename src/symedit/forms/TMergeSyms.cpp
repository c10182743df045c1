/*
 * Lets the user pick a set file of the kind now being edited, read and check it into Source, and
 * then append its symbols to the edited set through MergeSymbolSet, with progress shown in InfLbl.
 * Each time the dialog is shown, showEvent calls FormActivate, which clears any earlier choice.
 * GetSetClick enables "Begin Merge" only once the chosen file has been read and has passed
 * Source.Refusal. MergeClick merges the kind whose radio button is checked and closes the dialog
 * with result 1. Cancel closes it with 2.
 */
#include "symedit/forms/TMergeSyms.h"

#include "core/File_stuff.h"
#include "core/Map_file.h"
#include "platform/Paths.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

TMergeSyms::TMergeSyms(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MergeSyms"));
    setWindowTitle(QStringLiteral("Merge Symbol Sets"));
    setFixedSize(440, 230);
    auto label = [this](const char* name, const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 20);
        return l;
    };
    lblCurSet = label("lblCurSet", "Current Set:", 10, 10, 90);
    lblCSet = label("lblCSet", "", 104, 10, 326);
    lblMrgSet = label("lblMrgSet", "Merge Set:", 10, 34, 90);
    lblMSet = label("lblMSet", "Not Selected", 104, 34, 326);
    InfLbl = label("InfLbl", "Information", 10, 60, 420);
    InfLbl->setWordWrap(true);
    InfLbl->setFixedHeight(36);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(10, 102, 420, 50);
    UMrg = new QRadioButton(QStringLiteral("Merge Unit Symbols"), Panel2);
    UMrg->setObjectName(QStringLiteral("UMrg"));
    UMrg->setGeometry(0, 0, 200, 22);
    TMrg = new QRadioButton(QStringLiteral("Merge Terrain Symbols"), Panel2);
    TMrg->setObjectName(QStringLiteral("TMrg"));
    TMrg->setGeometry(0, 24, 200, 22);
    UMrg->setEnabled(false);
    TMrg->setEnabled(false);
    GetSet = new QPushButton(QStringLiteral("Select Set To Merge"), this);
    GetSet->setObjectName(QStringLiteral("GetSet"));
    GetSet->setGeometry(10, 188, 150, 30);
    Merge = new QPushButton(QStringLiteral("Begin Merge"), this);
    Merge->setObjectName(QStringLiteral("Merge"));
    Merge->setGeometry(200, 188, 110, 30);
    Merge->setEnabled(false);
    XBtn = new QPushButton(QStringLiteral("Cancel"), this);
    XBtn->setObjectName(QStringLiteral("XBtn"));
    XBtn->setGeometry(320, 188, 110, 30);
    connect(GetSet, &QPushButton::clicked, this, [this] { GetSetClick(); });
    connect(Merge, &QPushButton::clicked, this, [this] { MergeClick(); });
    connect(XBtn, &QPushButton::clicked, this, [this] { XBtnClick(); });
}

void TMergeSyms::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TMergeSyms::FormActivate()
{
    // Auto-exclusive radio buttons cannot be unchecked one by one in Qt, so exclusivity is turned
    // off while both are cleared and turned back on afterwards.
    for (QRadioButton* b : {UMrg, TMrg}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setEnabled(false);
        b->setAutoExclusive(true);
    }
    // Only the button for the edited kind is enabled and checked, so a merge always joins two sets
    // of the same kind.
    QRadioButton* own = SymbolEditKind == TerrainSetKind ? TMrg : UMrg;
    lblCSet->setText(ExtractFileName(SymbolEditKind == TerrainSetKind ? TerrainSetFileName : UnitSetFileName));
    own->setEnabled(true);
    own->setChecked(true);
    lblMSet->setText(QStringLiteral("Not Selected"));
    InfLbl->setText(QStringLiteral("Information"));
    Merge->setEnabled(false);
    MergePath.clear();
}

void TMergeSyms::GetSetClick()
{
    // Any kind other than terrain is treated as a unit set, both for the file dialog and for
    // reading.
    const int kind = SymbolEditKind == TerrainSetKind ? TerrainSetKind : UnitSetKind;
    const QString path = OpenFileDialog(kind == TerrainSetKind ? FileKind::TerrainSet : FileKind::UnitSet);
    if (path.isEmpty()) return;
    MergePath = path;
    // "Begin Merge" stays off while the new file is checked, so a file that cannot be read or is
    // refused leaves nothing to merge.
    Merge->setEnabled(false);
    // The labels follow the set now chosen: a set refused or unreadable is no merge set, and the
    // verdict on an earlier one goes when another is accepted.
    lblMSet->setText(QStringLiteral("Not Selected"));
    if (!Source.Read(path, kind)) {
        MergePath.clear();
        return;
    }
    // An empty refusal means the file is accepted; otherwise its text is shown in InfLbl.
    const QString refusal = Source.Refusal(kind);
    if (!refusal.isEmpty()) {
        InfLbl->setText(refusal);
        MergePath.clear();
        return;
    }
    InfLbl->setText(QStringLiteral("Information"));
    lblMSet->setText(path);
    Merge->setEnabled(true);
}

void TMergeSyms::MergeClick()
{
    if (MergePath.isEmpty()) return;
    // When neither button is checked, nothing is merged. Either way the dialog closes with result
    // 1, which also happens when the sheets fail to load in MergeSymbols.
    if (TMrg->isChecked()) MergeTerrainSymbols();
    else if (UMrg->isChecked()) MergeUnitSymbols();
    done(1);
}

void TMergeSyms::XBtnClick() { done(2); }

bool TMergeSyms::LoadMergeSheets(int kind) { return Source.LoadSheets(kind); }

void TMergeSyms::MergeTerrainSymbols() { MergeSymbols(TerrainSetKind); }
void TMergeSyms::MergeUnitSymbols() { MergeSymbols(UnitSetKind); }

void TMergeSyms::MergeSymbols(int kind)
{
    // The source set's sheet pictures must load before any symbol is appended; if they do not, the
    // edited set is left unchanged.
    if (!LoadMergeSheets(kind)) return;
    const int n = static_cast<int>(Source.symbols.size());
    // The callback runs once for each merged symbol with its index i. repaint paints the label at
    // once, because the merge loop does not return to the event loop between symbols.
    MergeSymbolSet(kind, Source, [this, kind, n](int i) {
        InfLbl->setText((kind == TerrainSetKind ? QStringLiteral("Map Symbol Merge in Progress Symbol %1 of %2")
                                   : QStringLiteral("Game Piece Symbol Merge in Progress Symbol %1 of %2"))
                            .arg(i)
                            .arg(n));
        InfLbl->repaint();
    });
}

// These are thin wrappers that hand the already read Source to the merge helpers.
int TMergeSyms::MergeOneSymbol(int kind, int symbol) { return ::MergeOneSymbol(kind, Source, symbol); }

void TMergeSyms::GetMergeSymbolRect(int zoom, int symbol, int& left, int& right, int& top, int& bottom) const
{
    Source.SymbolRect(zoom, symbol, left, right, top, bottom);
}
