#pragma once
// The push button of the MIDI setup window: two pictures (left part, right end), a centred
// caption always 11 pixels high, a darker look while pressed, and Changed on a click.
#include "widgets/DrawnControl.h"

#include <QColor>
#include <QString>

class MSButton : public DrawnControl
{
    Q_OBJECT
public:
    static constexpr int StylePictures = 16;
    static constexpr int DefaultBaseline = 12;
    static constexpr int FormTopOffset = 2;

    explicit MSButton(QWidget *parent = nullptr);

    int Style = 0;
    int FontSize = DefaultBaseline;  // the caption's baseline below the top, not a text size
    QString Caption;
    bool Down = false;
    QColor ForeColor{0, 0, 0};
    int topOffset = FormTopOffset;

    void SetCaption(const QString &caption);
    void PaintMe(QPainter &g);
    void Clicked();
    int captionX() const;

signals:
    void OpenMe();
    void Changed();

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;
    bool mouseDownEvent(const QPoint &pos, bool contextual) override;
    void mouseUpEvent(const QPoint &pos) override;
};
