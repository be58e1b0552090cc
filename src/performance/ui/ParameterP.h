#pragma once
// A vertical wheel of the virtual keyboard: the slot picture with a thumb that the user drags;
// the value runs from Min (thumb at the bottom) to Max (at the top). A drag that reaches a new
// value raises ValueChanged; the host sends the MIDI message. The pitch wheel (kind 31) rests at
// 64 and its host puts it back there on release (mouseReleased).
#include <QImage>
#include <QWidget>

class ParameterP : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 KindModulation = 30;
    static constexpr qint64 KindPitch = 31;
    static constexpr qint64 PitchCentre = 64;
    static constexpr int ThumbLeft = 4;
    static constexpr int PointerOffset = 10; // the pointer is read this far below the thumb's top

    ParameterP(qint64 kind, qint64 min, qint64 max, QWidget *parent = nullptr);

    qint64 Value = 0;
    qint64 Min = 0;
    qint64 Max = 0;
    qint64 mValue = -99; // the value last drawn
    float Range = 0;     // value units per pixel of thumb travel; 0 when the slot has no travel
    qint64 CntType = 0;

    void SetMinMax(qint64 min, qint64 max);
    void SetValue(qint64 v);
    // Top edge of the thumb for the current value.
    float thumbTop() const;

signals:
    void ValueChanged();
    void mouseReleased(int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void Event_MouseDrag(int y);

    QImage m_slot;
    QImage m_thumb;
};
