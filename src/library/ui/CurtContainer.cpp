/*
 * Paints a half-transparent black picture over its area, keeps mouse clicks from the widgets
 * beneath and asks set_PRX_DIMMER to undim on release. The picture is one shared global that
 * paintEvent renews on demand, so no call to make_COURTAIN is needed first.
 */
#include "library/ui/CurtContainer.h"

#include <QMouseEvent>
#include <QPainter>

namespace Bank_Module {

QImage COURTBCK;
std::function<void(bool)> set_PRX_DIMMER;
bool DIMMER_PRX = false;

// At least 1 by 1, because a QImage without width or height is null and cannot be filled.
void make_COURTAIN(int width, int height)
{
    // Black at half strength: the mask's grey 0x808080 becomes the alpha of every pixel.
    COURTBCK = QImage(qMax(width, 1), qMax(height, 1), QImage::Format_ARGB32_Premultiplied);
    COURTBCK.fill(QColor(0, 0, 0, 0x80));
}

} // namespace Bank_Module

CurtContainer::CurtContainer(QWidget *parent) : QWidget(parent)
{
    setGeometry(0, 0, 300, 300);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setFocusPolicy(Qt::StrongFocus);
}

void CurtContainer::paintEvent(QPaintEvent *)
{
    // One dimension being too small is enough to rebuild. A larger picture is scaled down into
    // rect(), which does not show, since its pixels are all alike.
    if (Bank_Module::COURTBCK.height() < height() || Bank_Module::COURTBCK.width() < width())
        Bank_Module::make_COURTAIN(width(), height());
    QPainter g(this);
    g.drawImage(rect(), Bank_Module::COURTBCK);
}

void CurtContainer::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the release comes here, wherever it happens
}

void CurtContainer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (Bank_Module::set_PRX_DIMMER)
        Bank_Module::set_PRX_DIMMER(false);
    else
        hide();
}

void CurtContainer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus();
}
