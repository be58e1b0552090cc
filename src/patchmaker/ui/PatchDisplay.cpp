/*
 * Holds three texts and paints them as left-aligned rows: number, bold name, category. setLCD
 * stores and repaints; a direct write to the public fields shows only at the next repaint.
 */
#include "patchmaker/ui/PatchDisplay.h"

#include "core/Resources.h"
#include "core/Services.h"

#include <QPainter>

PatchDisplay::PatchDisplay(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PatchDisplay::setLCD(const QString &name, const QString &category, const QString &number)
{
    // The hook may be unset, so it is tested before it is called.
    if (Services::speechOn && Services::speechOn())
        return;
    CurSndT = name.trimmed();
    CurSndC = category;
    CurSndN = number;
    update();
}

void PatchDisplay::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(0x0E, 0x16, 0x22));
    QFont f = font();
    f.setPixelSize(12);
    g.setFont(f);
    g.setPen(QColor(0xC8, 0xC8, 0xC8));
    // Integer division: a height of 70 gives rows of 23 and leaves one pixel over.
    const int line = height() / 3;
    g.drawText(QRect(8, 0, width() - 16, line), Qt::AlignVCenter | Qt::AlignLeft, CurSndN);
    f.setPixelSize(16);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(8, line, width() - 16, line), Qt::AlignVCenter | Qt::AlignLeft, CurSndT);
    f.setPixelSize(12);
    f.setBold(false);
    g.setFont(f);
    g.drawText(QRect(8, 2 * line, width() - 16, line), Qt::AlignVCenter | Qt::AlignLeft, CurSndC);
}
