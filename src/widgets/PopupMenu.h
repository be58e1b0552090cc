#pragma once
// The small pop-up lists of the drawn controls: entries with a text, a tag and a check mark
// ("-" is a separator line), shown at a screen position; the answer is the chosen entry's tag.
// The runner is replaceable so tests (and scripted sessions) can choose an entry.
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

struct PopupEntry
{
    QString text;
    int tag = 0;
    bool checked = false;
};

namespace PopupMenu {

constexpr int NoChoice = -1;

using Runner = std::function<int(const QList<PopupEntry> &entries, const QPoint &globalPos)>;

// Shows the entries and waits for the choice: the chosen tag, or NoChoice when dismissed.
int show(const QList<PopupEntry> &entries, const QPoint &globalPos);
// Replaces the runner; an empty runner restores the QMenu one.
void setRunner(Runner runner);

} // namespace PopupMenu
