#include "widgets/DarkPanelStyle.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPolygonF>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>
#include <QWidget>

#include <functional>
#include <initializer_list>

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

// Fusion with pictures of our own. The double arrow of a menu bar or tool bar too narrow for
// its entries: Fusion reads that one from image files, which wakes every image format plugin
// while the main window's menu bar is made. A message box's sign: Fusion looks it up in the
// desktop's icon theme, whose files are read from disk as the first notice of a session opens
// (the window waiting on them, a notice of a loss among the musician's keys). And a check box's
// square: Fusion frames it in a shade darker than the window, which on a dark face leaves a
// black square without an edge; here it is the field's dark with a light frame and a light tick.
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
        if (which >= SP_MessageBoxInformation && which <= SP_MessageBoxQuestion)
            return messageSign(which);
        return QProxyStyle::standardIcon(which, option, widget);
    }

    // The buttons of a dialog's button row carry their words alone. Fusion asks the desktop's
    // icon theme for a picture of each (reading the theme's files from disk the first time a
    // notice opens, while the window waits), and most themes here have none.
    int styleHint(StyleHint which, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (which == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(which, option, widget, returned);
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
        return drawnIcon(kSide, {kSide}, [down](QPainter &g) {
            g.setPen(QPen(kText, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            if (down) {
                g.translate(kSide, 0);
                g.rotate(90);
            }
            for (const qreal x : {4.0, 9.0})
                g.drawPolyline(QPolygonF({QPointF(x, 4.5), QPointF(x + 3.5, 8.0), QPointF(x, 11.5)}));
        });
    }

    // A message box's sign, drawn here rather than looked up in the icon theme: information (an
    // i in a blue disc), warning (an ! in an amber triangle), critical (an x in a red disc) and
    // question (a ? in a blue disc). Each is drawn once, at the first box that shows it.
    static QIcon messageSign(StandardPixmap which)
    {
        static QIcon signs[SP_MessageBoxQuestion - SP_MessageBoxInformation + 1];
        QIcon &icon = signs[which - SP_MessageBoxInformation];
        if (icon.isNull())
            icon = drawnIcon(32, {16, 32}, [which](QPainter &g) { drawSign(g, which); }); // 32: QMessageBox's size
        return icon;
    }

    // An icon of pictures `sides` wide (at scales 1 and 2), each drawn by `draw` on a square
    // `design` wide, antialiased on a transparent ground.
    static QIcon drawnIcon(int design, std::initializer_list<int> sides, const std::function<void(QPainter &)> &draw)
    {
        QIcon icon;
        for (const int side : sides) {
            for (const qreal scale : {1.0, 2.0}) {
                QPixmap pixmap(int(side * scale), int(side * scale));
                pixmap.setDevicePixelRatio(scale);
                pixmap.fill(Qt::transparent);
                QPainter g(&pixmap);
                g.setRenderHint(QPainter::Antialiasing);
                g.scale(qreal(side) / design, qreal(side) / design);
                draw(g);
                g.end();
                icon.addPixmap(pixmap);
            }
        }
        return icon;
    }

    // One sign on a 32 × 32 square.
    static void drawSign(QPainter &g, StandardPixmap which)
    {
        const QColor kInformationFace(70, 130, 200);
        const QColor kWarningFace(kHighlight);
        const QColor kCriticalFace(190, 55, 45);
        const QColor mark = which == SP_MessageBoxWarning ? kHighlightedText : kBrightText;
        g.setPen(Qt::NoPen);
        if (which == SP_MessageBoxWarning) {
            QPainterPath triangle;
            triangle.moveTo(16, 2.5);
            triangle.lineTo(30.5, 28.5);
            triangle.lineTo(1.5, 28.5);
            triangle.closeSubpath();
            g.setBrush(kWarningFace);
            g.setPen(QPen(kWarningFace, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            g.drawPath(triangle);
            g.setPen(QPen(mark, 3.4, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(16, 11), QPointF(16, 19.5));
            g.setPen(Qt::NoPen);
            g.setBrush(mark);
            g.drawEllipse(QPointF(16, 24.5), 2.0, 2.0);
            return;
        }
        g.setBrush(which == SP_MessageBoxCritical ? kCriticalFace : kInformationFace);
        g.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        switch (which) {
        case SP_MessageBoxInformation:
            g.setBrush(mark);
            g.drawEllipse(QPointF(16, 9), 2.2, 2.2);
            g.setPen(QPen(mark, 3.6, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(16, 14.5), QPointF(16, 24));
            break;
        case SP_MessageBoxCritical:
            g.setPen(QPen(mark, 3.4, Qt::SolidLine, Qt::RoundCap));
            g.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
            g.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
            break;
        default: { // the question
            QPainterPath hook;
            hook.moveTo(11, 12.5);
            hook.cubicTo(11, 6.5, 21, 6.0, 21, 11.5);
            hook.cubicTo(21, 15.5, 16, 15.5, 16, 19.5);
            g.setBrush(Qt::NoBrush);
            g.setPen(QPen(mark, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            g.drawPath(hook);
            g.setPen(Qt::NoPen);
            g.setBrush(mark);
            g.drawEllipse(QPointF(16, 24.5), 2.0, 2.0);
            break;
        }
        }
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
