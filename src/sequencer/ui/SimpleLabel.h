#pragma once
// A one-line drawn label. Opaque, it renders its text once into a cached picture (background
// colour, text centred) and paints that picture; transparent, it paints the text directly at
// the left over whatever lies behind it.
#include "widgets/DrawnControl.h"

#include <QColor>
#include <QImage>
#include <QString>

class SimpleLabel : public DrawnControl
{
    Q_OBJECT
public:
    explicit SimpleLabel(QWidget *parent = nullptr);

    QString TextFont;
    int FontSize = 0;   // text size in pixels; the baseline stands at FontSize + 1
    QColor ForeColor{0, 0, 0};
    bool Bold = false;
    QColor BackColor{0, 0, 0};
    QImage PPP;         // the cached rendering, the control's size
    QString xCaption;
    bool Transp = false;

    // Sets every field and renders the caption. The fifth argument is not used.
    void InitializeMe(const QString &caption, const QString &font, int size, bool bold, int unused,
                      const QColor &back, const QColor &fore, bool transparent);
    // Stores the text and renders the cached picture anew.
    void Caption(const QString &text);
    // Moves and sizes the label and gives it a blank picture of the new size (no text until the
    // next Caption).
    void setBounds(int left, int top, int width, int height);
    void PaintMe(QPainter &g) const;

signals:
    void Open();

protected:
    void openEvent() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    QImage blankPicture() const;
};
