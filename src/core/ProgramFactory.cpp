/*
 * Builds program records by rule instead of reading them from a file. factoryProgram() starts from
 * blankProgram(), then lets varyVoice(), shapeCategory() and varySequence() write over it in that
 * order, and finally sets the name and category and clamps. One Dice, seeded from the index, runs
 * through these steps, so adding, dropping or moving a draw can change the values drawn after it.
 * factoryPayload() joins the programs and factoryFile() puts the container marks around them.
 */
#include "core/ProgramFactory.h"

#include "core/ProgramFactoryTable.h"
#include "core/QVL_PROGRAM.h"
#include "core/Resources.h"
#include "params/Ror_2_Module.h"

#include <algorithm>

using namespace ProgramLayout;

namespace ProgramFactory {

namespace {

// Category numbers the factory programs shape specially.
enum Category { Pad = 1, Lead = 2, Bass = 3, Keys = 5, Pluck = 7, Arp = 9, Perc = 13, Sfx = 15 };

constexpr int CategoryCount = 16;
constexpr int ProgramsPerBank = 16;
constexpr int Osc1On = 13, Osc2On = 14, Osc1Level = 15, Osc2Level = 16, NoiseOn = 19;
constexpr int Osc1Freq = 1, Osc2Freq = 2, GlideOn = 31, Octave = 156, ProgramVolume = 93;
constexpr int Env1Attack = 81, Env2Attack = 82, Env1Decay = 83, Env2Decay = 84;
constexpr int Env1Sustain = 85, Env2Sustain = 86, Env1Release = 87, Env2Release = 88;
constexpr int ReverbOnByte = 50;

// Small deterministic generator: the same index always gives the same program.
class Dice
{
public:
    // A zero state would stay zero through each shift and XOR, so a zero seed is replaced.
    explicit Dice(quint32 seed) : m_state(seed ? seed : 0x9E3779B9u) {}
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // An empty or one-value range returns lo without a draw, so the sequence does not advance.
    // between(20, 90) takes the remainder by 71 and adds 20.
    int between(int lo, int hi) { return hi <= lo ? lo : lo + int(next() % quint32(hi - lo + 1)); }
    bool chance(int percent) { return int(next() % 100) < percent; }

private:
    quint32 m_state;
};

void setTwoBytes(QByteArray &r, int low, int value)
{
    // Low byte first: 1000 is stored as 232 and 3, since 3 * 256 + 232 = 1000.
    r[low] = char(value & 0xFF);
    r[low + 1] = char((value >> 8) & 0xFF);
}

int twoBytes(const QByteArray &r, int low)
{
    return quint8(r.at(low)) + 256 * quint8(r.at(low + 1));
}

void setName(QByteArray &r, const QByteArray &name)
{
    // Padded before it is cut, so short and long names both give exactly NameLength bytes.
    const QByteArray padded = (name + QByteArray(NameLength, ' ')).left(NameLength);
    std::copy(padded.cbegin(), padded.cend(), r.begin() + NameStart);
}

// Every drawn voice control gets a value anywhere in its range, half of them at least.
void varyVoice(QByteArray &r, Dice &dice)
{
    for (int n = 1; n < NameStart; ++n) {
        // The 50 % draw comes last in the test, so numbers without a drawn control or a range use
        // up no draw.
        const QvLVirCont *d = Ror_2_Module::Par(n);
        if (!d || d->CntType < 0 || d->Max <= d->Min || !dice.chance(50))
            continue;
        const int v = dice.between(int(d->Min), int(d->Max));
        if (n == CutOffLow || n == FilterStateLow)
            setTwoBytes(r, n, v);
        else
            r[n] = char(v);
    }
}

void shapeCategory(QByteArray &r, int category, Dice &dice)
{
    // Every program sounds: at least one oscillator on and audible, a sensible volume.
    r[Osc1On] = 1;
    r[Osc1Level] = char(dice.between(70, 127));
    r[ProgramVolume] = char(dice.between(90, 115));
    switch (category) {
    case Pad:
        // Values above 127 do not fit a signed char, so readers must go through quint8, as
        // clampToCatalogue() does.
        r[Env1Attack] = r[Env2Attack] = char(dice.between(120, 220));
        r[Env1Release] = r[Env2Release] = char(dice.between(120, 220));
        r[ReverbOnByte] = 1;
        break;
    case Lead:
        r[GlideOn] = 1;
        r[Osc2On] = 1;
        r[Osc2Level] = char(dice.between(70, 127));
        break;
    case Bass:
        r[Osc1Freq] = char(dice.between(0, 12));
        r[Osc2Freq] = char(dice.between(0, 12));
        r[Octave] = 1;
        break;
    case Keys:
    case Pluck:
    case Perc:
        r[Env1Attack] = r[Env2Attack] = 0;
        r[Env1Decay] = r[Env2Decay] = char(dice.between(20, 90));
        r[Env1Sustain] = r[Env2Sustain] = char(category == Keys ? dice.between(40, 90) : 0);
        break;
    case Sfx:
        r[NoiseOn] = 1;
        break;
    default:
        break;
    }
    // The sequencer and the arpeggiator are never both on.
    r[ArpOn] = category == Arp ? 1 : 0;
    r[SeqOn] = (category != Arp && dice.chance(15)) ? 1 : 0;
}

void varySequence(QByteArray &r, Dice &dice)
{
    r[SeqLength] = char(dice.between(1, SeqSteps));
    for (int t = 0; t < SeqTracks; ++t)
        for (int s = 0; s < SeqSteps; ++s) {
            // Tracks lie one after another, SeqSteps bytes each; only the first gets notes, the
            // others are set to zero.
            r[SeqStepNotes + SeqSteps * t + s] = char(t == 0 ? dice.between(36, 84) : 0);
            r[SeqStepVels + SeqSteps * t + s] = char(t == 0 ? dice.between(60, 127) : 0);
        }
    // The two draws can run in either order, since AND gives the same byte both ways.
    for (int k = 0; k < SeqFlagBytesPerTrack; ++k)
        r[SeqRestFlags + k] = char(dice.next() & dice.next() & 0xFF); // a quarter of the steps rest
}

} // namespace

void clampToCatalogue(QByteArray &record)
{
    if (record.size() != RecordSize)
        return;
    for (int n = 0; n < RecordSize; ++n) {
        const QvLVirCont *d = Ror_2_Module::Par(n);
        if (!d || d->Max <= d->Min)
            continue;
        if (n == CutOffLow || n == FilterStateLow)
            setTwoBytes(record, n, int(d->clampToRange(twoBytes(record, n))));
        else
            record[n] = char(d->clampToRange(quint8(record.at(n))));
    }
}

QByteArray blankProgram()
{
    QByteArray r(RecordSize, '\0');
    for (const auto &pv : ProgramFactoryTable::BlankVoice) {
        if (pv.number == CutOffLow || pv.number == FilterStateLow)
            setTwoBytes(r, pv.number, pv.value);
        else
            r[pv.number] = char(pv.value);
    }
    for (int s = 0; s < SeqSteps; ++s) {
        r[SeqStepNotes + s] = char(ProgramFactoryTable::BlankSeqNote);
        r[SeqStepVels + s] = char(ProgramFactoryTable::BlankSeqVelocity);
    }
    setName(r, QByteArray(BlankName));
    // Qualified, because the plain name here is the enum above and not the byte's position.
    r[ProgramLayout::Category] = 0;
    clampToCatalogue(r);
    return r;
}

QByteArray factoryProgram(int index)
{
    index = std::clamp(index, 0, FactoryPrograms - 1);
    // Index 37 gives category 5 and, further down, second word 37 / 16 = 2.
    const int category = index % CategoryCount;
    // The multiplier is odd, so different indexes give different seeds in 32 bits.
    Dice dice(quint32(index + 1) * 2654435761u);
    QByteArray r = blankProgram();
    varyVoice(r, dice);
    shapeCategory(r, category, dice);
    varySequence(r, dice);
    setName(r, QByteArray(ProgramFactoryTable::CategoryWords[category]) + ' '
                   + ProgramFactoryTable::SecondWords[index / ProgramsPerBank]);
    r[ProgramLayout::Category] = char(category);
    clampToCatalogue(r);
    return r;
}

QByteArray factoryPayload()
{
    QByteArray payload;
    payload.reserve(Resources::FactoryPayloadSize);
    for (int i = 0; i < FactoryPrograms; ++i)
        payload += factoryProgram(i);
    return payload;
}

QByteArray factoryFile()
{
    const QByteArray payload = factoryPayload();
    // A mark inside the payload would make its ends ambiguous, so the result is then empty and the
    // caller has to check for it.
    if (payload.contains(Resources::ContainerClose) || payload.contains(Resources::ContainerOpen))
        return QByteArray();
    return QByteArray(Resources::ContainerOpen) + payload + QByteArray(Resources::ContainerClose);
}

} // namespace ProgramFactory
