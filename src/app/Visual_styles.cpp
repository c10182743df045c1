#include "app/Visual_styles.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

QString g_current;

QPalette MakePalette(QColor window, QColor base, QColor alternate, QColor text, QColor button,
                     QColor highlight, QColor highlightedText, QColor disabledText)
{
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternate);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::Link, highlight);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    // The bevel roles follow the button colour; left to Qt's defaults they are a light grey's,
    // and disabled texts get a white etched copy that looks doubled on a dark window.
    p.setColor(QPalette::Light, button.lighter(135));
    p.setColor(QPalette::Midlight, button.lighter(115));
    p.setColor(QPalette::Mid, button.darker(130));
    p.setColor(QPalette::Dark, button.darker(160));
    p.setColor(QPalette::Shadow, button.darker(250));
    p.setColor(QPalette::Disabled, QPalette::Light, window);
    return p;
}

// Fusion over the scheme's palette, with the check box and radio button indicators (those of the
// item views too) ringed in the colour between text and base: Fusion's own ring is the window
// colour darkened, which on the dark scheme hardly differs from the window around it.
class SchemeStyle : public QProxyStyle {
public:
    explicit SchemeStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if ((element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) || !option || !painter) return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(IndicatorRingColour(option->palette), 1.0));
        const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorCheckBox) painter->drawRect(r);
        else painter->drawEllipse(r);
        painter->restore();
    }
};

}  // namespace

QColor IndicatorRingColour(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor base = palette.color(QPalette::Base);
    auto mix = [](int a, int b) { return (a * 3 + b * 2) / 5; };
    return QColor(mix(text.red(), base.red()), mix(text.green(), base.green()), mix(text.blue(), base.blue()));
}

QString VisualStyleForScheme(int scheme)
{
    return scheme == 1 ? QStringLiteral("Aqua Light Slate") : QStringLiteral("Charcoal Dark Slate");
}

QPalette VisualStylePalette(const QString& style)
{
    if (style == QLatin1String("Charcoal Dark Slate"))
        return MakePalette(QColor(0x33, 0x38, 0x3d), QColor(0x25, 0x29, 0x2d), QColor(0x2c, 0x31, 0x36),
                           QColor(0xe4, 0xe8, 0xec), QColor(0x3d, 0x44, 0x4b), QColor(0x4f, 0x8f, 0xa8),
                           QColor(0xff, 0xff, 0xff), QColor(0x80, 0x87, 0x8e));
    return MakePalette(QColor(0xdf, 0xe6, 0xec), QColor(0xff, 0xff, 0xff), QColor(0xee, 0xf3, 0xf6),
                       QColor(0x1f, 0x2a, 0x33), QColor(0xd2, 0xdd, 0xe5), QColor(0x3a, 0x9b, 0xc4),
                       QColor(0xff, 0xff, 0xff), QColor(0x8a, 0x96, 0xa0));
}

void ApplyVisualStyle(const QString& style)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(new SchemeStyle(fusion));
    QApplication::setPalette(VisualStylePalette(style));
    g_current = style;
}

QString CurrentVisualStyle() { return g_current; }
