// The editor's entry point: one Qt application, one event loop, one main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RIR-5 Editor"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("RIR-5 Editor"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
