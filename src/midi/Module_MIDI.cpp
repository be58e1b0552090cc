#include "midi/Module_MIDI.h"

#include "core/PacedTimer.h"
#include "core/Services.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiAsks.h"
#include "midi/MidiController.h"
#include "midi/MidiHooks.h"
#include "midi/N_o_t_e_s.h"
#include "midi/JackTransport.h"
#include "midi/RtMidiTransport.h"
#include "params/ParamHooks.h"
#include "sysex/SysexHooks.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

using namespace MIDI_Module;

namespace Module_MIDI {

// The clients are made on a thread of their own while the window is built (see MIDI_INITIALIZE).
// The ALSA sequencer through RtMidi when the machine has one, else a JACK client of our own.
std::function<MidiTransport *()> makeTransport = []() -> MidiTransport * {
    if (MidiTransport::systemService() == MidiTransport::Service::Jack)
        return new JackTransport(QString(), nullptr, JackTransport::Opening::InBackground);
    return new RtMidiTransport(QString(), nullptr, RtMidiTransport::Opening::InBackground);
};
std::function<void()> readSettings;
std::function<bool()> writeSettings;
QStringList CCCol;

namespace {

const QString kNoClient = QStringLiteral("Couldn't create a MIDI Client...");
constexpr int kControllers = 128;
constexpr int kVolumeCode = 9998;
constexpr int kSeqPlayCode = 7777;
constexpr int kSeqRecCode = 8888;

// The transport whose client in the making the start's saved ports wait for (OpenStartPorts);
// null when nothing waits.
QPointer<MidiTransport> g_startPortsFor;
// The transport StartTransport made that MIDI_INITIALIZE has not taken yet.
QPointer<MidiTransport> g_startedEarly;
// The search of the start, or one while no port is chosen for the output and the instrument
// input, neither saved nor picked (an instrument that comes later); true when it took a port.
enum class Take { All, Unchosen };
bool searchRows(Take take);

// The start's search fell due while the start's client was still in the making: it searches
// once the client's ports are open (OpenStartPorts).
bool g_searchDue = false;
// What waits for the start's saved ports (WhenStartPortsOpen).
struct WaitingForPorts {
    QPointer<QObject> context;
    std::function<void()> then;
};
std::vector<WaitingForPorts> g_waitingForPorts;
// What asks the instrument again as the start does, once it answers after a MIDI reset
// (WhenOnLineAfterReset), and whether a reset's first answer is still to come.
std::vector<WaitingForPorts> g_afterReset;
bool g_resetAnswerDue = false;

// The instrument answered: the first answer after a MIDI reset runs what the start would ask.
void instrumentAnswered()
{
    if (!g_resetAnswerDue)
        return;
    g_resetAnswerDue = false;
    std::erase_if(g_afterReset, [](const WaitingForPorts &w) { return !w.context; });
    for (const WaitingForPorts &w : g_afterReset)
        QMetaObject::invokeMethod(w.context, w.then, Qt::QueuedConnection);
}

// The controller once made (controller()).
QPointer<MidiController> &madeController()
{
    static QPointer<MidiController> c;
    return c;
}

// The start's search still to come: armed, or due once the start's client is made. (Asking makes
// no controller: none made, none was armed.)
bool searchPending()
{
    return g_searchDue || (madeController() && madeController()->searchTimer().isActive());
}

// The start's ports are open and its search took the instrument's (or nothing waits for them any
// more): what waited runs, each from the event loop (this may run inside a send, which must not
// send again from within).
void startPortsDone()
{
    if (searchPending())
        return;
    std::vector<WaitingForPorts> due;
    due.swap(g_waitingForPorts);
    for (WaitingForPorts &w : due) {
        if (w.context)
            QMetaObject::invokeMethod(w.context, std::move(w.then), Qt::QueuedConnection);
    }
}

// A new transport from makeTransport, owned by the application; null when none could be made.
MidiTransport *newTransport()
{
    MidiTransport *t = makeTransport ? makeTransport() : nullptr;
    if (t == nullptr)
        return nullptr;
    if (t->parent() == nullptr)
        MidiTransport::whenApplicationMade(t, [t] { t->setParent(QCoreApplication::instance()); });
    setTransport(t);
    // The service or the instrument's port gone: off line at once, so that nothing more is
    // written into the instrument's memory, and said once in plain words. The status tick asks
    // for the instrument again until it answers. (The transport is the context: the start makes
    // it before the application object, which the controller and its timers need.)
    QObject::connect(t, &MidiTransport::connectionLost, t, [](const QString &why) {
        N_o_t_e_s::connectionLost(why);
        MidiAsks::connectionChanged();
        controller().SetOffLine();
        if (Services::tellUser)
            Services::tellUser(why);
    });
    // Off line before the words of the loss are said (a cut over JACK waits to see whether the
    // port went): what the window shows stays true meanwhile.
    QObject::connect(t, &MidiTransport::offLine, t, [] {
        N_o_t_e_s::connectionLost(QString());
        MidiAsks::connectionChanged();
        controller().SetOffLine();
    });
    // A chosen port connected again (saved and not there at the start, gone, or cut): the
    // instrument is asked for again.
    QObject::connect(t, &MidiTransport::reconnected, t, [] { MIDI_RT_Module::PortsBack(); });
    // Input lost before the editor could take it (a flood on a busy machine): said in the window
    // once per loss episode, as the transport tells it, since what was being received (a program,
    // a bank, knob moves) may be incomplete and nothing else would show it.
    QObject::connect(t, &MidiTransport::inputLost, t, [](MidiTransport::Input, const QString &why) {
        if (Services::tellUser)
            Services::tellUser(why);
    });
    // Knob moves or notes held in their turn that never went out (their output cut, closed, or
    // refusing them), or notes written where they reached no one: said in the window, since the
    // instrument did not get what the panel shows.
    QObject::connect(t, &MidiTransport::outputLost, t, [](const QString &why) {
        if (Services::tellUser)
            Services::tellUser(why);
    });
    // Notes written where they did not reach the instrument, counted after the loss they belong to
    // was said: they join its words in its box while that is open (the musician reads them there),
    // else MIDI setup's status line says them. Never a second box for the one loss.
    QObject::connect(t, &MidiTransport::lossWordsGrew, t, [](const QString &said, const QString &more) {
        if (MidiHooks::addToNotice && MidiHooks::addToNotice(said, more))
            return;
        controller().setStatusText(MidiTransport::withCause(MidiTransport::causeOfLoss(said), more));
    });
    // A connect the service refused (a JACK server where only the patchbay connects): said once,
    // with where the ports can be connected; a connection made there is taken as the editor's.
    QObject::connect(t, &MidiTransport::connectRefused, t, [](const QString &why) {
        if (Services::tellUser)
            Services::tellUser(why);
    });
    return t;
}

// False, and the user told once, when the transport has no client.
bool clientReady(MidiTransport *t)
{
    if (t->hasClient())
        return true;
    // The cause on a line of its own: on a machine without a MIDI service the editor is
    // otherwise just off line, with nothing to say what is missing.
    const QString cause = t->clientFailure();
    if (Services::tellUser)
        Services::tellUser(cause.isEmpty() ? kNoClient : kNoClient + QLatin1Char('\n') + cause);
    return false;
}

// The start's client still in the making this long after a call first found it missing is said
// (a busy machine can take some seconds to make it; a paused server never does). The status
// tick, which looks for it every half second while off line, says it.
constexpr qint64 kClientLateMs = 10000;
QPointer<MidiTransport> g_missingFor;   // the transport whose start client was found missing
qint64 g_missingSince = 0;             // when, on the paced timers' clock
bool g_missingTold = false;

// False while the start's client is still in the making after the bounded wait; the user is
// told once when it stays missing kClientLateMs.
bool clientStillComing(MidiTransport *t)
{
    if (t->hasClient() || !t->isOpening())
        return false;
    const qint64 now = PacedTimer::now();
    if (g_missingFor != t) {
        g_missingFor = t;
        g_missingSince = now;
        g_missingTold = false;
    }
    if (!g_missingTold && now - g_missingSince >= kClientLateMs) {
        g_missingTold = true;
        clientReady(t);
    }
    return true;
}

} // namespace

MidiController &controller()
{
    QPointer<MidiController> &c = madeController();
    if (!c)
        c = new MidiController(QCoreApplication::instance());
    return *c;
}

// The transport, made now if there is none, its client made again after a shutdown; null when
// none could be made. Says nothing.
MidiTransport *transportRestarted()
{
    MidiTransport *t = transport();
    if (t == nullptr)
        return newTransport();
    if (!t->hasClient())
        t->restart();
    return t;
}

bool Initialize_MIDI()
{
    MidiTransport *t = transportRestarted();
    return t != nullptr && clientReady(t);
}

void StartTransport()
{
    if (transport() == nullptr)
        g_startedEarly = newTransport();
}

void MIDI_INITIALIZE()
{
    if (readSettings)
        readSettings();
    g_startPortsFor = nullptr;
    g_searchDue = false;
    MidiTransport *t = transport();
    // Made by StartTransport: taken here as the new transport the first start makes.
    const bool startedEarly = t != nullptr && t == g_startedEarly;
    g_startedEarly = nullptr;
    // A client missing is said last: the notice may stay open (a box that waits for its answer)
    // while the client comes, so the saved ports are chosen and the search armed before it.
    MidiTransport *tellIfMissing = nullptr;
    if (t != nullptr && !startedEarly) {
        tellIfMissing = transportRestarted();
        MIDI_DEVICE_NAMES();
    } else if ((t = startedEarly ? t : newTransport()) != nullptr && t->isOpening()) {
        // The first start: the window is built while the client is made. The search's second
        // starts now all the same, so the device inquiry leaves when it always did.
        g_startPortsFor = t;
        // The client is often made before the window has had its first paint: the ports, several
        // round trips to the service, are opened after what already waits in the event queue (the
        // first paint among it), so the window is not shown later for them.
        QObject::connect(t, &MidiTransport::opened, &controller(), [] {
            QMetaObject::invokeMethod(&controller(), [] { OpenStartPorts(); }, Qt::QueuedConnection);
        }, Qt::SingleShotConnection);
    } else {
        tellIfMissing = t;
        MIDI_DEVICE_NAMES();
    }
    controller().armSearch();
    if (tellIfMissing != nullptr)
        clientReady(tellIfMissing);
}

void OpenStartPorts()
{
    MidiTransport *t = transport();
    const bool due = g_startPortsFor != nullptr && g_startPortsFor == t;
    if (!due) {
        g_startPortsFor = nullptr;
        g_searchDue = false;
        startPortsDone();
        return; // nothing waits, or the transport waited for is no longer the one in use
    }
    // Still in the making after the bounded wait (a loaded or a paused server): its `opened`
    // brings the ports (MIDI_INITIALIZE); the user hears of it only if it stays missing.
    if (clientStillComing(t))
        return;
    g_startPortsFor = nullptr;
    // The saved ports chosen before the notice of a missing client, which may stay open while the
    // client comes: they are opened as it comes, not once the notice is answered.
    MIDI_DEVICE_NAMES();
    clientReady(t);
    // The search that fell due while the client was in the making takes the instrument now.
    if (std::exchange(g_searchDue, false))
        searchRows(Take::All);
    startPortsDone();
}

void CancelStartPorts()
{
    g_startPortsFor = nullptr;
    g_searchDue = false;
    g_waitingForPorts.clear();
    g_resetAnswerDue = false;
}

void ResetBegun()
{
    g_resetAnswerDue = true;
}

void WhenOnLineAfterReset(QObject *context, std::function<void()> then)
{
    std::erase_if(g_afterReset, [context](const WaitingForPorts &w) { return !w.context || w.context == context; });
    g_afterReset.push_back({context, std::move(then)});
}

bool StartPortsWaiting()
{
    return (g_startPortsFor != nullptr && g_startPortsFor == transport()) || searchPending();
}

void WhenStartPortsOpen(QObject *context, std::function<void()> then)
{
    std::erase_if(g_waitingForPorts, [context](const WaitingForPorts &w) { return !w.context || w.context == context; });
    g_waitingForPorts.push_back({context, std::move(then)});
    if (!StartPortsWaiting())
        startPortsDone();
}

// The rows of a port list, as GetDeviceNames filled it.
static QStringList listedRows(const std::array<QString, PortNameSlots> &names, int count)
{
    QStringList rows;
    for (int k = 0; k < std::min(count, MaxListedPorts); ++k)
        rows << names[static_cast<std::size_t>(k + 1)];
    return rows;
}

// The row of `rows` (a listing's) that a port picked or saved as `name` is, as the transport finds
// it (MidiTransport::rowOfName); -1 when none.
static int rowOfName(const QStringList &rows, const QString &name)
{
    const MidiTransport *t = transport();
    return t != nullptr ? t->rowOfName(rows, name) : MidiTransport::findName(rows, name);
}

void MIDI_DEVICE_NAMES()
{
    MIDI_RT_Module::GetDeviceNames();
    MIDI_IN_NUMBER = MIDI_OUT_NUMBER = MIDI_KBD_NUMBER = -1;
    // Each saved name's row, as the transport finds one by name.
    const QStringList sources = listedRows(MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT);
    const QStringList destinations = listedRows(MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT);
    if (!MIDI_IN_STRING.isEmpty())
        MIDI_IN_NUMBER = rowOfName(sources, MIDI_IN_STRING);
    if (!MIDI_KBD_STRING.isEmpty())
        MIDI_KBD_NUMBER = rowOfName(sources, MIDI_KBD_STRING);
    if (!MIDI_OUT_STRING.isEmpty())
        MIDI_OUT_NUMBER = rowOfName(destinations, MIDI_OUT_STRING);
    // The keyboard port is skipped when it would share the instrument's source.
    if (MIDI_KBD_NUMBER >= 0 && MIDI_KBD_NUMBER == MIDI_IN_NUMBER)
        MIDI_KBD_NUMBER = -1;
    MIDI_OUT_ACTIVATE();
    MIDI_IN_ACTIVATE();
    MIDI_KBD_ACTIVATE();
    MIDI_RT_Module::AwaitSavedPorts();
}

namespace {

// The interface search on the last listing's rows: the instrument's ports are opened (a port of its
// name already open, or held by name while the service is away, is left as it is) and it is asked
// for. True when it took a port.
bool searchRows(Take take)
{
    const QString input = QString::fromLatin1(InputPattern);
    const QString output = QString::fromLatin1(OutputPattern);
    // A port of the instrument's name (two instruments of one name are listed apart: "RIR5-01:SOUND")
    // already open, or held by name while the service is away, is left as it is: opened again, it
    // would be lost to a service that went away meanwhile, and the one chosen stays the one.
    MidiTransport *t = transport();
    const auto isInstruments = [](const QString &name, const QString &pattern) {
        return !name.isEmpty() && MidiTransport::displayName(name).toLower() == pattern;
    };
    const QStringList destinations = listedRows(MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT);
    const QStringList sources = listedRows(MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT);
    // The instrument's output chosen (saved, or open) when it is listed, else the first one; its
    // input likewise, else the one on the output's client, else the first one.
    const auto find = [&](const QStringList &names, const QString &pattern, const QString &chosen, const QString &client) {
        const auto is = [&](const QString &name) { return isInstruments(name, pattern); };
        auto row = std::find_if(names.cbegin(), names.cend(), [&](const QString &name) {
            return is(name) && is(chosen) && name.compare(chosen, Qt::CaseInsensitive) == 0;
        });
        if (row == names.cend())
            row = std::find_if(names.cbegin(), names.cend(),
                               [&](const QString &name) { return is(name) && MidiTransport::clientPart(name) == client; });
        return row != names.cend() ? row : std::find_if(names.cbegin(), names.cend(), is);
    };
    const auto chosen = [](const QString &open, const QString &saved) { return open.isEmpty() ? saved : open; };
    const QString outChosen = chosen(t != nullptr ? t->outputName() : QString(), MIDI_OUT_STRING);
    const QString inChosen = chosen(t != nullptr ? t->inputName(MidiTransport::Input::Instrument) : QString(), MIDI_IN_STRING);
    // A port chosen or saved is never replaced by one that came, nor joined by the instrument's
    // other port.
    if (take == Take::Unchosen && (!outChosen.isEmpty() || !inChosen.isEmpty()))
        return false;
    const auto out = find(destinations, output, outChosen, QString());
    const auto in = find(sources, input, inChosen, out == destinations.cend() ? QString() : MidiTransport::clientPart(*out));
    // What came is taken once its output is there (its input alone would be a choice that keeps
    // the output from being taken).
    if (take == Take::Unchosen && out == destinations.cend())
        return false;
    bool took = false;
    if (in != sources.cend()) {
        const QString open = t != nullptr ? t->inputName(MidiTransport::Input::Instrument) : QString();
        if (isInstruments(open, input)) {
            MIDI_IN_STRING = open;
        } else {
            MIDI_IN_NUMBER = static_cast<int>(in - sources.cbegin());
            MIDI_IN_ACTIVATE();
            took = took || !MIDI_IN_STRING.isEmpty();
        }
    }
    if (out != destinations.cend()) {
        const QString open = t != nullptr ? t->outputName() : QString();
        if (isInstruments(open, output)) {
            MIDI_OUT_STRING = open;
        } else {
            MIDI_OUT_NUMBER = static_cast<int>(out - destinations.cbegin());
            MIDI_OUT_ACTIVATE();
            took = took || !MIDI_OUT_STRING.isEmpty();
        }
    }
    if (took || (take == Take::All && out != destinations.cend()))
        Poll();
    return took;
}

// The port `name` shows in MIDI setup, looked for in a fresh listing of `names` (`count`): its row,
// or -1 (and the musician told) when it is not there any more.
int rowShowing(const QString &name, const std::array<QString, PortNameSlots> &names, int count)
{
    // The very name first (two rows may differ in letter case only), then as a saved name is found;
    // a unit told apart from another of its name in this run by its own name alone, never as the
    // other unit left alone (MidiTransport::rowOfName).
    const int row = rowOfName(listedRows(names, count), name);
    if (row < 0 && Services::tellUser)
        Services::tellUser(QStringLiteral("The MIDI port %1 is not there any more: it was not chosen. MIDI setup "
                                          "shows the ports there are now.")
                               .arg(name));
    return row;
}

} // namespace

void MIDI_SEARCH()
{
    OpenStartPorts();
    // The start's client still in the making (a busy or paused JACK server): the search waits for
    // it, since what it would find now is nothing, and what waits for the start's ports (the first
    // edit-buffer request) would go to no output.
    if (g_startPortsFor != nullptr && g_startPortsFor == transport()) {
        g_searchDue = true;
        return;
    }
    searchRows(Take::All);
    startPortsDone();
}

bool SearchWhileNoneChosen()
{
    // Not before the start's own search: that one takes what is there then.
    const MidiTransport *t = transport();
    if (t == nullptr || !t->hasClient() || StartPortsWaiting() || controller().searchTimer().isActive())
        return false;
    return searchRows(Take::Unchosen);
}

void REACTIVATE_MIDI(const QString &in, const QString &out)
{
    MIDI_RT_Module::GetDeviceNames();
    const int inRow = in.isEmpty() ? -1 : rowShowing(in, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT);
    const int outRow = out.isEmpty() ? -1 : rowShowing(out, MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT);
    // A pick that names a port gone meanwhile chooses nothing (it was said).
    if ((!in.isEmpty() && inRow < 0) || (!out.isEmpty() && outRow < 0))
        return;
    if (inRow >= 0) {
        MIDI_IN_STRING.clear();
        MIDI_IN_NUMBER = inRow;
        MIDI_RT_Module::MIDI_IN_ACTIVATE();
    }
    if (outRow >= 0) {
        MIDI_OUT_STRING.clear();
        MIDI_OUT_NUMBER = outRow;
        MIDI_RT_Module::MIDI_OUT_ACTIVATE();
    }
    // What the setup window shows follows: the rows as they are now, the chosen ones lit.
    MIDI_RT_Module::GetDeviceNames();
    Poll();
}

void ChooseKeyboard(const QString &name)
{
    MIDI_RT_Module::GetDeviceNames();
    const int row = name.isEmpty() ? -1 : rowShowing(name, MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT);
    if (row < 0)
        return;
    MIDI_KBD_NUMBER = row;
    MIDI_RT_Module::MIDI_KBD_ACTIVATE();
    MIDI_RT_Module::GetDeviceNames();
}

void REACTIVATE_MIDI(int in_number, int out_number)
{
    const auto nameAt = [](const std::array<QString, PortNameSlots> &names, int count, int row) {
        return row >= 0 && row < std::min(count, MaxListedPorts) ? names[static_cast<std::size_t>(row + 1)] : QString();
    };
    REACTIVATE_MIDI(nameAt(MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT, in_number),
                    nameAt(MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT, out_number));
}

void MIDI_OUT_ACTIVATE()
{
    if (MIDI_OUT_NUMBER >= 0)
        MIDI_RT_Module::MIDI_OUT_ACTIVATE();
}

void MIDI_IN_ACTIVATE()
{
    if (MIDI_IN_NUMBER >= 0)
        MIDI_RT_Module::MIDI_IN_ACTIVATE();
}

void MIDI_KBD_ACTIVATE()
{
    if (MIDI_KBD_NUMBER >= 0)
        MIDI_RT_Module::MIDI_KBD_ACTIVATE();
}

void LoadCCLabels()
{
    struct Named {
        int index;
        const char *name;
    };
    //  index  name
    static const Named kNames[] = {
        {0,  "Bank Change"},    {1,  "Modulation Wh"}, {2,  "Breath Control"}, {3,  "Early DX7 Aft"},
        {4,  "Foot Control"},   {5,  "PORTAMENTO Tm"}, {6,  "Data Slider"},    {7,  "Main Volume"},
        {8,  "BALANCE"},        {10, "Panpot"},        {11, "Expression"},     {32, "BankSelLSB"},
        {64, "Sustain Ped"},    {65, "PORTAMENTO"},    {66, "Sustenuto P"},    {67, "Soft Pedal"},
        {69, "Hold 2"},         {92, "Tremolo Depth"}, {93, "Chorus Depth"},   {94, "Celeste Depth"},
        {95, "Phase Depth"},    {96, "Data Incr"},     {97, "Data Decr"},
    };
    CCCol.clear();
    for (int i = 0; i < kControllers; ++i)
        CCCol << QStringLiteral("CC# %1").arg(i, 2, 10, QLatin1Char('0'));
    for (const Named &n : kNames)
        CCCol[n.index] = QString::fromLatin1(n.name);
}

void ConnectServices()
{
    // A request the instrument answers is watched until its answer comes, and asked again when it
    // does not come in its time (MidiAsks).
    Services::sendSysexTold = [](const QByteArray &m, const Services::SysexTold &told) {
        if (!MidiAsks::handedOver(m))
            return Send_sysex_told(m, told);
        const bool handed = Send_sysex_told(m, [m, told](bool left, const QString &cause) {
            MidiAsks::told(m, left, cause);
            if (told)
                told(left, cause);
        });
        if (!handed)
            MidiAsks::told(m, false, N_o_t_e_s::sendFailureCause());
        return handed;
    };
    Services::sendFailureCause = [] { return N_o_t_e_s::sendFailureCause(); };
    Services::sendNRPN = [](int nrpn, int value) { Send_NRPN(nrpn, value); };
    Services::instrumentOnLine = [] { return N_o_t_e_s::answering(); };
    Services::offLineCause = [] { return N_o_t_e_s::offLineCause(); };
    Services::makeMidiQueues = [] {
        parser().PRMC.clear();
        parser().CC_MESS.clear();
    };
    // The open step: the controller names once, then the MIDI start-up (again after a reset).
    Services::midiInitialize = [] {
        if (CCCol.isEmpty())
            LoadCCLabels();
        MIDI_INITIALIZE();
    };
    Services::killMidi = [] { return MIDI_RT_Module::KillMIDI(); };
    Services::sequencerPlaying = [] { return Value_SeqPlay > 0; };

    // A request's check: the status tick watches for its answer, and asks again if none comes.
    SysexHooks::onlineTest = [] {
        N_o_t_e_s::OnLine_test();
        controller().watchAnswer();
    };
    SysexHooks::setOnline = [] {
        N_o_t_e_s::answered();
        MidiAsks::instrumentAnswered();
        instrumentAnswered();
    };
    SysexHooks::midiSetupSetOnLine = [] { controller().SetOnLine(); };
    SysexHooks::midiSetupStatus = [](const QString &text) { controller().setStatusText(text); };

    ParamHooks::resetNrpnReceiver = [] { parser().resetNrpn(); };
    ParamHooks::otherControlAct = [](qint64 code, qint64 value) {
        const int v = static_cast<int>(value);
        if (code == kVolumeCode)
            Send_Volume(Key_Piano_Module::MIDI_CH, v, true);
        else if (code == kSeqPlayCode)
            Seq_Start_Stop(v, true);
        else if (code == kSeqRecCode)
            Seq_Record(v, true);
    };
}

} // namespace Module_MIDI
