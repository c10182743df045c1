/*
 * Edits the symbol editor's global settings: each showing reloads every control from the globals
 * (SymTransparentColor, SymEditPenWidth and the rest) through FormActivate, and only btnDoneClick
 * writes them back before accepting. Closing any other way leaves the globals as they were. A
 * swatch click copies that swatch's first pixel into imgSetXClr, and on OK the first pixel of
 * imgSetXClr becomes the transparent colour, so the chosen colour travels only through those
 * pictures.
 */
#include "symedit/forms/TSymEditPrefs.h"

#include "platform/TUpDown.h"
#include "symbols/Symbol_sets.h"
#include "core/Symbol_editor_state.h"
#include "controls/TSymImageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>

#include <algorithm>

TSymEditPrefs::TSymEditPrefs(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SymEditPrefs"));
    setWindowTitle(QStringLiteral("Symbol Editor Preferences"));
    setFixedSize(360, 330);

    GroupPen = new QGroupBox(QStringLiteral("Pen"), this);
    GroupPen->setObjectName(QStringLiteral("GroupPen"));
    GroupPen->setGeometry(8, 8, 168, 84);
    Sym_PnStyleCombo = new QComboBox(GroupPen);
    Sym_PnStyleCombo->setObjectName(QStringLiteral("Sym_PnStyleCombo"));
    Sym_PnStyleCombo->setGeometry(8, 22, 150, 24);
    auto* widthLabel = new QLabel(QStringLiteral("Pen Width:"), GroupPen);
    widthLabel->setGeometry(8, 52, 70, 22);
    // Range 1 to 255, starting at 2; FormActivate overwrites the value with SymEditPenWidth on
    // every showing.
    Sym_PnWdUD = NamedNumberBox(GroupPen, "Sym_PnWdUD", "Sktch_EB1", 1, 255, Sktch_EB1);
    Sym_PnWdUD->setGeometry(84, 52, 74, 24);
    Sym_PnWdUD->setValue(2);

    GroupBrush = new QGroupBox(QStringLiteral("Brush"), this);
    GroupBrush->setObjectName(QStringLiteral("GroupBrush"));
    GroupBrush->setGeometry(184, 8, 168, 56);
    Sym_BrStyleCombo = new QComboBox(GroupBrush);
    Sym_BrStyleCombo->setObjectName(QStringLiteral("Sym_BrStyleCombo"));
    Sym_BrStyleCombo->setGeometry(8, 22, 150, 24);

    GroupAirBrush = new QGroupBox(QStringLiteral("Air Brush"), this);
    GroupAirBrush->setObjectName(QStringLiteral("GroupAirBrush"));
    GroupAirBrush->setGeometry(184, 70, 168, 84);
    auto* sizeLabel = new QLabel(QStringLiteral("Size"), GroupAirBrush);
    sizeLabel->setGeometry(8, 22, 50, 22);
    UpDown1 = NamedNumberBox(GroupAirBrush, "UpDown1", "Z1EB", 0, 100, Z1EB);
    UpDown1->setGeometry(60, 22, 70, 24);
    auto* flowLabel = new QLabel(QStringLiteral("Flow"), GroupAirBrush);
    flowLabel->setGeometry(8, 52, 50, 22);
    UpDown2 = NamedNumberBox(GroupAirBrush, "UpDown2", "MaskEdit1", 0, 100, MaskEdit1);
    UpDown2->setGeometry(60, 52, 70, 24);

    GroupTransparent = new QGroupBox(QStringLiteral("Transparent Color"), this);
    GroupTransparent->setObjectName(QStringLiteral("GroupTransparent"));
    GroupTransparent->setGeometry(8, 160, 344, 70);
    // Seven 24-pixel swatches spaced 30 apart; each lambda captures its own 0-based index i for
    // imgXClrClick.
    for (int i = 0; i < 7; ++i) {
        auto* box = new TSymImageBox(GroupTransparent);
        box->setObjectName(QStringLiteral("imgXClr") + QString::number(i + 1));
        box->setGeometry(8 + i * 30, 24, 24, 24);
        // The picture is sized to the box so that Fill covers it and FirstPixel reads back the
        // filled colour.
        box->Picture()->SetSize(24, 24);
        box->setCursor(Qt::PointingHandCursor);
        connect(box, &TSymImageBox::Clicked, this, [this, i] { imgXClrClick(i); });
        imgXClr[static_cast<std::size_t>(i)] = box;
    }
    // Holds the chosen colour; its first pixel is what btnDoneClick stores as the transparent
    // colour.
    imgSetXClr = new TSymImageBox(GroupTransparent);
    imgSetXClr->setObjectName(QStringLiteral("imgSetXClr"));
    imgSetXClr->setGeometry(232, 18, 100, 40);
    imgSetXClr->Picture()->SetSize(100, 40);

    CheckBox1 = new QCheckBox(QStringLiteral("Drawing Grid Overlay"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(12, 100, 168, 22);

    GroupLayout = new QGroupBox(QStringLiteral("Tools Layout"), this);
    GroupLayout->setObjectName(QStringLiteral("GroupLayout"));
    GroupLayout->setGeometry(8, 236, 344, 50);
    RadioButton1 = new QRadioButton(QStringLiteral("Vertical"), GroupLayout);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(8, 22, 120, 22);
    RadioButton2 = new QRadioButton(QStringLiteral("Horizontal"), GroupLayout);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(140, 22, 120, 22);

    btnDone = new QPushButton(QStringLiteral("OK"), this);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    btnDone->setGeometry(272, 294, 80, 28);
    btnDone->setDefault(true);
    connect(btnDone, &QPushButton::clicked, this, [this] { btnDoneClick(); });
}

void TSymEditPrefs::showEvent(QShowEvent* event)
{
    // The base handler runs first, then FormActivate, so each showing discards anything changed
    // but not confirmed at the previous one.
    QDialog::showEvent(event);
    FormActivate();
}

void TSymEditPrefs::FormActivate()
{
    imgSetXClr->Fill(SymTransparentColor);
    // Only the value 1 counts as on; any other value shows the box unchecked.
    CheckBox1->setChecked(SymEditGridOverlay == 1);
    UpDown1->setValue(SymEditAirBrushSize);
    UpDown2->setValue(SymEditAirBrushFlow);
    Sym_PnWdUD->setValue(SymEditPenWidth);
    // Cleared before filling so repeated showings do not append duplicates; the combo index is
    // stored as the style number, so the order of the names must stay fixed.
    Sym_PnStyleCombo->clear();
    for (const char* s : {"Solid", "Dash", "Dot", "Dash Dot", "Clear"}) Sym_PnStyleCombo->addItem(QLatin1String(s));
    Sym_PnStyleCombo->setCurrentIndex(SymEditPenStyle);
    Sym_BrStyleCombo->clear();
    for (const char* s : {"Solid", "Clear", "Diagonal A", "Diagonal B", "Cross", "Diag Cross", "Horizontal", "Vertical"})
        Sym_BrStyleCombo->addItem(QLatin1String(s));
    Sym_BrStyleCombo->setCurrentIndex(SymEditBrushStyle);
    // The swatches are refilled on every showing from this fixed list, in swatch order.
    SwatchColours = {255, 32896, 0xFF0000, 0xC0C0C0, 128, 65280, 65535};
    for (std::size_t i = 0; i < imgXClr.size(); ++i) imgXClr[i]->Fill(SwatchColours[i]);
    // Layout 1 selects Vertical; any other value selects Horizontal.
    if (SymEditToolsLayout == 1) RadioButton1->setChecked(true);
    else RadioButton2->setChecked(true);
}

void TSymEditPrefs::imgXClrClick(int i)
{
    // Indexes outside the seven swatches are ignored.
    if (i < 0 || i >= static_cast<int>(imgXClr.size())) return;
    imgSetXClr->Fill(imgXClr[static_cast<std::size_t>(i)]->FirstPixel());
}

void TSymEditPrefs::btnDoneClick()
{
    SymTransparentColor = imgSetXClr->FirstPixel();
    SymEditGridOverlay = CheckBox1->isChecked() ? 1 : 0;
    // Vertical is stored as 1, anything else as 2, matching what FormActivate reads.
    SymEditToolsLayout = RadioButton1->isChecked() ? 1 : 2;
    SymEditPenWidth = Sym_PnWdUD->value();
    // currentIndex is -1 when nothing is selected; clamping stores style 0 instead.
    SymEditPenStyle = std::max(Sym_PnStyleCombo->currentIndex(), 0);
    SymEditBrushStyle = std::max(Sym_BrStyleCombo->currentIndex(), 0);
    SymEditAirBrushSize = UpDown1->value();
    SymEditAirBrushFlow = UpDown2->value();
    done(QDialog::Accepted);
}
