// The menu bars' quit item reaches the application's quit path: the main window's close, which
// asks its one question and ends the program only on Yes. The application's own bar and its one
// handler.
#include "MenusWiring.h"

#include "core/App.h"
#include "mainwindow/EditX.h"
#include "menus/MenuBarApp.h"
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
    // The application's bar (shown only where a desktop has a window-less bar) and its handler,
    // the last one a choice reaches: Edit › Voice brings the main window forward.
    MenuBarApp::MenuBarApp();
    Menus::addHandler(nullptr, QStringLiteral("VoiceMenu"), [] { return App::_VoiceMenu_Action(); });
}

} // namespace MenusWiring
