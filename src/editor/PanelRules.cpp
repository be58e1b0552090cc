/*
 * Shows or hides alternate controls from the current edit state alone, so a rule can be run again
 * at any time with the same result.
 */
#include "editor/PanelRules.h"

#include "core/Declaration_Module.h"
#include "params/Ror_2_Module.h"

namespace PanelRules {

namespace {

void setShown(qint64 number, bool shown)
{
    if (QvLVirCont *c = Ror_2_Module::Par(number))
        c->setVisible(shown);
}

void applyRate(qint64 syncByte, qint64 freeRate, qint64 syncedRate)
{
    const bool synced = Declaration_Module::EVL_EDIT.byteAt(int(syncByte)) != 0;
    // Hides one knob before showing the other: with byte 64 at 0, control 68 goes and 58 appears.
    setShown(synced ? freeRate : syncedRate, false);
    setShown(synced ? syncedRate : freeRate, true);
}

} // namespace

void applyLfoRates()
{
    applyRate(kLfo1Sync, kLfo1Rate, kLfo1SyncedRate);
    applyRate(kLfo2Sync, kLfo2Rate, kLfo2SyncedRate);
}

void applyAuxDestination()
{
    // Without a routing control the selector is hidden, as at value 0.
    const QvLVirCont *routing = Ror_2_Module::Par(kEnvRouting);
    setShown(kAuxDestination, routing != nullptr && routing->xValue > 0);
}

void applyAll()
{
    applyLfoRates();
    applyAuxDestination();
}

void parameterChanged(qint64 number)
{
    if (number == kLfo1Sync || number == kLfo2Sync)
        applyLfoRates();
    else if (number == kEnvRouting)
        applyAuxDestination();
}

} // namespace PanelRules
