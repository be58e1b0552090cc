/*
 * Builds program dumps and gathers them in the shared Q_BANK_Q, which keeps growing across calls
 * until a bank is formatted with fresh set.
 */
#include "sysex/ZUV_Format.h"

#include "core/Declaration_Module.h"
#include "core/ZZZZZ.h"

namespace ZUV_Format {

QList<QByteArray> Q_BANK_Q;

bool Format_Program_Set(const QVL_PROGRAM &program, int bank, int prog)
{
    const QByteArray dump = ZZZZZ::Format_T5_PROGRAM(program, bank, prog);
    if (dump.isEmpty())
        return false;
    Q_BANK_Q.append(dump);
    return true;
}

int Format_Program_Bank(int bank, bool fresh)
{
    if (fresh)
        Q_BANK_Q.clear();
    // A result below 16 means that slots were skipped, so list positions no longer match program
    // numbers.
    int appended = 0;
    for (int prog = 0; prog < Declaration_Module::BankSlots; ++prog) {
        if (Format_Program_Set(Declaration_Module::RA5_PROG(bank, prog), bank, prog))
            ++appended;
    }
    return appended;
}

} // namespace ZUV_Format
