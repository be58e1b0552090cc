#include "params/Global_Module.h"

namespace Global_Module {

namespace {
// Incoming global NRPNs are matched against these slots only.
constexpr qint64 LastMatchedSlot = 32;
} // namespace

std::array<std::unique_ptr<VirMainCont>, GlobalSlots> MprV;

qint64 GlobalForNrpn(qint64 nrpn)
{
    if (nrpn < FirstGlobalNrpn)
        return -1;
    for (qint64 i = 0; i <= LastMatchedSlot; ++i) {
        const VirMainCont *g = MprV[size_t(i)].get();
        if (g && g->NRPN == nrpn)
            return i;
    }
    return -1;
}

} // namespace Global_Module
