// The process the store kill test kills (StoreKill_test.cpp):
//
//   store_writer run <first> <resave home>
//       the next start: reads every store, prints what it told ("notice: …") and the data
//       folder's entries ("entry: …"), writes what it loaded into <resave home>, prints
//       "started"; then writes generation first, first + 1, … for ever, announcing each
//       ("<g>") before its first write.
//   store_writer start <resave home>
//       the same start, then ends.
#include "StoreWriter.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// Straight to the pipe: nothing buffered may be lost with the process.
void say(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    if (::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::_Exit(3);
}

int usage()
{
    std::fprintf(stderr, "usage: store_writer run <first> <resave home> | start <resave home>\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const bool run = args.size() == 3 && args[0] == u"run";
    if (!run && !(args.size() == 2 && args[0] == u"start"))
        return usage();
    StoreWriter::setUp();
    const StoreWriter::StartReport report = StoreWriter::start(args.last());
    for (const QString &notice : report.notices)
        say(QStringLiteral("notice: ") + QString(notice).replace(u'\n', u' '));
    for (const QString &entry : report.entries)
        say(QStringLiteral("entry: ") + entry);
    say(QStringLiteral("started"));
    if (!run)
        return 0;
    bool ok = false;
    const int first = args[1].toInt(&ok);
    if (!ok || first < 0)
        return usage();
    for (int g = first;; ++g) {
        say(QString::number(g));
        StoreWriter::writeGeneration(g);
    }
}
