/*
 * Shows whether the instrument is on line, reading N_o_t_e_s::ON_LINE afresh at each paint, so a
 * changed flag becomes visible only once Status() or something else repaints the widget.
 */
#include "midi/ui/OnLineClass.h"

#include "midi/MidiHooks.h"
#include "midi/N_o_t_e_s.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPointer>

namespace {
// A QPointer turns null when its widget is destroyed, so the hook can still be called after the
// indicator has gone.
QPointer<OnLineClass> g_shown;
} // namespace

OnLineClass::OnLineClass(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    g_shown = this;
    MidiHooks::showOnline = [] {
        if (g_shown)
            g_shown->Status();
    };
}

void OnLineClass::Status()
{
    update();
}

QString OnLineClass::text() const
{
    return N_o_t_e_s::ON_LINE ? QStringLiteral("ON-LINE") : QStringLiteral("OFF-LINE");
}

void OnLineClass::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    QFont f = font();
    f.setPixelSize(TextPixels);
    f.setBold(true);
    g.setFont(f);
    g.setPen(QColor(0xF0, 0xF0, 0xF0));
    const QString t = text();
    const int left = (width() - QFontMetrics(f).horizontalAdvance(t)) / 2;
    g.drawText(left, height() - 2, t);
}
