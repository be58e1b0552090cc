#pragma once
// Small helpers of the drawn-control tests: a scripted pop-up list, a picture provider with
// missing items, wheel events, and pixel reads.
#include "StandInPictures.h"
#include "widgets/PopupMenu.h"
#include "widgets/WidgetPictures.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QWheelEvent>
#include <QWidget>

namespace WidgetTestKit {

// Replaces the pop-up runner for the life of the object: records every list shown and answers
// the entry at `chooseIndex` (or no choice when it is negative).
class ScriptedMenu
{
public:
    explicit ScriptedMenu(int chooseIndex = PopupMenu::NoChoice)
        : choose(chooseIndex)
    {
        PopupMenu::setRunner([this](const QList<PopupEntry> &entries, const QPoint &at) {
            shown.append(entries);
            positions.append(at);
            if (choose < 0 || choose >= entries.size())
                return PopupMenu::NoChoice;
            return entries.at(choose).tag;
        });
    }
    ~ScriptedMenu() { PopupMenu::setRunner({}); }

    int choose;
    QList<QList<PopupEntry>> shown;
    QList<QPoint> positions;
};

// The controls draw the stand-in pictures (call in initTestCase).
inline void useStandInPictures()
{
    WidgetPictures::setProvider(StandInPictures::picture);
}

// The stand-in pictures, except the named items, which are missing.
class MissingPictures
{
public:
    explicit MissingPictures(const QSet<QString> &items)
    {
        WidgetPictures::setProvider([items](const QString &item) {
            return items.contains(item) ? QImage() : StandInPictures::picture(item);
        });
    }
    ~MissingPictures() { useStandInPictures(); }
};

// Sends a wheel event with the given angle deltas; answers whether the widget accepted it.
inline bool wheel(QWidget *w, const QPoint &angleDelta, const QPoint &pos = QPoint(2, 2))
{
    QWheelEvent ev(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), angleDelta, Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
    return ev.isAccepted();
}

inline QRgb rgbAt(const QImage &img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFFu;
}

inline QImage grab(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace WidgetTestKit
