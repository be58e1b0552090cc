// Showing a whole program on the editor and sending whole programs to the instrument's edit
// buffer. Dumps are built only from valid records; nothing here waits for an answer.
#include "core/QVL_PROGRAM.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "core/Seqen_Module.h"
#include "core/Services.h"
#include "params/RIR_5_Module.h"
#include "params/Ror_2_Module.h"
#include "core/ZZZZZ.h"

#include <QDebug>

using namespace ProgramLayout;

namespace {

constexpr int EnvelopeSectionA = 7;
constexpr int EnvelopeSectionB = 8;
constexpr int SequencerSection = 18;

bool sendBuilt(const QByteArray &message, const Services::SysexTold &told = {})
{
    return ZZZZZ::Send_Sysex(message, told);
}

} // namespace

void QVL_PROGRAM::Display_Sound()
{
    if (!OK())
        return;
    Declarations::GonotGuard guard;
    RIR_5_Module::AdaptEffectSection(byteAt(EffectType), byteAt(EffectSync));
    // Raw bytes go into the descriptors unclamped; the painters clamp where they index.
    for (int n = 0; n < Size; ++n)
        if (QvLVirCont *d = Ror_2_Module::Par(n))
            d->xValue = byteAt(n);
    if (QvLVirCont *d = Ror_2_Module::Par(FilterStateLow))
        d->xValue = get_FilterState();
    if (QvLVirCont *d = Ror_2_Module::Par(CutOffLow))
        d->xValue = get_CutOff();

    const bool speech = Services::speechOn();
    if (!speech)
        Services::setLCD(nameText(), Category(),
                         Declaration_Module::FormatPrg(Program_Module::Cur_SBn, Program_Module::Cur_SPr));
    if (Services::sectionVisible(EnvelopeSectionA))
        Services::setEnvelopes(0);
    if (Services::sectionVisible(EnvelopeSectionB))
        Services::setEnvelopes(1);
    if (!speech) {
        Services::sectionRepaint(SequencerSection);
        Services::repaintEditArea();
    }
    if (Seqen_Module::SeqWin_ON)
        Services::sequencerWindowRefresh();
    if (speech)
        Services::speechProgramChanged();
}

bool QVL_PROGRAM::Send_Edit_Program(const QVL_PROGRAM &program, bool show, const Services::SysexTold &told)
{
    const auto notSent = [&told] {
        if (told)
            told(false, QString());
        return false;
    };
    if (!program.OK()) {
        qWarning("Send_Edit_Program: program record is not 4096 bytes; nothing sent");
        return notSent();
    }
    // The caller's program stays as it is: the sequencer switch goes on only in the copy
    // that is sent (and shown) while the sequencer plays.
    QVL_PROGRAM sent(program);
    if (Services::sequencerPlaying())
        sent.TurnOn_Seq();
    const QByteArray message = ZZZZZ::Format_T5_PROGRAM_Edit(sent);
    if (message.isEmpty())
        return notSent();
    Declaration_Module::MIDIOutXBuffer = message;
    Services::undoResetTotal();
    if (show) {
        Declaration_Module::EVL_EDIT.CopyFrom(sent);
        Declaration_Module::EVL_EDIT.Display_Sound();
    }
    // The edit program is the editor's own: it is shown even when the instrument cannot take
    // it (off line the editor goes on editing). Whether it left is the output's to tell, which
    // refuses every send while the connection is lost.
    return sendBuilt(message, told);
}

void QVL_PROGRAM::Send_Edit(const QString &description)
{
    const QByteArray message = ZZZZZ::Format_T5_PROGRAM_Edit(*this);
    if (message.isEmpty())
        return;
    Declaration_Module::MIDIOutXBuffer = message;
    if (!description.isEmpty())
        Services::undoAddData(description);
    Display_Sound();
    sendBuilt(message);
}

void QVL_PROGRAM::Send_UNDO(const QByteArray &block)
{
    if (!SetData(block))
        return; // a snapshot of another size is ignored
    const QByteArray message = ZZZZZ::Format_T5_PROGRAM_Edit(*this);
    Declaration_Module::MIDIOutXBuffer = message;
    Display_Sound();
    if (!message.isEmpty())
        sendBuilt(message);
}

QByteArray QVL_PROGRAM::Format_Program_ROM(int bank, int slot) const
{
    return ZZZZZ::Format_T5_PROGRAM(*this, bank, slot);
}

void QVL_PROGRAM::Talk() const
{
    Services::talkNow(nameText());
}
