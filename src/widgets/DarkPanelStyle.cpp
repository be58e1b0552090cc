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

// Fusion with one picture of our own: the double arrow of a menu bar or tool bar too narrow
// for its entries. Fusion reads that one from image files, which wakes every image format
// plugin while the main window's menu bar is made; it is drawn here instead.
class PanelStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return extensionArrows(which == SP_ToolBarVerticalExtensionButton);
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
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
