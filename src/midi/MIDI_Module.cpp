#include "midi/MIDI_Module.h"

#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Seqen_Module.h"
#include "midi/Key_Piano_Module.h"
#include "midi/MidiAsks.h"
#include "midi/MidiBytes.h"
#include "midi/MidiHooks.h"
#include "midi/MidiTransport.h"
#include "midi/Module_MIDI.h"
#include "midi/PacedDump.h"
#include "params/Ror_2_Module.h"
#include "sysex/Program_Module_Receive.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

using namespace MidiBytes;

namespace MIDI_Module {

int MIDI_IN_NUMBER = 0;
int MIDI_KBD_NUMBER = 0;
int MIDI_OUT_NUMBER = 0;
QString MIDI_IN_STRING;
QString MIDI_KBD_STRING;
QString MIDI_OUT_STRING;
std::array<QString, PortNameSlots> MIDIPORT_IN_NAME;
std::array<QString, PortNameSlots> MIDIPORT_OUT_NAME;
int MIDIPORT_IN_COUNT = 0;
int MIDIPORT_OUT_COUNT = 0;
bool ClockOn = false;
bool RealTmCnt = false;
bool VsysexOn = false;
QByteArray SYSEXSTR;
int Receive_TYPE = 0;
int Win_MIDI_IO = 0;
int Value_SeqPlay = 0;
int Value_SeqRec = 0;

namespace {

QPointer<MidiTransport> g_transport;
bool g_held = false;
QList<std::pair<MidiTransport::Input, QByteArray>> g_waiting;
// The single SysEx sends (Send_sysex_told) not told yet, in the order handed over, for the quit
// (endSinglesForQuit). What is sent after one keeps its order behind it in the transport's own
// order (MidiTransport::send, OutputQueue): a controller moved right after Ctrl+T never reaches
// the instrument before the edit buffer that would undo it. Singles are numbered by their serial.
struct Single {
    QPointer<PacedDump> dump;
    quint64 serial;
    std::function<void(bool left, const QString &cause)> told;
};
QList<Single> g_singles;
quint64 g_singleSerial = 0;
bool g_endingSingles = false;

void forgetSingle(quint64 serial)
{
    g_singles.removeIf([serial](const Single &s) { return s.serial == serial; });
}
constexpr int kVolumeDelayMs = 10;

int slotOfNrpn(int number)
{
    return static_cast<int>(Ror_2_Module::ParameterForNrpn(number));
}

// A received value is kept within its parameter's range before it is stored.
int clampToRange(int slot, int value)
{
    return static_cast<int>(Ror_2_Module::ClampReceived(slot, value));
}

MidiInParser::Hooks editorHooks()
{
    MidiInParser::Hooks h;
    h.seqStartStop = [](int play) { Seq_Start_Stop(play, false); };
    h.seqRecord = [](int rec) { Seq_Record(rec, false); };
    h.resetSequencer = [] { Reset_Sequencer(); };
    h.mainParameter = [](int number, int value) { MidiHooks::mainParameter(number, value); };
    h.slotOfNrpn = &slotOfNrpn;
    h.clampToRange = &clampToRange;
    h.voiceChange = [](int slot, int value) { Declaration_Module::EVL_EDIT.SetParVoiceChange(slot, value); };
    h.seqChange = [](int slot, int value) { Declaration_Module::EVL_EDIT.SetParSeqChangeNR(slot, value); };
    h.selectProgram = [](int bank, int program) { MidiHooks::selectBankProgram(bank, program); };
    h.volumeQueued = [] { volumeTimer()->start(); };
    h.showVolume = [](int value) { Send_Volume(Key_Piano_Module::MIDI_CH, value, false); };
    h.noteOn = [](int note) { MidiHooks::pianoNoteOn(note); };
    h.noteOff = [](int note) { MidiHooks::pianoNoteOff(note); };
    h.clock = [] {
        if (MidiHooks::seqBarClock)
            MidiHooks::seqBarClock();
    };
    h.sysex = [](const QByteArray &message) {
        MidiAsks::received(message);
        Program_Module::MIDIExclRec(message);
    };
    h.inputLamp = [] { MidiHooks::inputLamp(); };
    h.channel = [] { return Key_Piano_Module::MIDI_CH; };
    h.pianoShown = [] { return Key_Piano_Module::VPiano_Win; };
    h.sequencerShown = [] { return Seqen_Module::SeqWin_ON; };
    return h;
}

// The transport a send goes to, if any; a send while the start's client is still in the making
// goes to the start's ports.
bool openedTransport()
{
    if (!g_transport)
        return false;
    if (g_transport->isOpening())
        Module_MIDI::OpenStartPorts();
    return true;
}

MidiSender makeSender()
{
    MidiSender s;
    s.setSink([](const QByteArray &m) {
        if (!openedTransport())
            return false;
        // The device inquiry, which changes nothing, never waits behind a dump (identityRequest):
        // held behind a single that is not told for long, the repolls' inquiries would pile up
        // and leave together.
        return m == identityRequest() ? g_transport->sendFree(m) : g_transport->send(m);
    });
    s.setPacedSink([](const QByteArray &m, int pauseMs) -> quint64 {
        return openedTransport() ? g_transport->sendPaced(m, pauseMs) : 0;
    });
    s.setChannelSource([] { return Key_Piano_Module::MIDI_CH; });
    s.setOutputName([] { return MIDI_OUT_STRING; });
    s.setLamp([] { MidiHooks::outputLamp(); });
    s.setShowVolume([](int value) { MidiHooks::panelVolume(value); });
    s.setHeld([] { return g_held; });
    s.setTakesPieces([] { return !g_transport || g_transport->takesSysexPieces(); });
    return s;
}

void deliver(MidiTransport::Input which, const QByteArray &message)
{
    if (which == MidiTransport::Input::Instrument)
        SysexFilter(message);
    else
        KeyboardThru(message);
}

} // namespace

void setTransport(MidiTransport *transport)
{
    static QMetaObject::Connection routed;
    QObject::disconnect(routed);
    g_transport = transport;
    if (transport == nullptr)
        return;
    routed = QObject::connect(transport, &MidiTransport::messageReceived, transport,
                              [](MidiTransport::Input which, const QByteArray &message) {
                                  if (g_held)
                                      g_waiting.append({which, message});
                                  else
                                      deliver(which, message);
                              });
}

MidiTransport *transport()
{
    return g_transport;
}

MidiInParser &parser()
{
    static MidiInParser p(editorHooks());
    return p;
}

MidiSender &sender()
{
    static MidiSender s = makeSender();
    return s;
}

void SysexFilter(const QByteArray &packet)
{
    parser().SysexFilter(packet);
}

void FirePar(int number, int value)
{
    parser().FirePar(number, value);
}

QTimer *volumeTimer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer;
        timer->setSingleShot(true);
        timer->setInterval(kVolumeDelayMs);
        QObject::connect(timer, &QTimer::timeout, [] { set_CC(); });
    }
    return timer;
}

