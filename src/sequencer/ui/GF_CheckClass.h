#pragma once
// The LED check box of the sequencer functions window: the LED with an optional caption to its
// right and no background of its own, so the window's painting shows around it. A press
// anywhere toggles it and raises Clicked with the new value already set.
#include "widgets/LedCheckBase.h"

#include <QColor>
#include <QString>

class GF_CheckClass : public LedCheckBase
{
    Q_OBJECT
public:
    static constexpr int DefaultTextSize = 11;

    explicit GF_CheckClass(QWidget *parent = nullptr);

    QString Caption;
    QColor fcolor{0, 0, 0};
    int tSize = DefaultTextSize;

    void SetCaption(const QString &caption);
    void PaintMe(QPainter &g) const;

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;
};
