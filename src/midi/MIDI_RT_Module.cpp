#include "midi/MIDI_RT_Module.h"

#include "midi/MIDI_Module.h"
#include "midi/MidiAsks.h"
#include "midi/MidiController.h"
#include "midi/MidiTransport.h"
#include "midi/Module_MIDI.h"

#include <algorithm>

using namespace MIDI_Module;

namespace MIDI_RT_Module {

namespace {

MidiTransport *client()
{
    MidiTransport *t = transport();
    return t && t->hasClient() ? t : nullptr;
}

void fillNames(const QStringList &names, int &count, std::array<QString, PortNameSlots> &table)
{
    count = static_cast<int>(names.size());
    const int listed = std::min(count, MaxListedPorts);
    for (int k = 0; k < listed; ++k)
        table[static_cast<std::size_t>(k + 1)] = names.at(k);
}

int listedCount(int count)
{
    return std::min(count, MaxListedPorts);
}

// What the setup window shows of the last listing: the rows, and each chosen port's name, row and
// whether it is connected. A change of any of it is told (MidiController::portsChanged).
struct Shown {
    QStringList outs;
    QStringList ins;
    std::array<QString, 3> chosen;
    std::array<int, 3> rows{-1, -1, -1};
    std::array<bool, 3> waiting{};
    bool operator==(const Shown &) const = default;
};
Shown g_shown;

QStringList rowsOf(const std::array<QString, PortNameSlots> &names, int count)
{
    QStringList rows;
    for (int k = 0; k < listedCount(count); ++k)
        rows << names[static_cast<std::size_t>(k + 1)];
    return rows;
}

} // namespace

void GetDeviceNames()
{
    MidiTransport *t = client();
    if (t == nullptr)
        return;
    fillNames(t->destinations(), MIDIPORT_OUT_COUNT, MIDIPORT_OUT_NAME);
    fillNames(t->sources(), MIDIPORT_IN_COUNT, MIDIPORT_IN_NAME);
    // The rows (the setup window shows them, lit when connected) and the names (saved) follow the
    // chosen ports as the transport finds them in this listing: a list grown or shrunk moves them,
    // and another client of their name come or gone renames a connected one. A chosen port not
    // connected (awaited, refused, gone, cut) has the row the transport would take it back on, if
    // any (never another client's port of its name), and keeps the name it was chosen under.
    using Input = MidiTransport::Input;
    const struct {
        QString open;
        int row;
        bool waiting;
        const std::array<QString, PortNameSlots> &names;
        int count;
        int &number;
        QString &string;
    } ports[] = {
        {t->outputName(), t->chosenOutputRow(), t->outputWaiting(), MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT,
         MIDI_OUT_NUMBER, MIDI_OUT_STRING},
        {t->inputName(Input::Instrument), t->chosenInputRow(Input::Instrument), t->inputWaiting(Input::Instrument),
         MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT, MIDI_IN_NUMBER, MIDI_IN_STRING},
        {t->inputName(Input::Keyboard), t->chosenInputRow(Input::Keyboard), t->inputWaiting(Input::Keyboard),
         MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT, MIDI_KBD_NUMBER, MIDI_KBD_STRING},
    };
    Shown now{rowsOf(MIDIPORT_OUT_NAME, MIDIPORT_OUT_COUNT), rowsOf(MIDIPORT_IN_NAME, MIDIPORT_IN_COUNT), {}, {}, {}};
    for (std::size_t i = 0; i < std::size(ports); ++i) {
        const auto &p = ports[i];
        const int row = p.open.isEmpty() || p.row >= listedCount(p.count) ? -1 : p.row;
        p.number = row;
        if (row >= 0 && !p.waiting)
            p.string = p.names[static_cast<std::size_t>(row + 1)];
        now.chosen[i] = p.open;
        now.rows[i] = row;
        now.waiting[i] = p.waiting;
    }
    if (now == g_shown)
        return;
    g_shown = std::move(now);
    emit Module_MIDI::controller().portsChanged();
}

void MIDI_OUT_DEACTIVATE()
{
    if (MidiTransport *t = transport())
        t->closeOutput();
}

void MIDI_IN_DEACTIVATE()
{
    if (MidiTransport *t = transport())
        t->closeInput(MidiTransport::Input::Instrument);
}

void MIDI_KBD_DEACTIVATE()
{
    if (MidiTransport *t = transport())
        t->closeInput(MidiTransport::Input::Keyboard);
}

void MIDI_OUT_ACTIVATE()
{
    // What was asked on the ports before is no longer on its way.
    MidiAsks::connectionChanged();
    MIDI_OUT_DEACTIVATE();
    if (MIDI_OUT_NUMBER < 0) {
        MIDI_OUT_STRING.clear();
        return;
    }
    MidiTransport *t = client();
    if (t == nullptr || MIDI_OUT_NUMBER >= listedCount(MIDIPORT_OUT_COUNT))
        return;
    if (t->openOutputAt(MIDI_OUT_NUMBER))
        MIDI_OUT_STRING = MIDIPORT_OUT_NAME[static_cast<std::size_t>(MIDI_OUT_NUMBER + 1)];
}

void MIDI_IN_ACTIVATE()
{
    // What was asked on the ports before is no longer on its way.
    MidiAsks::connectionChanged();
    MIDI_IN_DEACTIVATE();
    if (MIDI_IN_NUMBER < 0) {
        MIDI_IN_STRING.clear();
        return;
    }
    // The keyboard's source chosen for the instrument: the keyboard port gives it up.
    if (MIDI_IN_NUMBER == MIDI_KBD_NUMBER) {
        MIDI_KBD_DEACTIVATE();
        MIDI_KBD_STRING.clear();
        MIDI_KBD_NUMBER = -1;
    }
    MidiTransport *t = client();
    if (t == nullptr || MIDI_IN_NUMBER >= listedCount(MIDIPORT_IN_COUNT))
        return;
    if (t->openInputAt(MidiTransport::Input::Instrument, MIDI_IN_NUMBER))
        MIDI_IN_STRING = MIDIPORT_IN_NAME[static_cast<std::size_t>(MIDI_IN_NUMBER + 1)];
}

void MIDI_KBD_ACTIVATE()
{
    MIDI_KBD_DEACTIVATE();
    // One source never serves as instrument input and keyboard input at once.
    if (MIDI_KBD_NUMBER < 0 || MIDI_KBD_NUMBER == MIDI_IN_NUMBER) {
        MIDI_KBD_STRING.clear();
        return;
    }
    MidiTransport *t = client();
    if (t == nullptr || MIDI_KBD_NUMBER >= listedCount(MIDIPORT_IN_COUNT))
        return;
    if (t->openInputAt(MidiTransport::Input::Keyboard, MIDI_KBD_NUMBER))
        MIDI_KBD_STRING = MIDIPORT_IN_NAME[static_cast<std::size_t>(MIDI_KBD_NUMBER + 1)];
    else
        MIDI_KBD_STRING.clear();
}

void AwaitSavedPorts()
{
    MidiTransport *t = transport();
    if (t == nullptr)
        return;
    // Not open, whatever the numbers say: without a client (a MIDI reset over a server that does
    // not answer) they come from the last client's listing.
    if (t->outputName().isEmpty() && !MIDI_OUT_STRING.isEmpty())
        t->awaitOutput(MIDI_OUT_STRING);
    if (t->inputName(MidiTransport::Input::Instrument).isEmpty() && !MIDI_IN_STRING.isEmpty())
        t->awaitInput(MidiTransport::Input::Instrument, MIDI_IN_STRING);
    // One source never serves as instrument input and keyboard input at once.
    if (t->inputName(MidiTransport::Input::Keyboard).isEmpty() && !MIDI_KBD_STRING.isEmpty()
        && MIDI_KBD_STRING.compare(MIDI_IN_STRING, Qt::CaseInsensitive) != 0)
        t->awaitInput(MidiTransport::Input::Keyboard, MIDI_KBD_STRING);
}

void PortsBack()
{
    MidiTransport *t = client();
    if (t == nullptr)
        return;
    GetDeviceNames();
    if (!t->outputName().isEmpty())
        Poll();
}

bool KillMIDI(Ending ending)
{
    Module_MIDI::CancelStartPorts();
    // A reset asks again once the instrument answers after it; the quit asks nothing more.
    MidiAsks::forget();
    if (ending == Ending::Reset)
        Module_MIDI::ResetBegun();
    // Saved under the names the chosen ports have now (another client of their name come or gone
    // since they were chosen renames them), so that the next start finds the same ones.
    if (MidiTransport *t = transport()) {
        for (const auto &[open, string] : {std::pair{t->outputName(), &MIDI_OUT_STRING},
                                           std::pair{t->inputName(MidiTransport::Input::Instrument), &MIDI_IN_STRING},
                                           std::pair{t->inputName(MidiTransport::Input::Keyboard), &MIDI_KBD_STRING}}) {
            if (!open.isEmpty())
                *string = open;
        }
    }
    const bool written = Module_MIDI::writeSettings ? Module_MIDI::writeSettings() : true;
    if (MidiTransport *t = transport()) {
        // Ports before the client.
        t->closeOutput();
        t->closeInput(MidiTransport::Input::Instrument);
        t->closeInput(MidiTransport::Input::Keyboard);
        if (ending == Ending::Quit)
            t->shutdownForQuit();
        else
            t->shutdown();
    }
    return written;
}

bool DeviceList_Changed()
{
    if (client() == nullptr)
        return false;
    const Shown before = g_shown;
    GetDeviceNames();
    return g_shown.outs != before.outs || g_shown.ins != before.ins;
}

} // namespace MIDI_RT_Module