void set_CC()
{
    parser().set_CC();
}

void KeyboardThru(const QByteArray &packet)
{
    if (packet.isEmpty())
        return;
    const int s = static_cast<quint8>(packet.at(0));
    if (s >= SysexStart) {
        // System messages travel on only with clock thru on, and never SysEx.
        if (s != SysexStart && s != SysexEnd && ClockOn)
            Send_sysex(packet);
        return;
    }
    Send_sysex(packet);
    const int kind = s & StatusMask;
    if (Key_Piano_Module::VPiano_Win && (s & ChannelMask) == Key_Piano_Module::MIDI_CH && packet.size() >= 3
        && (kind == NoteOn || kind == NoteOff)) {
        const int note = static_cast<quint8>(packet.at(1)) & DataMask;
        const bool pressed = kind == NoteOn && static_cast<quint8>(packet.at(2)) != 0;
        if (pressed)
            MidiHooks::pianoNoteOnR(note);
        else
            MidiHooks::pianoNoteOffR(note);
    }
    MidiHooks::keyboardLamp();
}

bool Send_CC(int status, int data1, int data2)
{
    return sender().Send_CC(status, data1, data2);
}

bool Send_PR(int status, int program)
{
    return sender().Send_PR(status, program);
}

bool Send_NRPN(int number, int value)
{
    return sender().Send_NRPN(number, value);
}

