// Main of the QtTest programs (see QtTestMain.h): picks the test class named by the first
// argument, then sets up the application as QTEST_MAIN does (QApplication, 96 dpi, the test
// file as the main source path) and runs that class alone with the remaining arguments.
#include "support/QtTestMain.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Entry
{
    const char *file;
    const char *className;
    QtTestMain::InitMain initMain;
    QtTestMain::Exec exec;
};

// Filled at static initialisation, before main: a function-local vector has no order problem.
std::vector<Entry> &entries()
{
    static std::vector<Entry> all;
    return all;
}

bool names(const Entry &e, const char *name)
{
    return std::strcmp(e.className, name) == 0
        || QFileInfo(QString::fromLocal8Bit(e.file)).completeBaseName() == QString::fromLocal8Bit(name);
}

} // namespace

bool QtTestMain::add(const char *file, const char *className, InitMain initMain, Exec exec)
{
    entries().push_back({file, className, initMain, exec});
    return true;
}

int main(int argc, char **argv)
{
    const Entry *chosen = nullptr;
    if (argc >= 2) {
        for (const Entry &e : entries()) {
            if (names(e, argv[1]))
                chosen = &e;
        }
    }
    if (!chosen) {
        if (argc >= 2)
            std::fprintf(stderr, "No test class or file \"%s\" in this program.\n", argv[1]);
        std::fprintf(stderr, "Usage: %s <test file or class> [QtTest options]; its tests:\n", argc ? argv[0] : "qtests");
        for (const Entry &e : entries())
            std::fprintf(stderr, "  %s (%s)\n", qPrintable(QFileInfo(QString::fromLocal8Bit(e.file)).completeBaseName()),
                         e.className);
        return 2;
    }
    // QtTest sees the program and the options only, as in a program of one test class.
    std::vector<char *> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;

    chosen->initMain();
    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTest::setMainSourcePath(chosen->file);
    return chosen->exec(count, args.data());
}
