/*
 * Runs the Move Items dialog. A kind radio button selects the candidate layers through
 * MergeCandidatesOf, and they fill identical source and destination lists, so row i of either list
 * matches ItemLayers[i]. Clicking a source asks ListLayerItemKinds for that layer's item values
 * and names, shown as a check list whose row i matches ItemValues[i]. Move Items and Delete Items
 * pass the ticked values and names to MoveLayerItems, then relist the same source. Replace
 * Rotation Syms works on every listed layer at once.
 */
#include "mapedit/forms/TQEL_MoveItemsForm.h"

#include "controls/Panel_controls.h"

#include "core/Layer_store.h"
#include "mapedit/Layer_work.h"
#include "platform/Dialogs.h"
#include "state/Edition.h"
#include "state/Main_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

void MM_MoveLayerItemsClick(TMainForm* form)
{
    // The dialog lives on the stack and is freed when the modal run ends; the map is redrawn
    // afterwards only when a form was given.
    TQEL_MoveItemsForm dialog(MainWindowWidget(form));
    Dialogs::ShowModal(&dialog);
    // Moved and deleted items show at once.
    if (form) RefreshMap(form);
}

TQEL_MoveItemsForm::TQEL_MoveItemsForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("QEL_MoveItemsForm"));
    setWindowTitle(QStringLiteral("Move Items"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(620, 330);
    GroupBox1 = MakeLayerKindGroup(this, QStringLiteral("Layer Type For Item Move"), 604,
                                   {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4});
    // A kind change rebuilds both layer lists and leaves neither selected.
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
        connect(b, &QRadioButton::clicked, this, &TQEL_MoveItemsForm::FillLayerLists);
    const auto list = [this](const char* name, const char* label, int x) {
        auto* l = new QLabel(QLatin1String(label), this);
        l->setGeometry(x, 62, 190, 18);
        auto* w = new QListWidget(this);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(x, 82, 192, 190);
        return w;
    };
    SrcLyrs = list("SrcLyrs", "Source Layer:", 8);
    ItmLst = list("ItmLst", "Item Types", 214);
    DstLyrs = list("DstLyrs", "Dest Layer:", 420);
    MveBtn = new QPushButton(QStringLiteral("Move Items"), this);
    MveBtn->setObjectName(QStringLiteral("MveBtn"));
    MveBtn->setGeometry(8, 288, 110, 30);
    Button1 = new QPushButton(QStringLiteral("Delete Items"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(124, 288, 110, 30);
    XRotSyms = new QPushButton(QStringLiteral("Replace Rotation Syms"), this);
    XRotSyms->setObjectName(QStringLiteral("XRotSyms"));
    XRotSyms->setGeometry(240, 288, 170, 30);
    // The rotation-symbol button is hidden in the EditionMapBuilder edition.
    XRotSyms->setVisible(Edition != EditionMapBuilder);
    DneBtn = new QPushButton(QStringLiteral("Done"), this);
    DneBtn->setObjectName(QStringLiteral("DneBtn"));
    DneBtn->setGeometry(512, 288, 100, 30);
    connect(SrcLyrs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { SrcLyrsClick(SrcLyrs->row(item)); });
    connect(MveBtn, &QPushButton::clicked, this, &TQEL_MoveItemsForm::MveBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TQEL_MoveItemsForm::Button1Click);
    connect(XRotSyms, &QPushButton::clicked, this, &TQEL_MoveItemsForm::XRotSymsClick);
    connect(DneBtn, &QPushButton::clicked, this, &TQEL_MoveItemsForm::DneBtnClick);
}

void TQEL_MoveItemsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refilled on each show, so the layer lists follow layers changed while the dialog was hidden.
    FillLayerLists();
}

int TQEL_MoveItemsForm::ChosenKind() const
{
    if (RadioButton2->isChecked()) return LayerHexLines;
    if (RadioButton3->isChecked()) return LayerHexSides;
    if (RadioButton4->isChecked()) return LayerText;
    return LayerSymbols;
}

void TQEL_MoveItemsForm::FillLayerLists()
{
    // Replacing rotation symbols makes sense only for symbols layers, so the button is enabled
    // only for that kind.
    XRotSyms->setEnabled(ChosenKind() == LayerSymbols);
    ItemLayers = MergeCandidatesOf(ChosenKind());
    SrcLyrs->clear();
    DstLyrs->clear();
    for (int slot : ItemLayers) {
        SrcLyrs->addItem(MapLayers[static_cast<std::size_t>(slot)].LayerName);
        DstLyrs->addItem(MapLayers[static_cast<std::size_t>(slot)].LayerName);
    }
    // No row starts selected, so the buttons do nothing until the user picks a source (and a
    // destination for a move).
    SrcLyrs->setCurrentRow(-1);
    DstLyrs->setCurrentRow(-1);
}

void TQEL_MoveItemsForm::SrcLyrsClick(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= ItemLayers.size()) return;
    // SourceLayer is what FillItemList asks ListLayerItemKinds about.
    SrcLyrs->setCurrentRow(row);
    SourceLayer = ItemLayers[static_cast<std::size_t>(row)];
    FillItemList();
}

void TQEL_MoveItemsForm::FillItemList()
{
    ItmLst->clear();
    QStringList names;
    ListLayerItemKinds(ChosenKind(), SourceLayer, ItemValues, names);
    ItemNames.clear();
    // ItemNames is filled only for symbols; for other kinds it stays empty.
    if (ChosenKind() == LayerSymbols) ItemNames.assign(names.begin(), names.end());
    for (const QString& n : names) {
        auto* item = new QListWidgetItem(n, ItmLst);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void TQEL_MoveItemsForm::MoveOrDelete(bool move)
{
    const int s = SrcLyrs->currentRow();
    const int d = DstLyrs->currentRow();
    const int count = static_cast<int>(ItemLayers.size());
    // Deleting needs only a source row; moving also needs a destination row.
    if (s < 0 || s >= count || (move && (d < 0 || d >= count))) return;
    const int source = ItemLayers[static_cast<std::size_t>(s)];
    const int destination = move ? ItemLayers[static_cast<std::size_t>(d)] : -1;
    // A move from a layer to itself is ignored.
    if (move && source == destination) return;
    std::vector<int> values;
    QStringList names;
    // Bounded by ItemValues as well, so a check list longer than the values cannot index past
    // them.
    for (int i = 0; i < ItmLst->count() && static_cast<std::size_t>(i) < ItemValues.size(); ++i)
        if (ItmLst->item(i)->checkState() == Qt::Checked) {
            values.push_back(ItemValues[static_cast<std::size_t>(i)]);
            names.push_back(ItmLst->item(i)->text());
        }
    if (values.empty()) return;
    // The destination is -1 when deleting. A negative result gives no status text.
    const int taken = MoveLayerItems(ChosenKind(), source, destination, values, names, move);
    // Relists the layer just changed, so moved or deleted kinds disappear from the check list.
    SourceLayer = source;
    FillItemList();
    if (taken >= 0) {
        // One item gives "1 item deleted"; three moved items give "3 items moved to " plus the
        // destination's name.
        QString text = QString::number(taken) + (taken == 1 ? QStringLiteral(" item ") : QStringLiteral(" items "));
        if (move) text += QStringLiteral("moved to ") + MapLayers[static_cast<std::size_t>(destination)].LayerName;
        else text += QStringLiteral("deleted");
        SetStatusText(MainForm, text);
    }
}

void TQEL_MoveItemsForm::MveBtnClick() { MoveOrDelete(true); }

void TQEL_MoveItemsForm::Button1Click() { MoveOrDelete(false); }

void TQEL_MoveItemsForm::XRotSymsClick()
{
    // The button is enabled only for the symbols kind, so ItemLayers then holds the symbols
    // candidates; the count replaced is reported.
    const int replaced = ReplaceRotationSymbols(ItemLayers);
    Dialogs::MessageBox(QString(), QStringLiteral("System Rotation Symbols Removed: ") + QString::number(replaced));
}

// Done only closes; every move and delete has already been applied.
void TQEL_MoveItemsForm::DneBtnClick() { accept(); }
