#include "core/Miscellenous.h"

#include "core/Declaration_Module.h"
#include "core/Services.h"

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

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

struct Store
{
    const char *what;
    std::function<bool()> &write;
    const char *why = nullptr; // said after the name when the store fails
};

bool runStore(const Store &store)
{
    try {
        return store.write();
    } catch (...) {
        return false;
    }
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

bool QuitApp()
{
    if (QUITED)
        return false;
    MIDI_DIS = true;
    const bool yes = Services::askYesNo(QStringLiteral("Are you sure you want to exit?"));
    g_midiDisAnsweredAt = nowMs();
    if (!yes)
        return true;
    QUITED = true;
    MIDI_DIS = false;

    // Each store is written on its own, in this order; one failure never skips the others.
    const Store stores[] = {
        {"MIDI settings (vudazidiz5.ini)", Services::killMidi},
        // While the unreadable store is kept, this run's banks have nowhere to go: say why, so
        // the user can stay and export them instead of losing them.
        {"banks (RIR5_all_data.dat)", Services::saveAllData,
         Declaration_Module::BankStoreKeptUnread ? "could not be read at start and was not overwritten" : nullptr},
        {"library (zedave.ini)", Services::saveLibrary},
        {"program settings (zor5ezu.ini)", Services::writeProgramSettings},
        {"phantom banks (rir5phantombanks.dat)", Services::savePhantomBanks},
        {"sequencer templates (rir5seqlib.ini)", Services::saveSequencerTemplates},
        {"filter templates (rir5fltlib.ini)", Services::saveFilterTemplates},
        {"generator settings (soundGenT5.prfn, soundMorphT5.prfn)", Services::saveGeneratorSettings},
        {"X-Y pad (soundPadT.prfn)", Services::saveXYPad},
    };
    QStringList failed;
    for (const Store &store : stores)
        if (!runStore(store))
            failed << QString::fromLatin1(store.what)
                    + (store.why ? QStringLiteral(": ") + QString::fromLatin1(store.why) : QString());

    if (failed.isEmpty())
        return false;

    const bool quitAnyway = Services::askYesNo(
        QStringLiteral("These could not be saved:\n%1\n\nQuit anyway?").arg(failed.join(QLatin1Char('\n'))));
    if (quitAnyway)
        return false;
    // Back to the editor: MIDI was shut down with the first store, so it starts again.
    QUITED = false;
    Services::midiInitialize();
    return true;
}

} // namespace Miscellenous
