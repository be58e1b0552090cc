#pragma once
// The thin base of every drawn control: what the controls expect of a canvas and Qt lacks.
// - An Open step, run once (explicitly by the host through open(), else on the first show),
//   where a control raises its OpenMe event so the host can finish its set-up.
// - A press that answers whether it takes the mouse: only a press for which mouseDownEvent
//   returns true gets the drags and the release that follow it.
// - The wheel in whole steps with the project's sign (WheelAccumulator); a step handler that
//   answers false leaves the wheel event to the parent.
// - The index of the control in its host's control array.
// Every event a control raises is a direct (synchronous) signal, raised in the order its
// handling gives.
#include "widgets/WheelAccumulator.h"

#include <QFont>
#include <QWidget>

class DrawnControl : public QWidget
{
    Q_OBJECT
public:
    explicit DrawnControl(QWidget *parent = nullptr);

    // Runs the control's Open handling once; later calls do nothing.
    void open();
    bool isOpened() const { return m_opened; }

    // The member number in the host's control array (-1 for a lone control).
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

    // Asks for a later repaint of the whole control. Qt always paints the whole widget region,
    // so the erase flag only matters for controls that are not opaque; it is accepted for the
    // callers' sake.
    void reDraw(bool eraseBackground = false);

    // The platform's interface font ("System") at a size in pixels (0 keeps the default size).
    QFont systemFont(int pixelSize, bool bold = false) const;

protected:
    virtual void openEvent() {}
    // x, y relative to the control; contextual is true for the secondary (right) button.
    virtual bool mouseDownEvent(const QPoint &pos, bool contextual);
    virtual void mouseDragEvent(const QPoint &pos);
    virtual void mouseUpEvent(const QPoint &pos);
    // One call per whole wheel step; deltaY > 0 is a turn toward the user.
    virtual bool mouseWheelEvent(const QPoint &pos, int deltaX, int deltaY);

    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool m_opened = false;
    bool m_captured = false;
    Qt::MouseButton m_captureButton = Qt::NoButton;
    int m_index = -1;
    WheelAccumulator m_wheel;
};
