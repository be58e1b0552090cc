// A test process that holds a JACK server of its own (OwnJackServer) until it is killed: starts
// the server, writes "<server's process id> <server's name>" on a line, then waits (a minute at
// most). The test of OwnJackServer kills it while the server runs.
#include "support/JackServer.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    OwnJackServer server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.failure()));
        return 1;
    }
    std::printf("%lld %s\n", server.processId(), qPrintable(server.name()));
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}
