#pragma once
// Records the paint events the widgets it watches receive: how many, and the region they asked
// for (in the watched widget's own coordinates, so a region means something for one widget).
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace TestSupport {

class PaintSpy : public QObject
{
public:
    PaintSpy() = default;
    explicit PaintSpy(QWidget *widget) { watch(widget); }
    void watch(QWidget *widget) { widget->installEventFilter(this); }

    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

} // namespace TestSupport
