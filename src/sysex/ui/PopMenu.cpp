/*
 * Turns a list of texts into a QMenu, runs it modally and reads the answer back from the data of
 * the chosen action.
 */
#include "sysex/ui/PopMenu.h"

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <memory>

namespace Program_Module {

QMenu *buildPopMenu(const QStringList &items)
{
    auto *menu = new QMenu();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &text = items.at(i);
        if (text == QLatin1String("-")) {
            menu->addSeparator();
        } else if (!text.isEmpty()) {
            QAction *a = menu->addAction(text);
            // Separators and skipped texts use up indexes too: in {"A", "-", "", "B"} the entry A
            // answers 0 and B answers 3.
            a->setData(qint64(i));
        }
    }
    return menu;
}

qint64 PopMenu(const QStringList &items, qint64 x, qint64 y)
{
    std::unique_ptr<QMenu> menu(buildPopMenu(items));
    QAction *chosen = menu->exec(QPoint(int(x), int(y)));
    if (!chosen || !chosen->data().isValid())
        return -1;
    return chosen->data().toLongLong();
}

} // namespace Program_Module
