// The editor as main() runs it (AppMain::run), for the end-signal test (SignalQuit_test.cpp):
// once its window is shown it adds a program named by its first argument to the library, as a
// musician's session would, and says "ready" on stdout; the test then sends it a signal.
#include "AppMain.h"

#include "core/QVL_PROGRAM.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    const QByteArray name = argc > 1 ? QByteArray(argv[1]) : QByteArray("Session");
    return AppMain::run(argc, argv, [name] {
        QVL_PROGRAM p;
        p.INITIALIZE();
        p.SetNameA(name);
        p.SetCat(3);
        QByteArray item = p.GetData();
        NewLibrary_Module::PLIB().AddItem(item, 3);
        static const char Ready[] = "ready\n";
        [[maybe_unused]] const ssize_t n = ::write(STDOUT_FILENO, Ready, sizeof Ready - 1);
    });
}
