/*
 * Routes each pop-up list through one replaceable runner, which by default builds a QMenu and
 * blocks until it closes.
 */
#include "widgets/PopupMenu.h"

#include <QAction>
#include <QMenu>

namespace PopupMenu {

namespace {

const QString SeparatorText = QStringLiteral("-");

int runQMenu(const QList<PopupEntry> &entries, const QPoint &globalPos)
{
    QMenu menu;
    for (const PopupEntry &e : entries) {
        if (e.text == SeparatorText) {
            menu.addSeparator();
            continue;
        }
        QAction *a = menu.addAction(e.text);
        a->setData(e.tag);
        if (e.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
    }
    QAction *chosen = menu.exec(globalPos);
    // The tag travels in the action's data, so separators and entry order do not affect it.
    return chosen ? chosen->data().toInt() : NoChoice;
}

Runner &runner()
{
    static Runner r = runQMenu;
    return r;
}

} // namespace

int show(const QList<PopupEntry> &entries, const QPoint &globalPos)
{
    return runner()(entries, globalPos);
}

void setRunner(Runner r)
{
    // Calling an empty std::function throws, so show() needs one always stored.
    runner() = r ? std::move(r) : Runner(runQMenu);
}

} // namespace PopupMenu