void Send_Volume(int channel, int value, bool send)
{
    sender().Send_Volume(channel, value, send);
}

void set_MIDI_cH(int channel)
{
    Key_Piano_Module::MIDI_CH = channel >= 0 && channel <= MaxChannel ? channel : 0;
}

bool Send_sysex(const QByteArray &message)
{
    return sender().Send_sysex(message);
}

bool Send_sysex_told(const QByteArray &message, const std::function<void(bool left, const QString &cause)> &told)
{
    // Handed over while the quit ends the sends (by a run going on from a write that left): it
    // goes nowhere, and nothing is told of it.
    if (g_endingSingles)
        return true;
    // Its own PacedDump, which lives until the transport has told (or gone).
    auto *dump = new PacedDump;
    const quint64 serial = g_singleSerial + 1;
    QObject::connect(dump, &PacedDump::left, dump, [dump, told, serial] {
        dump->deleteLater();
        forgetSingle(serial);
        if (told)
            told(true, QString());
    });
    QObject::connect(dump, &PacedDump::failed, dump, [dump, told, serial](const QString &cause) {
        dump->deleteLater();
        forgetSingle(serial);
        if (told)
            told(false, cause);
    });
    if (dump->send(message, 0)) {
        g_singleSerial = serial;
        g_singles.append(Single{dump, serial, told});
        return true;
    }
    delete dump;
    return false;
}

void endSinglesForQuit()
{
    g_endingSingles = true;
    while (!g_singles.isEmpty()) {
        const Single s = g_singles.takeFirst();
        // Its fate from the output's record; no notice of it follows.
        const bool left = s.dump && s.dump->finish();
        if (s.dump)
            s.dump->deleteLater();
        if (left && s.told)
            s.told(true, QString());
    }
    g_endingSingles = false;
}

int singlesOut()
{
    return int(g_singles.size());
}

quint64 Send_sysex_paced(const QByteArray &message, int pauseMs)
{
    return sender().Send_sysex_paced(message, qMax(0, pauseMs));
}

bool withdrawPaced(quint64 number)
{
    return g_transport && g_transport->withdrawPaced(number);
}

bool finishPaced(quint64 number, int waitMs)
{
    return g_transport && g_transport->finishPaced(number, waitMs);
}

bool Send_sysex_os(const QByteArray &message)
{
    return sender().Send_sysex_os(message);
}

void holdPort()
{
    g_held = true;
}

void releasePort()
{
    g_held = false;
    // A message handled here may hold the port again; the rest then waits once more.
    while (!g_held && !g_waiting.isEmpty()) {
        const auto [which, message] = g_waiting.takeFirst();
        deliver(which, message);
    }
}

bool portHeld()
{
    return g_held;
}

void Show_MIDI_Setup()
{
    MidiHooks::showMidiSetup();
}

void RestoreInitialValues()
{
    MIDI_IN_NUMBER = MIDI_KBD_NUMBER = MIDI_OUT_NUMBER = 0;
    MIDI_IN_STRING.clear();
    MIDI_KBD_STRING.clear();
    MIDI_OUT_STRING.clear();
    MIDIPORT_IN_NAME.fill(QString());
    MIDIPORT_OUT_NAME.fill(QString());
    MIDIPORT_IN_COUNT = MIDIPORT_OUT_COUNT = 0;
    ClockOn = RealTmCnt = VsysexOn = false;
    SYSEXSTR.clear();
    g_held = false;
    g_waiting.clear();
    g_singles.clear();
    Receive_TYPE = 0;
    Win_MIDI_IO = 0;
    Value_SeqPlay = Value_SeqRec = 0;
    MidiInParser &p = parser();
    p.resetNrpn();
    p.VAL_MSB = p.VAL_LSB = p.PAR_ON = 0;
    p.PRMC.clear();
    p.CC_MESS.clear();
    p.sMIDIMes.clear();
    MidiAsks::forget();
}

} // namespace MIDI_Module
