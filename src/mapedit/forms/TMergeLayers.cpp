/*
 * Runs the Merge Layers dialog. A kind radio button picks the candidate layers through
 * MergeCandidatesOf. FillLists puts them into a checkable source list and into a destination list
 * whose row 0 is "Create New Layer", so source row i and destination row i+1 both match
 * MergeCandidates[i]. MERGE sends the ticked slots, the destination slot (-1 for a new layer), the
 * new name and the delete flag to MergeLayers, then rebuilds both lists, because the merge can add
 * or delete layers.
 */
#include "mapedit/forms/TMergeLayers.h"

#include "controls/Panel_controls.h"

#include "core/Layer_store.h"
#include "mapedit/Layer_work.h"
#include "platform/Dialogs.h"
#include "state/Main_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

// The dialog lives on the stack, so it is freed when the modal run ends; the map is redrawn only
// when a form was given.
void MM_MergeLayersClick(TMainForm* form)
{
    TMergeLayers dialog(MainWindowWidget(form));
    Dialogs::ShowModal(&dialog);
    // Merged and deleted layers show at once.
    if (form) RefreshMap(form);
}

TMergeLayers::TMergeLayers(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MergeLayers"));
    setWindowTitle(QStringLiteral("Merge Layers"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(470, 330);
    // MakeLayerKindGroup fills the four radio-button pointers in this order, and ChosenKind reads
    // them in the same order.
    GroupBox1 = MakeLayerKindGroup(this, QStringLiteral("Layerr Type To Merge"), 454,
                                   {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4});
    // Switching kind rebuilds both lists, so ticks and the destination choice made for the
    // previous kind are lost.
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        connect(b, &QRadioButton::clicked, this, &TMergeLayers::FillLists);
    auto* src = new QLabel(QStringLiteral("Source Layers:"), this);
    src->setGeometry(8, 62, 200, 18);
    SrcLyrs = new QListWidget(this);
    SrcLyrs->setObjectName(QStringLiteral("SrcLyrs"));
    SrcLyrs->setGeometry(8, 82, 220, 170);
    auto* dst = new QLabel(QStringLiteral("Dest Layer:"), this);
    dst->setGeometry(242, 62, 200, 18);
    DstLyr = new QListWidget(this);
    DstLyr->setObjectName(QStringLiteral("DstLyr"));
    DstLyr->setGeometry(242, 82, 220, 140);
    Edit1 = new QLineEdit(QStringLiteral("Merge Layer"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(242, 228, 220, 24);
    CheckBox1 = new QCheckBox(QStringLiteral("Delete Source Layers After Merge"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 258, 300, 22);
    Button2 = new QPushButton(QStringLiteral("MERGE"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(8, 290, 120, 30);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(362, 290, 100, 30);
    connect(DstLyr, &QListWidget::currentRowChanged, this, &TMergeLayers::DstLyrClick);
    connect(Button2, &QPushButton::clicked, this, &TMergeLayers::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TMergeLayers::Button1Click);
}

void TMergeLayers::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refilled on each show, so layers added or removed while the dialog was hidden are listed.
    FillLists();
}

int TMergeLayers::ChosenKind() const
{
    if (RadioButton2->isChecked()) return LayerHexLines;
    if (RadioButton3->isChecked()) return LayerHexSides;
    if (RadioButton4->isChecked()) return LayerText;
    // RadioButton1, or no button checked, falls through to symbols.
    return LayerSymbols;
}

void TMergeLayers::FillLists()
{
    MergeCandidates = MergeCandidatesOf(ChosenKind());
    SrcLyrs->clear();
    DstLyr->clear();
    // This extra first row shifts every destination row by one against MergeCandidates;
    // Button2Click undoes that shift.
    DstLyr->addItem(QStringLiteral("Create New Layer"));
    for (int slot : MergeCandidates) {
        const QString name = MapLayers[static_cast<std::size_t>(slot)].LayerName;
        auto* item = new QListWidgetItem(name, SrcLyrs);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        DstLyr->addItem(name);
    }
    // Starts on "Create New Layer". DstLyrClick is called directly so that Edit1's state is right
    // even if no row-change signal fires.
    DstLyr->setCurrentRow(0);
    DstLyrClick();
}

// The name box is usable only when the destination is a new layer (row 0) or nothing is selected
// (-1).
void TMergeLayers::DstLyrClick() { Edit1->setEnabled(DstLyr->currentRow() <= 0); }

void TMergeLayers::Button2Click()
{
    const int row = DstLyr->currentRow();
    // Row 0 or no selection gives -1, a new layer; row 3 gives MergeCandidates[2].
    const int destination =
        row >= 1 && static_cast<std::size_t>(row - 1) < MergeCandidates.size() ? MergeCandidates[static_cast<std::size_t>(row - 1)] : -1;
    std::vector<int> sources;
    // Bounded by both counts, so a list and a vector of different lengths cannot index past
    // either.
    for (int i = 0; i < SrcLyrs->count() && static_cast<std::size_t>(i) < MergeCandidates.size(); ++i)
        if (SrcLyrs->item(i)->checkState() == Qt::Checked) sources.push_back(MergeCandidates[static_cast<std::size_t>(i)]);
    // A negative result means nothing was merged; any other value is the slot that received the
    // merge, used for the status text.
    const int merged = MergeLayers(ChosenKind(), sources, destination, Edit1->text(), CheckBox1->isChecked());
    FillLists();
    // Status text only for a real merge with at least one ticked source.
    if (merged >= 0 && !sources.empty())
        SetStatusText(MainForm, QStringLiteral("Layers merged into ") + MapLayers[static_cast<std::size_t>(merged)].LayerName);
}

// Ok only closes; each merge has already been applied by MERGE.
void TMergeLayers::Button1Click() { accept(); }
