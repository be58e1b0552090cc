#pragma once
// What the three LED check boxes share: the state, SetValue, and the press that flips the
// state and raises Clicked (on the press, not the release; the press is not captured).
#include "widgets/DrawnControl.h"

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

class LedCheckBase : public DrawnControl
{
    Q_OBJECT
public:
    explicit LedCheckBase(QWidget *parent = nullptr);

    bool Value = false;
    qint64 GroupType = 0;

    // Stores the state and repaints; raises nothing.
    void SetValue(bool value);
    // LED_Ch1 for the on state, LED_Ch0 for off.
    QImage ledPicture() const;
    // Top edge of the LED beside a caption: (height - 12) / 2 truncated toward zero.
    int ledTop() const;
    // The LED at (0, 0) when the caption is empty; else the LED at ledTop() and the caption at
    // x 24 on the baseline ledTop() + size, in the interface font. Paints no background.
    void paintLedAndCaption(QPainter &g, const QString &caption, const QColor &colour, int size) const;

signals:
    void Clicked();
    void OpenMe();

protected:
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
};
