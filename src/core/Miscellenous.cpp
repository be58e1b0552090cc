#include "core/Miscellenous.h"

#include "core/DataStore.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"

#include <QDateTime>
#include <QStringList>
#include <exception>
#include <functional>

namespace Miscellenous {

bool QUITED = false;
bool MIDI_DIS = false;
QImage KnobFilmImage;

namespace {

// The re-activation after a refused quit asks at once; a request later than this is a new one.
constexpr qint64 SwallowWindowMs = 2000;
constexpr int EditBufferRequest = 6;
qint64 g_midiDisAnsweredAt = 0;
// True once a quit that nobody can answer has written the stores: nothing brings the editor back.
bool g_unasked = false;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

struct Store
{
    std::function<bool()> &write;
    QStringList files; // the data folder's files this store writes
};

bool runStore(const Store &store)
{
    try {
        return store.write();
    } catch (...) {
        return false;
    }
}

// One line per file of a store that was not written: its words, its name and why.
QStringList notWritten(const Store &store)
{
    QStringList lines;
    for (const QString &file : store.files) {
        const QString why = DataStore::writeFailure(DataStore::path(file));
        if (!why.isEmpty())
            lines << QStringLiteral("%1 (%2): %3").arg(DataStore::label(file), file, why);
    }
    if (lines.isEmpty()) // failed before any file was written (or threw)
        lines << QStringLiteral("%1 (%2): it could not be written")
                     .arg(DataStore::label(store.files.constFirst()), store.files.join(QStringLiteral(", ")));
    return lines;
}

} // namespace

bool ShouldSwallowRequest(int requestType)
{
    return ShouldSwallowRequest(requestType, nowMs());
}

bool ShouldSwallowRequest(int requestType, qint64 now)
{
    if (!MIDI_DIS)
        return false;
    MIDI_DIS = false;
    return requestType == EditBufferRequest && now - g_midiDisAnsweredAt <= SwallowWindowMs;
}

QStringList WriteStores()
{
    // Each store is written on its own, in this order; one failure never skips the others. The
    // writes say nothing themselves: what was not written is told once by the caller, with its
    // reason, so the user can stay and export what would otherwise be lost. MIDI comes last: its
    // settings are written, then its ports and client closed, which asks the MIDI service (a
    // frozen one answers nothing, and every other store is written by then).
    const Store stores[] = {
        {Services::saveAllData, {QStringLiteral("RIR5_all_data.dat")}},
        {Services::saveLibrary, {QStringLiteral("zedave.ini")}},
        {Services::writeProgramSettings, {QStringLiteral("zor5ezu.ini")}},
        {Services::savePhantomBanks, {QStringLiteral("rir5phantombanks.dat")}},
        {Services::saveSequencerTemplates, {QStringLiteral("rir5seqlib.ini")}},
        {Services::saveFilterTemplates, {QStringLiteral("rir5fltlib.ini")}},
        {Services::saveGeneratorSettings, {QStringLiteral("soundGenT5.prfn"), QStringLiteral("soundMorphT5.prfn")}},
        {Services::saveXYPad, {QStringLiteral("soundPadT.prfn")}},
        {Services::writeViewSettings, {QStringLiteral("rir5rf.ini")}},
        {Services::killMidi, {QStringLiteral("vudazidiz5.ini")}},
    };
    // A question of a run that goes on while it asks (a bank receive's time-out) is closed as
    // Cancel first: the quit never waits behind it, and nothing acts on its answer afterwards.
    ZZZZZ::closeOwnedQuestions();
    // The sends end first: what the instrument got is in the bank memory before it is written.
    if (Services::endSends)
        Services::endSends();
    DataStore::clearWriteFailures();
    QStringList failed;
    for (const Store &store : stores)
        if (!runStore(store))
            failed << notWritten(store);
    return failed;
}

QStringList QuitUnasked()
{
    if (QUITED && g_unasked)
        return {};
    QUITED = true;
    g_unasked = true;
    MIDI_DIS = false;
    return WriteStores();
}

bool QuitApp()
{
    if (QUITED)
        return false;
    MIDI_DIS = true;
    const bool yes = Services::askYesNo(QStringLiteral("Are you sure you want to exit?"));
    g_midiDisAnsweredAt = nowMs();
    // A quit nobody answers (the process told to end) came while the question was open.
    if (g_unasked)
        return false;
    if (!yes)
        return true;
    QUITED = true;
    MIDI_DIS = false;

    const QStringList failed = WriteStores();
    if (failed.isEmpty())
        return false;

    const bool quitAnyway = Services::askYesNo(
        QStringLiteral("These could not be saved:\n%1\n\nQuit anyway?").arg(failed.join(QLatin1Char('\n'))));
    if (quitAnyway || g_unasked)
        return false;
    // Back to the editor: MIDI was shut down with the last store, so it starts again.
    QUITED = false;
    Services::midiInitialize();
    return true;
}

} // namespace Miscellenous
