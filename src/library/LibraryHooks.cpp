/*
 * Holds the library's outgoing calls as function variables that start with do-nothing defaults and
 * can be reassigned. Callers such as LibraryImport invoke them without a test, so each has to stay
 * callable: an empty std::function throws when called. A new hook therefore needs a default in
 * resetAll() too.
 */
#include "library/LibraryHooks.h"

#include "core/ZZZZZ.h"

namespace LibraryHooks {

std::function<QList<QVL_PROGRAM>(qint64)> pstLoaderSelection;
std::function<QList<QVL_PROGRAM>(qint64)> pstSaverSelection;
std::function<QList<QVL_PROGRAM>()> snapSelection;
std::function<void(qint64, qint64, qint64, const QString &, const QString &)> pasteToProgramBank;
std::function<void(qint64, qint64, qint64, const QString &, const QString &, const QList<qint64> &)>
    writeProgramsFromLib;
std::function<void(qint64, const QString &, const QString &, const QList<qint64> &)> initializeProgramsInBank;
std::function<void(int)> transmitBank;
std::function<void(const QVL_PROGRAM &)> addToTopOffspring;
std::function<qint64()> popCategory;
std::function<void(qint64, qint64)> renameLibraryItem;
std::function<void(qint64, qint64)> renameBankProgram;
std::function<void()> libraryChanged;

// Replaces whatever was wired before, so a call after the wiring disconnects the windows.
void resetAll()
{
    pstLoaderSelection = [](qint64) { return QList<QVL_PROGRAM>(); };
    pstSaverSelection = [](qint64) { return QList<QVL_PROGRAM>(); };
    snapSelection = [] { return QList<QVL_PROGRAM>(); };
    pasteToProgramBank = [](qint64, qint64, qint64, const QString &, const QString &) {};
    writeProgramsFromLib = [](qint64, qint64, qint64, const QString &, const QString &, const QList<qint64> &) {};
    initializeProgramsInBank = [](qint64, const QString &, const QString &, const QList<qint64> &) {};
    transmitBank = [](int) {};
    addToTopOffspring = [](const QVL_PROGRAM &) {};
    popCategory = [] { return qint64(-1); };
    renameLibraryItem = [](qint64, qint64) {};
    renameBankProgram = [](qint64, qint64) {};
    libraryChanged = [] {};
}

namespace {
// Runs before main, and after the hooks above because one source file initializes its variables in
// order of definition. Moved above them, it would assign to objects not yet constructed.
const bool g_installed = [] {
    resetAll();
    return true;
}();
} // namespace

} // namespace LibraryHooks
