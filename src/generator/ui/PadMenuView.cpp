/*
 * Turns the engine's menu description into a QMenu, runs it at the mouse pointer and hands back
 * the chosen tag; install plugs run in as the engine's menu runner.
 */
#include "generator/ui/PadMenuView.h"

#include <QCursor>

namespace PadMenuView {

std::unique_ptr<QMenu> build(const GeneratParClass::PadMenu &menu)
{
    auto root = std::make_unique<QMenu>();
    root->addAction(menu.none.caption)->setData(menu.none.tag);
    for (const GeneratParClass::PadMenuGroup &group : menu.groups) {
        QMenu *sub = root->addMenu(group.caption);
        for (const GeneratParClass::PadMenuItem &item : group.items)
            sub->addAction(item.caption)->setData(item.tag);
    }
    return root;
}

int run(const GeneratParClass::PadMenu &menu)
{
    const std::unique_ptr<QMenu> root = build(menu);
    const QAction *chosen = root->exec(QCursor::pos());
    // exec returns null when the menu closes without a choice, so toInt is reached only with a tag
    // set in build.
    if (!chosen || !chosen->data().isValid())
        return GeneratParClass::PadDismissed;
    return chosen->data().toInt();
}

void install()
{
    GeneratParClass::setPadMenuRunner(run);
}

} // namespace PadMenuView
