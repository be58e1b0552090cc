/*
 * Gives lists and buttons one shared style sheet and paints the panel behind them.
 */
#include "speech/ui/SpeechLook.h"

#include <QPainter>
#include <QWidget>

namespace SpeechLook {

namespace {

// Only the first literal goes through arg, vertical padding first: 1 and 0 give "padding: 1px
// 0px".
const QString kStyle =
    QStringLiteral("QListWidget { background: #1c1c1c; color: #e8e8e8; border: 1px solid #6a6a6a; }"
                   "QListWidget::item { border-bottom: 1px solid #303030; padding: %1px %2px; }")
        .arg(RowPaddingV)
        .arg(RowPadding)
    + QStringLiteral(
    "QListWidget::item:selected { background: #0080c0; color: #ffffff; }"
    "QListWidget:focus { border: 2px solid #d0a040; }"
    "QPushButton { background: #4a4a4a; color: #f0f0f0; border: 1px solid #808080; border-radius: 3px; }"
    "QPushButton:focus { border: 2px solid #d0a040; }"
    "QPushButton:pressed { background: #2e2e2e; }");

const QColor kBackground(36, 36, 36);
const QColor kFrame(70, 70, 70);

} // namespace

void apply(QWidget &control)
{
    control.setStyleSheet(kStyle);
}

void paintBackground(QPainter &p, const QRect &area)
{
    p.fillRect(area, kBackground);
    p.setPen(kFrame);
    // A one-pixel pen draws one pixel beyond the rectangle's size, so a 100 by 50 area is outlined
    // as 99 by 49.
    p.drawRect(area.adjusted(0, 0, -1, -1));
}

} // namespace SpeechLook
