#pragma once
// Seeds a target writes for itself: run with `--seeds=<folder>` (libFuzzer ignores flags that
// start with two dashes), a target writes its seeds there before the corpus folders are read,
// so they are always made by this build's own code.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace Fuzz {

struct Seed
{
    QString name;
    QByteArray input; // as the target reads it (fold() it for a target that unfolds)
};

// When the arguments hold --seeds=<folder>: makes the folder and writes `seeds()` into it; false
// (after a message) when that failed.
bool writeSeedsWhenAsked(int argc, char **argv, const std::function<QList<Seed>()> &seeds);

} // namespace Fuzz
