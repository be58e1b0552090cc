#pragma once
// An LED with a caption to its right, on a background the control fills itself.
#include "widgets/LedCheckBase.h"

#include <QColor>
#include <QString>

class LedCheckClassLb : public LedCheckBase
{
    Q_OBJECT
public:
    static constexpr int DefaultTextSize = 11;

    explicit LedCheckClassLb(QWidget *parent = nullptr);

    QString Caption;
    QColor fcolor{0xFF, 0xFF, 0xFF};
    int tSize = DefaultTextSize;
    QColor meColor{0, 0, 0};
    bool hasOwnColor = false;

    void PaintMe(QPainter &g);

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;
};
