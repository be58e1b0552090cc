#include "banks/Bank_ModuleExchange.h"

#include "banks/BankPicks.h"
#include "core/Declaration_Module.h"
#include "core/ZZZZZ.h"

namespace Bank_Module {

int Exch_Bn_A = -1;
int Exch_Pr_A = 0;
int Exch_Bn_B = -1;
int Exch_Pr_B = 0;
QVL_PROGRAM EXCH_PROG_A;
QVL_PROGRAM EXCH_PROG_B;
bool EXCH_ENA = false;
bool dragprg_OBJ = false;

namespace {

bool inBankMemory(int bank, int program)
{
    return bank >= 0 && bank <= BankPicks::ScratchBank && program >= 0 && program < BankPicks::Programs;
}

} // namespace

std::function<void()> &armExchangeTimer()
{
    static std::function<void()> arm;
    return arm;
}

void Exchange_SetSource_A(int bank, int program)
{
    Exch_Bn_A = bank;
    Exch_Pr_A = program;
}

void Exchange_SetSource_B(int bank, int program)
{
    Exch_Bn_B = bank;
    Exch_Pr_B = program;
}

bool is_Exchange_Ready()
{
    // A slot outside the bank memory (a standalone grid reads as bank -1) is never exchanged.
    if (!inBankMemory(Exch_Bn_A, Exch_Pr_A) || !inBankMemory(Exch_Bn_B, Exch_Pr_B))
        return false;
    if (Exch_Bn_A == Exch_Bn_B && Exch_Pr_A == Exch_Pr_B) {
        EXCH_ENA = false;
        return false;
    }
    return true;
}

void Exchange_Execute()
{
    if (!is_Exchange_Ready())
        return;
    const int a = Exch_Bn_A, pa = Exch_Pr_A, b = Exch_Bn_B, pb = Exch_Pr_B;
    // Both copies are taken before either slot changes.
    EXCH_PROG_A = Declaration_Module::RA5_PROG(a, pa);
    EXCH_PROG_B = Declaration_Module::RA5_PROG(b, pb);
    if (armExchangeTimer())
        armExchangeTimer()();
    EXCH_ENA = true;
    // The instrument's slots first, target before source; a slot takes its new program only once
    // written, and the first write that fails stops the exchange (the user is told). The scratch
    // row lives in the editor only: it changes last, and only when the instrument's side did.
    QList<ZZZZZ::SlotWrite> writes;
    if (b != BankPicks::ScratchBank)
        writes.append({EXCH_PROG_A, b, pb});
    if (a != BankPicks::ScratchBank)
        writes.append({EXCH_PROG_B, a, pa});
    Exch_Bn_A = Exch_Bn_B = Exch_Pr_A = Exch_Pr_B = -1;
    // The scratch row follows once every write has left.
    const QVL_PROGRAM toB = EXCH_PROG_A, toA = EXCH_PROG_B;
    const qsizetype count = writes.size();
    ZZZZZ::Write_Programs(writes, true, [=](int written) {
        if (written != count)
            return;
        if (b == BankPicks::ScratchBank)
            Declaration_Module::RA5_PROG(b, pb) = toB;
        if (a == BankPicks::ScratchBank)
            Declaration_Module::RA5_PROG(a, pa) = toA;
    });
}

void resetExchange()
{
    Exch_Bn_A = Exch_Bn_B = -1;
    Exch_Pr_A = Exch_Pr_B = 0;
    EXCH_PROG_A = QVL_PROGRAM();
    EXCH_PROG_B = QVL_PROGRAM();
    EXCH_ENA = false;
    dragprg_OBJ = false;
}

} // namespace Bank_Module
