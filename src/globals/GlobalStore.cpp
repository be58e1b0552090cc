/*
 * Keeps MAIN_PAR in step with the instrument, either from a whole dump or from one NRPN, and
 * passes news on to the widgets through GlobalsHooks. Both routes store first and notify
 * afterwards, and both let setting 2 move the editor's MIDI channel. SetMidiChan runs the other
 * way, from user to instrument.
 */
#include "globals/GlobalStore.h"

#include "globals/GlobalsHooks.h"
#include "midi/MIDI_Module.h"
#include "midi/MidiBytes.h"
#include "params/Global_Module.h"

namespace Global_Module {

namespace {
// F0 10 5A 0F and one more byte before the first setting.
constexpr int DataOffset = 5;
constexpr unsigned char EndOfExclusive = 0xF7;
constexpr qint64 MidiChannelGlobal = 2;

// A setting of the table keeps its value within its range; the others are stored as received.
qint64 storable(size_t n, qint64 value)
{
    const VirMainCont *c = MprV[n].get();
    return c && c->Group == GlobalGroup ? c->clampToRange(value) : value;
}
} // namespace

std::array<qint64, 101> MAIN_PAR{};

void followGlobalChannel(qint64 value)
{
    // Values 0 and 1 both give channel 0; 16 gives 15.
    MIDI_Module::set_MIDI_cH(value == 0 ? 0 : int(value - 1));
}

void Main_Dump(const QByteArray &message)
{
    for (qint64 at = DataOffset, n = 0; at < message.size() && n < qint64(MAIN_PAR.size()); ++at, ++n) {
        // Without the cast, F7 would read as negative where char is signed and never match the
        // closing byte.
        const unsigned char byte = static_cast<unsigned char>(message.at(at));
        if (byte == EndOfExclusive)
            break;
        MAIN_PAR[size_t(n)] = storable(size_t(n), byte);
    }
    // Runs after a short dump too, using whatever setting 2 then holds.
    followGlobalChannel(MAIN_PAR[MidiChannelGlobal]);
    GlobalsHooks::showMidiWindowChannel(int(MAIN_PAR[MidiChannelGlobal]));
    GlobalsHooks::displayMain();
}

qint64 storeReceived(qint64 nrpn, qint64 value)
{
    const qint64 g = GlobalForNrpn(nrpn);
    if (g < 0)
        return -1;
    // The lookup result is tested above because a negative g would index outside MprV.
    value = MprV[size_t(g)]->clampToRange(value);
    MAIN_PAR[size_t(g)] = value;
    if (g == MidiChannelGlobal) {
        followGlobalChannel(value);
        GlobalsHooks::showMidiWindowChannel(int(value));
    }
    return g;
}

void SetMidiChan(qint64 channel)
{
    MIDI_Module::Send_NRPN(MidiBytes::NrpnGlobalMidiChannel, int(channel));
    followGlobalChannel(channel);
}

void resetStore()
{
    MAIN_PAR.fill(0);
}

} // namespace Global_Module
