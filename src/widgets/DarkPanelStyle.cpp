#include "widgets/DarkPanelStyle.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>
#include <QWidget>

namespace DarkPanelStyle {

namespace {
const QColor kBackground(36, 36, 36); // the bank views' background
const QColor kText(220, 220, 220);
const QColor kBrightText(255, 255, 255);
const QColor kButton(62, 62, 62);
const QColor kBase(24, 24, 24);
const QColor kAlternateBase(40, 40, 40);
const QColor kHighlight(190, 120, 40);
const QColor kHighlightedText(0, 0, 0);
const QColor kDisabledText(kText.darker(180));
const QColor kToolTipBase(52, 52, 52);
const QColor kLink(140, 198, 255); // the about panel's link
// The bevels of buttons, frames and separators, around the button grey.
const QColor kLight(96, 96, 96);
const QColor kMidlight(78, 78, 78);
const QColor kMid(46, 46, 46);
const QColor kDark(20, 20, 20);
// A check box's frame: light enough to stand out on every dark face.
const QColor kIndicatorFrame(150, 150, 150);
} // namespace

QPalette palette()
{
    QPalette pal;
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::WindowText, kText);
    pal.setColor(QPalette::Base, kBase);
    pal.setColor(QPalette::AlternateBase, kAlternateBase);
    pal.setColor(QPalette::Text, kText);
    pal.setColor(QPalette::PlaceholderText, kDisabledText);
    pal.setColor(QPalette::Button, kButton);
    pal.setColor(QPalette::ButtonText, kText);
    pal.setColor(QPalette::BrightText, kBrightText);
    pal.setColor(QPalette::Light, kLight);
    pal.setColor(QPalette::Midlight, kMidlight);
    pal.setColor(QPalette::Mid, kMid);
    pal.setColor(QPalette::Dark, kDark);
    pal.setColor(QPalette::Shadow, Qt::black);
    pal.setColor(QPalette::Highlight, kHighlight);
    pal.setColor(QPalette::HighlightedText, kHighlightedText);
    pal.setColor(QPalette::Link, kLink);
    pal.setColor(QPalette::LinkVisited, kLink.darker(130));
    pal.setColor(QPalette::ToolTipBase, kToolTipBase);
    pal.setColor(QPalette::ToolTipText, kText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, kDisabledText);
    pal.setColor(QPalette::Disabled, QPalette::Highlight, kMidlight);
    pal.setColor(QPalette::Disabled, QPalette::HighlightedText, kDisabledText);
    return pal;
}

namespace {

// Fusion with two pictures of our own. The double arrow of a menu bar or tool bar too narrow
// for its entries: Fusion reads that one from image files, which wakes every image format
// plugin while the main window's menu bar is made. And a check box's square: Fusion frames it
// in a shade darker than the window, which on a dark face leaves a black square without an
// edge; here it is the field's dark with a light frame and a light tick.
class PanelStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement which, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (which == PE_IndicatorCheckBox) {
            drawCheckSquare(*option, *painter);
            return;
        }
        QProxyStyle::drawPrimitive(which, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return extensionArrows(which == SP_ToolBarVerticalExtensionButton);
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    static void drawCheckSquare(const QStyleOption &option, QPainter &g)
    {
        const bool enabled = option.state & State_Enabled;
        const QRectF r = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        g.save();
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(enabled ? kIndicatorFrame : kMidlight, 1.0));
        g.setBrush(option.state & State_Sunken ? kButton : kBase);
        g.drawRoundedRect(r, 2.0, 2.0);
        const QColor mark = enabled ? kText : kDisabledText;
        if (option.state & State_NoChange) {
            g.fillRect(r.adjusted(3, r.height() / 2 - 1, -3, -(r.height() / 2 - 1)), mark);
        } else if (option.state & State_On) {
            g.setPen(QPen(mark, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
            g.drawPolyline(QPolygonF({QPointF(x + w * 0.22, y + h * 0.52), QPointF(x + w * 0.42, y + h * 0.72),
                                      QPointF(x + w * 0.78, y + h * 0.28)}));
        }
        g.restore();
    }

    // Two chevrons pointing right (down for a vertical bar), in the palette's text colour.
    static QIcon extensionArrows(bool down)
    {
        constexpr int kSide = 16;
        QIcon icon;
        for (const qreal scale : {1.0, 2.0}) {
            QPixmap pixmap(int(kSide * scale), int(kSide * scale));
            pixmap.setDevicePixelRatio(scale);
            pixmap.fill(Qt::transparent);
            QPainter g(&pixmap);
            g.setRenderHint(QPainter::Antialiasing);
            g.setPen(QPen(kText, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (down) {
                g.translate(kSide, 0);
                g.rotate(90);
            }
            for (const qreal x : {4.0, 9.0})
                g.drawPolyline(QPolygonF({QPointF(x, 4.5), QPointF(x + 3.5, 8.0), QPointF(x, 11.5)}));
            g.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }
};

} // namespace

void applyToApplication()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The style first: setting a style puts its own palette on the application.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(new PanelStyle(fusion));
    const QPalette pal = palette();
    QApplication::setPalette(pal);
    QToolTip::setPalette(pal);
}

void apply(QWidget &window)
{
    window.setPalette(palette());
    window.setAutoFillBackground(true);
}

bool isDark(const QWidget &window)
{
    constexpr int kHalfLightness = 128;
    return window.palette().color(QPalette::Window).lightness() < kHalfLightness;
}

} // namespace DarkPanelStyle
