#include "params/Ror_2_Module.h"

#include "params/RIR_5_Module.h"

namespace Ror_2_Module {

std::array<std::unique_ptr<QvLVirCont>, ParameterCount + 1> ParV;
std::array<qint64, PampSize> PAMP = [] {
    std::array<qint64, PampSize> a{};
    a.fill(-1);
    return a;
}();

std::unique_ptr<QvLOtherCont> VolCntr;
std::unique_ptr<QvLOtherCont> SeqPlayCntr;
std::unique_ptr<QvLOtherCont> SeqRecCntr;
std::unique_ptr<QvLOtherCont> TapCntr;
std::unique_ptr<QvLOtherCont> HoldCntr;
std::unique_ptr<QvLOtherCont> FactCntr;
std::unique_ptr<QvLOtherCont> BankCntr;
std::unique_ptr<QvLOtherCont> ManCntr;
std::array<std::unique_ptr<QvLOtherCont>, ProgramButtonCount> ProgCntr;

qint64 DispIndex = 0;

void Load_P12_Parameters()
{
    // Every unmapped NRPN answers -1, also above the program's numbers: a stray number can never
    // name parameter 0.
    PAMP.fill(-1);
    // A second build resets the same objects, so pointers the panel holds stay valid.
    for (qint64 i = 0; i < ParameterCount; ++i) {
        auto &slot = ParV[size_t(i)];
        if (slot)
            *slot = QvLVirCont();
        else
            slot = std::make_unique<QvLVirCont>();
    }
    ParV[size_t(ParameterCount)].reset();

    RIR_5_Module::ConstructPar();

    for (qint64 j = 0; j < ParameterCount; ++j) {
        const qint64 n = ParV[size_t(j)]->NRPN;
        if (n > 0 && n < PampSize)
            PAMP[size_t(n)] = j;
    }
    // NRPN 0 lands on a name character; received values are clamped to its 32..126.
    PAMP[size_t(NrpnNameFallback)] = NameFallbackParameter;
}

QvLVirCont *Par(qint64 n)
{
    if (n < 0 || n >= ParameterCount)
        return nullptr;
    return ParV[size_t(n)].get();
}

qint64 ParameterForNrpn(qint64 nrpn)
{
    if (nrpn < 0 || nrpn >= PampSize)
        return -1;
    return PAMP[size_t(nrpn)];
}

qint64 ClampReceived(qint64 n, qint64 value)
{
    const QvLVirCont *d = Par(n);
    return d ? d->clampToRange(value) : value;
}

} // namespace Ror_2_Module
