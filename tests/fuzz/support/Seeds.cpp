/*
 * Scans the arguments for the flag and writes each seed as a file in the folder it names; without
 * the flag it succeeds and never calls seeds.
 */
#include "fuzz/support/Seeds.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>

namespace Fuzz {

bool writeSeedsWhenAsked(int argc, char **argv, const std::function<QList<Seed>()> &seeds)
{
    static const char kSeedsFlag[] = "--seeds=";
    for (int i = 1; i < argc; ++i) {
        // sizeof counts the closing zero, so 9 - 1 compares just the 8 characters of the flag, and
        // the same offset below reaches the folder name.
        if (std::strncmp(argv[i], kSeedsFlag, sizeof kSeedsFlag - 1) != 0)
            continue;
        const QString folder = QFile::decodeName(argv[i] + sizeof kSeedsFlag - 1);
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "could not make the seeds folder %s\n", qPrintable(folder));
            return false;
        }
        for (const Seed &seed : seeds()) {
            QFile file(folder + QLatin1Char('/') + seed.name);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(seed.input) != seed.input.size()) {
                std::fprintf(stderr, "could not write the seed %s\n", qPrintable(file.fileName()));
                return false;
            }
        }
    }
    return true;
}

} // namespace Fuzz
