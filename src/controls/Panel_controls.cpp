/*
 * Builds the pieces the design panels share: a clickable colour swatch, the panel head, and the
 * four-way layer-kind radio group. It also shows a terrain symbol's picture cut from the set's
 * sheet and holds a text box to the map file's string limit. Each builder parents its widgets to
 * the widget it is given and hands them back through the return value or reference out-parameters,
 * giving them fixed object names.
 */
#include "controls/Panel_controls.h"

#include "symbols/Symbol_sets.h"
#include "core/File_stuff.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The size is fixed before Fill so that the first pixmap matches the label. The swatch then starts
// filled with colour 0.
TSwatch::TSwatch(QWidget* parent, const char* name, int width, int height) : QLabel(parent)
{
    setObjectName(QLatin1String(name));
    setFixedSize(width, height);
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
    Fill(0);
}

// Stores the colour for Colour(), then replaces the pixmap with one of the label's current size,
// converted through TColorToQRgb.
void TSwatch::Fill(TColor colour)
{
    colour_ = colour;
    QPixmap p(width(), height());
    p.fill(QColor::fromRgb(TColorToQRgb(colour)));
    setPixmap(p);
}

void TSwatch::mousePressEvent(QMouseEvent* event)
{
    // Only the left button emits Clicked; every press still goes on to QLabel.
    if (event->button() == Qt::LeftButton) emit Clicked();
    QLabel::mousePressEvent(event);
}

QLabel* MakePanelTitle(QWidget* body, const QString& title)
{
    auto* label = new QLabel(title, body);
    label->setObjectName(QStringLiteral("DsnLbl"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// DsnLbl is created and returned but is not put into the row, so the caller places the title
// itself.
QHBoxLayout* MakePanelHead(QWidget* body, const QString& title, QLabel*& DsnLbl, QLabel*& lblHotLayer,
                           QPushButton*& QLyrBtn)
{
    DsnLbl = MakePanelTitle(body, title);
    lblHotLayer = new QLabel(QStringLiteral("Layer: -"), body);
    lblHotLayer->setObjectName(QStringLiteral("lblHotLayer"));
    QLyrBtn = new QPushButton(QStringLiteral("0/1"), body);
    QLyrBtn->setObjectName(QStringLiteral("QLyrBtn"));
    QLyrBtn->setFixedWidth(36);
    auto* head = new QHBoxLayout;
    head->addWidget(lblHotLayer, 1);
    head->addWidget(QLyrBtn);
    return head;
}

QGroupBox* MakeLayerKindGroup(QWidget* owner, const QString& title, int width,
                              const std::array<QRadioButton**, 4>& buttons)
{
    auto* group = new QGroupBox(title, owner);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(8, 8, width, 48);
    const char* const captions[] = {"Symbols", "Lines", "Sides", "Text"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QLatin1String(captions[i]), group);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        // Buttons start at x = 10, 120, 230 and 340, each 100 wide, so the last one ends at 440
        // inside the group.
        b->setGeometry(10 + i * 110, 20, 100, 22);
        *buttons[std::size_t(i)] = b;
    }
    (*buttons[0])->setChecked(true);
    return group;
}

// Reads the cell from the last zoom slot (ZoomCount - 1). The rectangle edges are inclusive, so
// left 120 and right 179 give a width of 60. An out-of-range symbol, a missing sheet or a negative
// edge leaves cell null and takes the blank path.
void ShowTerrainSymbolImage(QLabel* image, int symbol)
{
    if (!image) return;
    QImage cell;
    if (symbol >= 0 && symbol < TerrainSymbolCount()) {
        const symbol_data& set = TerrainSymbolSets[0];
        const int zoom = set.ZoomCount - 1;
        int left = -1, right = -1, top = -1, bottom = -1;
        GetSymbolRect(TerrainSetKind, zoom, symbol, left, right, top, bottom);
        const TBitmap* sheet = zoom >= 0 && static_cast<std::size_t>(zoom) < set.Sheets.size()
                                   ? set.Sheets[static_cast<std::size_t>(zoom)].Sheet.get() : nullptr;
        if (sheet && left >= 0 && top >= 0) cell = sheet->Image().copy(left, top, right - left + 1, bottom - top + 1);
    }
    if (cell.isNull()) {
        QPixmap blank(image->width(), image->height());
        // The old picture is replaced, not left showing, when there is no cell to draw.
        blank.fill(image->palette().color(QPalette::Button));
        image->setPixmap(blank);
        return;
    }
    // Stretched without keeping the aspect ratio. FastTransformation samples nearest pixels, so
    // small cells stay sharp when enlarged.
    image->setPixmap(QPixmap::fromImage(cell.scaled(image->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

// setMaxLength caps the number of characters, and the handler also cuts the text with
// FitFileString. When the text is cut, it is set again with the box's signals blocked, so this
// handler is not re-entered. The cursor is clamped to the new length; a cursor at 30 in a text cut
// to 25 goes to 25.
void CapToFileString(QLineEdit* box)
{
    if (!box) return;
    box->setMaxLength(kFileStringLimit);
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        const QString kept = FitFileString(text);
        if (kept.size() == text.size()) return;
        const int at = std::min(box->cursorPosition(), static_cast<int>(kept.size()));
        const QSignalBlocker block(box);
        box->setText(kept);
        box->setCursorPosition(at);
    });
}
