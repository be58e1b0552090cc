#include "editor/Wood_Class.h"

#include "core/Resources.h"
#include "editor/P3_FunctionsModule.h"

#include <QLinearGradient>
#include <algorithm>
#include <QPainter>

namespace {

// The part of the picture drawn, whatever the panel's width.
constexpr int kSourceWidth = 22;
constexpr int kSourceHeight = 740;

QImage drawnWood(bool right)
{
    QImage img(kSourceWidth, kSourceHeight, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, kSourceWidth, 0);
    const QColor dark(0x4A, 0x2C, 0x17), light(0x8A, 0x5A, 0x32);
    g.setColorAt(0.0, right ? light : dark);
    g.setColorAt(1.0, right ? dark : light);
    p.fillRect(img.rect(), g);
    // A few darker grain lines running down the panel.
    p.setPen(QColor(0x3A, 0x22, 0x12, 120));
    for (int x = 3; x < kSourceWidth; x += 5)
        p.drawLine(x, 0, x + (x % 3) - 1, kSourceHeight - 1);
    return img;
}

} // namespace

Wood_Class::PictureFn &Wood_Class::picture()
{
    static PictureFn fn = [](bool right) {
        static QImage cache[2];
        QImage &img = cache[right ? 1 : 0];
        if (img.isNull()) {
            // Tried again on each call until the resource can be read.
            const QImage res = right ? Resources::m_wood_R() : Resources::m_wood_L();
            return res.isNull() ? drawnWood(right) : (img = res);
        }
        return img;
    };
    return fn;
}

Wood_Class::Wood_Class(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, kSourceWidth, kSourceHeight);
}

void Wood_Class::ScaleMe()
{
    const int width = P3_FunctionsModule::Wood_Width();
    const int left = woodType == 0 ? 0 : P3_FunctionsModule::windowWidth() - width;
    const int height = int(P3_FunctionsModule::Wood_Height());
    setGeometry(left, 0, width, height);
}

void Wood_Class::reDraw(bool)
{
    update();
}

void Wood_Class::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QImage img = picture()(woodType != 0);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A picture shorter than the drawn rectangle is stretched whole rather than left short.
    const int sourceHeight = std::min(kSourceHeight, img.height());
    p.drawImage(QRectF(0, 0, kSourceWidth, height()), img, QRectF(0, 0, kSourceWidth, sourceHeight));
}
