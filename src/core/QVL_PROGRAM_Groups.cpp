// Copying parts of one program into another: the section clipboard of the panel's context
// menus, the sequencer clipboard, and the patch maker's group and whole-voice assembly.
#include "core/QVL_PROGRAM.h"

#include "core/Declaration_Module.h"
#include "core/Extra_FunctionsModule.h"
#include "core/Services.h"
#include "params/Ror_2_Module.h"

using namespace ProgramLayout;

namespace {

enum class PastePath { None, Control, Record };

// How a section's paste reaches the program: through each parameter's control (clamped,
// one NRPN each) or straight into the record (clamped, no NRPN; the caller sends the program).
//   section   path
PastePath pathOf(int section)
{
    switch (section) {
    case 1:  return PastePath::Control;  // oscillators
    case 2:  return PastePath::Control;  // cross-modulation
    case 4:  return PastePath::Record;   // mixer and filter
    case 6:  return PastePath::Record;   // envelope routing
    case 7:  return PastePath::Control;  // envelopes
    case 8:  return PastePath::Control;  // (no parameters)
    case 10: return PastePath::Control;  // effect
    case 11: return PastePath::Control;  // reverb
    case 12: return PastePath::Control;  // LFOs
    case 13: return PastePath::Record;   // modulation slots
    case 14: return PastePath::Control;  // clock
    case 15: return PastePath::Control;  // arpeggiator
    case 16: return PastePath::Control;  // glide, pitch bend, octave
    case 17: return PastePath::Record;   // unison
    default: return PastePath::None;
    }
}

constexpr int NameSection = 100;
constexpr int CategorySection = 101;

bool isTwoByteLow(int n)
{
    return n == CutOffLow || n == FilterStateLow;
}

int sectionOf(int n)
{
    const QvLVirCont *d = Ror_2_Module::Par(n);
    return d ? int(d->Section) : 0;
}

} // namespace

void QVL_PROGRAM::Copy_Fun_Group(int section)
{
    using namespace Extra_FunctionsModule;
    if (section < 0 || section >= GroupSlots || !OK())
        return;
    if (section == SeqSection) {
        Copy_OK_GRP[SeqSection] = true;
        Copy_Sequencer_Data();
        return;
    }
    Copy_Group[section].CopyFrom(*this);
    Copy_OK_GRP[section] = true;
}

void QVL_PROGRAM::Paste_Fun_Group(const QByteArray &source, int section, bool show, bool send)
{
    if (section == Extra_FunctionsModule::SeqSection) {
        if (Declaration_Module::SEQ_COPY.OK())
            Paste_Sequencer(Declaration_Module::SEQ_COPY, false, true, true);
        return;
    }
    if (source.size() != Size || !OK())
        return;
    const PastePath path = pathOf(section);
    const bool onEdit = this == &Declaration_Module::EVL_EDIT;
    for (int n = 0; path != PastePath::None && n < VoiceParamCount; ++n) {
        QvLVirCont *d = Ror_2_Module::Par(n);
        if (!d || d->Section != section)
            continue;
        const int v = quint8(source.at(n));
        if (path == PastePath::Record) {
            // A template or a clipboard slot may hold values the instrument refuses: each one
            // lands within its parameter's range (a two-byte value as a whole).
            if (isTwoByteLow(n)) {
                const int whole = v + 256 * quint8(source.at(n + 1));
                const int kept = d->Max > d->Min ? int(d->clampToRange(whole)) : whole;
                setByte(n + 1, kept / 256);
                setByte(n, kept % 256);
            } else {
                setByte(n, d->Max > d->Min ? int(d->clampToRange(v)) : v);
            }
        } else if (onEdit) {
            Services::paramChangeDispatch(n, int(d->NRPN), int(d->clampToRange(v)));
        } else {
            setByte(n, int(d->clampToRange(v)));
        }
    }
    if (show)
        Display_Sound();
    if (send)
        Send_Edit_Program(*this, false);
}

void QVL_PROGRAM::Copy_Sequencer_Data() const
{
    if (OK())
        Declaration_Module::SEQ_COPY.CopyFrom(*this);
}

void QVL_PROGRAM::Paste_Sequencer(const QVL_PROGRAM &source, bool turnOn, bool show, bool send)
{
    if (!source.OK() || !OK())
        return;
    // A record from a file or a template may hold values the instrument cannot take: each
    // sequencer byte is brought into its parameter's range before it is stored and sent.
    for (int i = SeqCopyStart; i < Size; ++i) {
        int v = source.byteAt(i);
        if (i <= SeqEnd)
            if (const QvLVirCont *d = Ror_2_Module::Par(i))
                v = int(d->clampToRange(v));
        setByte(i, v);
    }
    if (turnOn)
        TurnOn_Seq();
    if (send)
        Send_Edit_Program(*this, show);
    else if (show)
        Display_Sound();
}

void QVL_PROGRAM::PM_Fun_SetGroup(int group, const QVL_PROGRAM &source)
{
    if (group <= 0 || !source.OK() || !OK())
        return;
    for (int i = 0; i < Size; ++i) {
        const QvLVirCont *d = Ror_2_Module::Par(i);
        if (!d || d->Group != group)
            continue;
        setByte(i, source.byteAt(i));
        if (isTwoByteLow(i))
            setByte(i + 1, source.byteAt(i + 1));
    }
}

void QVL_PROGRAM::PM_Fun_SetLayer(const QVL_PROGRAM &source)
{
    if (!source.OK() || !OK())
        return;
    for (int i = 0; i < Size; ++i) {
        const int section = sectionOf(i);
        const bool nameOrCategory = section == NameSection || section == CategorySection
            || (section == 0 && i >= NameStart && i <= ProgramLayout::Category);
        if (!nameOrCategory)
            setByte(i, source.byteAt(i));
    }
}
