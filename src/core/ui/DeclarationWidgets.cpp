/*
 * Offers the category menu, handing a choice on to ApplyCategoryChoice, and shows a window in the
 * middle of the primary screen.
 */
#include "core/ui/DeclarationWidgets.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"
#include "widgets/PopupMenu.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Declaration_Module {

namespace {
constexpr int CategoryCount = 16;
}

void PopCatMenu(const QString &mode, int bank, int program)
{
    QList<PopupEntry> entries;
    // The loop index goes into the entry beside its name, so the value the menu returns is passed
    // on as the category number.
    for (int i = 0; i < CategoryCount; ++i)
        entries.append(PopupEntry{Services::categoryName(i), i, false});
    const int chosen = PopupMenu::show(entries, QCursor::pos());
    if (chosen != PopupMenu::NoChoice)
        ApplyCategoryChoice(mode, chosen, bank, program);
}

void CenterWithSize(QWidget *window)
{
    if (!window)
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int w = available.width();
    const int h = available.height();
    // Negative for a window wider than the area: 1200 on the 1024 fallback gives -88, hence the
    // lower bound of 0 below.
    const int left = (w - window->width()) / 2;
    const int top = (h - window->height()) / 2;
    window->show();
    window->move(int(AssertSize(left, 0, w)), int(AssertSize(top, 0, h)));
}

} // namespace Declaration_Module
