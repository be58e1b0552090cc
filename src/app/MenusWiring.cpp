// The menu bars' quit item reaches the application's quit path: the main window's close, which
// asks its one question and ends the program only on Yes.
#include "MenusWiring.h"

#include "mainwindow/EditX.h"
#include "menus/ui/Menus.h"

#include <QCoreApplication>

namespace MenusWiring {

void connect()
{
    Menus::quitApplication() = [] {
        if (EditX::Window *main = EditX::instance())
            main->close();
        else
            QCoreApplication::quit();
    };
}

} // namespace MenusWiring
