#include "core/Services.h"

#include "core/CategoryNames.h"
#include "core/Declaration_Module.h"
#include "core/Declarations.h"

#include <QStringList>

namespace Services {

namespace {

// The edit program is written first and in both cases; GONOT and a negative nrpn hold back only
// the send. With number 40, nrpn -1 and value 5, parameter 40 is set to 5 and nothing goes out.
// GONOT is read after SetParamChange has returned, so its state at that moment decides.
void defaultDispatch(int number, int nrpn, int value)
{
    Declaration_Module::EVL_EDIT.SetParamChange(number, value);
    if (!Declarations::GONOT && nrpn >= 0)
        sendNRPN(nrpn, value);
}

// Declared ahead because resetToDefaults stores it before its definition further down; both
// declarations are in the same unnamed namespace and so name one function.
bool defaultSaveAllData();

} // namespace

// Nothing guards these globals against use from several threads, so a hook must not be replaced
// while another thread may be calling it.
std::function<void(int, int, int)> paramSetValue;
std::function<void(int)> sectionRepaint;
std::function<void(int, int, int)> envelopeSetValue;
std::function<void(int)> setEnvelopes;
std::function<bool(int)> sectionVisible;
std::function<void()> repaintEditArea;
std::function<void(const QString &, const QString &, const QString &)> setLCD;
std::function<void()> sequencerWindowRefresh;
std::function<void(int)> setCurParNo;
std::function<bool()> speechOn;
std::function<void()> speechProgramChanged;
std::function<void(int)> updateProgramBanks;
std::function<void(const QString &)> talkNow;
std::function<bool(const QByteArray &, const SysexTold &)> sendSysexTold;
std::function<bool(const QByteArray &)> sendSysex;
std::function<QString()> sendFailureCause;
std::function<void(int, int)> sendNRPN;
std::function<bool()> instrumentOnLine;
std::function<QString()> offLineCause;
std::function<void(int, int, int)> paramChangeDispatch;
std::function<bool()> sequencerPlaying;
std::function<void()> undoResetTotal;
std::function<void(const QString &)> undoAddData;
std::function<QString(int)> categoryName;
std::function<void(const QString &)> tellUser;
std::function<bool(const QString &)> askYesNo;
std::function<void(int)> renameDialogCategory;
std::function<void(int)> writeDialogCategory;
std::function<void()> makeDragController;
std::function<void()> makeCurtain;
std::function<void()> makeLibrary;
std::function<void()> makePhantomBanks;
std::function<void()> makeSequenceModel;
std::function<void()> setGroupGeometry;
std::function<void()> makeMidiQueues;
std::function<void()> setStartDefaults;
std::function<void()> readProgramSettings;
std::function<void()> readViewSettings;
std::function<void()> makeUndoStore;
std::function<void()> midiInitialize;
std::function<void()> endSends;
std::function<bool()> killMidi;
std::function<bool()> saveAllData;
std::function<bool()> saveLibrary;
std::function<bool()> writeProgramSettings;
std::function<bool()> savePhantomBanks;
std::function<bool()> saveSequencerTemplates;
std::function<bool()> saveFilterTemplates;
std::function<bool()> saveGeneratorSettings;
std::function<bool()> saveXYPad;
std::function<bool()> writeViewSettings;
std::function<void()> showMainWindow;

// Overwrites whatever the application or a test has wired, so any wiring has to come after this
// call, not before it.
void resetToDefaults()
{
    paramSetValue = [](int, int, int) {};
    sectionRepaint = [](int) {};
    envelopeSetValue = [](int, int, int) {};
    setEnvelopes = [](int) {};
    sectionVisible = [](int) { return false; };
    repaintEditArea = [] {};
    setLCD = [](const QString &, const QString &, const QString &) {};
    sequencerWindowRefresh = [] {};
    setCurParNo = [](int) {};
    speechOn = [] { return false; };
    speechProgramChanged = [] {};
    updateProgramBanks = [](int) {};
    talkNow = [](const QString &) {};
    // The message goes through whatever sendSysex holds at that moment, so a test recorder put
    // there sees these sends too. On success told runs before this returns, so a caller must be
    // ready for the notice while it is still inside the call. On refusal told is not called and
    // false is the only sign.
    sendSysexTold = [](const QByteArray &m, const SysexTold &told) {
        if (!sendSysex(m))
            return false;
        if (told)
            told(true, QString());
        return true;
    };
    // Replacing this alone does not let a program write through: Program_Dump_Ready asks
    // instrumentOnLine first, and its default also answers false.
    sendSysex = [](const QByteArray &) { return false; };
    sendFailureCause = [] { return QString(); };
    sendNRPN = [](int, int) {};
    instrumentOnLine = [] { return false; };
    offLineCause = [] { return QString(); };
    paramChangeDispatch = defaultDispatch;
    sequencerPlaying = [] { return false; };
    undoResetTotal = [] {};
    undoAddData = [](const QString &) {};
    categoryName = CategoryNames::fixedName;
    tellUser = [](const QString &) {};
    askYesNo = [](const QString &) { return true; };
    renameDialogCategory = [](int) {};
    writeDialogCategory = [](int) {};
    makeDragController = [] {};
    makeCurtain = nullptr; // set by the wiring of the curtain
    makeLibrary = [] {};
    makePhantomBanks = [] {};
    makeSequenceModel = [] {};
    setGroupGeometry = [] {};
    makeMidiQueues = [] {};
    setStartDefaults = [] {};
    readProgramSettings = [] {};
    readViewSettings = [] {};
    makeUndoStore = [] {};
    midiInitialize = [] {};
    endSends = [] {};
    killMidi = [] { return true; };
    // Unlike the other store defaults, which just report success, this one calls the real save, so
    // a test that runs the quit stores must expect it.
    saveAllData = defaultSaveAllData;
    saveLibrary = [] { return true; };
    writeProgramSettings = [] { return true; };
    savePhantomBanks = [] { return true; };
    saveSequencerTemplates = [] { return true; };
    saveFilterTemplates = [] { return true; };
    saveGeneratorSettings = [] { return true; };
    saveXYPad = [] { return true; };
    writeViewSettings = [] { return true; };
    showMainWindow = [] {};
}

namespace {

bool defaultSaveAllData()
{
    return Declaration_Module::SaveAllData();
}

// Gives every hook its default before main() runs, so no hook is ever empty.
const bool g_defaultsInstalled = [] {
    // Objects in one source file are initialised from top to bottom, so this must stay below the
    // hook definitions. The order between source files is not fixed, so a hook assigned by a
    // static initialiser elsewhere could be overwritten here.
    resetToDefaults();
    return true;
}();

} // namespace

} // namespace Services
