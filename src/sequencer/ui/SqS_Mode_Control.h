#pragma once
// The pen-mode selector in the corner above the note ruler: holds a pen mode and announces a
// new one; drawn as a plain panel. No menu of modes is offered yet, so a press changes nothing.
#include "widgets/DrawnControl.h"

class SqS_Mode_Control : public DrawnControl
{
    Q_OBJECT
public:
    explicit SqS_Mode_Control(QWidget *parent = nullptr);

    qint64 Draw_Mode = 1;

    void Seq_SelectPenMode(qint64 mode);
    void PopDrawMode() {}
    void DrawSelectMode(QPainter &g) const;
    void Action() { reDraw(false); }

signals:
    void Draw_Mode_Change(qint64 mode);

protected:
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void paintEvent(QPaintEvent *event) override;
};
