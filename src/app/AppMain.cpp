#include "AppMain.h"

#include "AppWiring.h"
#include "SignalQuit.h"

#include "core/App.h"
#include "mainwindow/EditX.h"
#include "widgets/DarkPanelStyle.h"

#include <QApplication>
#include <QSessionManager>

namespace AppMain {

int run(int &argc, char **argv, const std::function<void()> &started, const std::function<void()> &wired)
{
    SignalQuit::ignoreBrokenPipes();
    // A kill, Ctrl+C, a closed terminal: taken from here on, before anything is read; the stores
    // are written without a question (once the start is over, when it comes during the start).
    SignalQuit::install();
    AppWiring::prepareHeap();
    AppWiring::startMidiClients();
    QApplication app(argc, argv);
    SignalQuit::listen();
    AppWiring::prepareInBackground();
    QApplication::setApplicationName(QStringLiteral("RIR-5 Editor"));
    QApplication::setApplicationVersion(App::shortVersion());
    // The program ends through the main window's close, after its question and its stores.
    QApplication::setQuitOnLastWindowClosed(false);
    // One dark look for every window, menu and dialog, set before the first widget is made.
    DarkPanelStyle::applyToApplication();

    AppWiring::connectAll();
    if (wired)
        wired();
    App::Event_Open();
    // The main window's bank list panel loads the bank memory while it is built.

    EditX::Window &window = EditX::EditX();
    window.show();

    // Session end goes through the same close (and its question).
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager &manager) {
        // The question is a dialog: ask the session manager's leave to show it first.
        manager.allowsInteraction();
        if (!window.close())
            manager.cancel();
    });
    SignalQuit::started();
    if (started)
        started();
    return app.exec();
}

} // namespace AppMain
