/*
 * Holds the callbacks through which the SysEx and file code reaches the library, banks, templates
 * and windows. At static initialisation g_defaults calls resetAll, which gives the hooks empty
 * actions or empty lists, so a caller can run without the application. The application then
 * assigns its own functions over them, and a later resetAll discards those again. The two
 * play-list hooks start out empty instead, so a caller has to test them before the call, as
 * PlyList_Dump does.
 */
#include "sysex/SysexHooks.h"

namespace SysexHooks {

std::function<void()> onlineTest;
std::function<void()> setOnline;
std::function<void()> midiSetupSetOnLine;
std::function<void(const QString &)> midiSetupStatus;
std::function<void()> beep;
std::function<void(const QByteArray &, int)> addToLibrary;
std::function<void(const QString &, int)> addToPhantom;
std::function<void()> showWriteDialog;
std::function<void(const QByteArray &)> copyToLibraryBuffer;
std::function<void(const QByteArray &)> globalDump;
std::function<void(int, const QByteArray &)> playListData;
std::function<void()> displayPlayList;
std::function<void(qint64)> receiveTypeChanged;
std::function<void(const QByteArray &, const QString &, int)> loadBanksToBanks;
std::function<void(const QList<QByteArray> &, const QString &, int)> loadSysexToBanks;
std::function<void(const QByteArray &, const QString &)> librarySysexImport;
std::function<QList<QByteArray>()> snapshots;
std::function<void(const QByteArray &)> addSnapshot;
std::function<QList<QByteArray>()> sequencerTemplates;
std::function<void(const QByteArray &)> addSequencerTemplate;
std::function<QList<QByteArray>()> filterTemplates;
std::function<void(const QByteArray &)> addFilterTemplate;
std::function<void()> showOsUpdater;

namespace {
// Its one object is defined below the hooks on purpose: statics of one source file are built in
// the order of their definition, so the hooks exist before they are assigned.
struct Defaults
{
    Defaults() { resetAll(); }
};
} // namespace

void resetAll()
{
    onlineTest = [] {};
    setOnline = [] {};
    midiSetupSetOnLine = [] {};
    midiSetupStatus = [](const QString &) {};
    beep = [] {};
    addToLibrary = [](const QByteArray &, int) {};
    addToPhantom = [](const QString &, int) {};
    showWriteDialog = [] {};
    copyToLibraryBuffer = [](const QByteArray &) {};
    globalDump = [](const QByteArray &) {};
    // The play lists live above this layer; until the application wires them a dump goes nowhere.
    playListData = nullptr;
    // Calling an empty std::function throws std::bad_function_call.
    displayPlayList = nullptr;
    receiveTypeChanged = [](qint64) {};
    loadBanksToBanks = [](const QByteArray &, const QString &, int) {};
    loadSysexToBanks = [](const QList<QByteArray> &, const QString &, int) {};
    librarySysexImport = [](const QByteArray &, const QString &) {};
    snapshots = [] { return QList<QByteArray>(); };
    addSnapshot = [](const QByteArray &) {};
    // With this default Save_Sequencer_Templates still writes a well-formed container, its two
    // markers with nothing between them.
    sequencerTemplates = [] { return QList<QByteArray>(); };
    addSequencerTemplate = [](const QByteArray &) {};
    filterTemplates = [] { return QList<QByteArray>(); };
    addFilterTemplate = [](const QByteArray &) {};
    showOsUpdater = [] {};
}

// Runs before main: every hook is callable from the start.
static Defaults g_defaults;

} // namespace SysexHooks
