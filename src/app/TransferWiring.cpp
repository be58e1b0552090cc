#include "TransferWiring.h"

#include "core/Services.h"
#include "prefs/SettingsLinks.h"
#include "sysex/SysexHooks.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSend_supportModule.h"
#include "transfer/ui/M_TRN.h"

namespace TransferWiring {

namespace {

// The bank loader window that lists and sends what a file put into the staging banks.
void bankLoaderNotBuilt()
{
    Services::tellUser(QStringLiteral("The Bank Loader window is not built yet: the programs were staged but cannot be shown."));
}

} // namespace

void connect()
{
    SettingsLinks::values().TimerSpoolPeriod = &WinPrgSend_supportModule::TimerSpoolPeriod;
    TransmitRun::presenter() = [](TransmitRun &run) { M_TRN::present(run); };
    SysexHooks::loadBanksToBanks = [](const QByteArray &data, const QString &, int) {
        Transmit_Support::LoadBankColection(data);
        bankLoaderNotBuilt();
    };
    SysexHooks::loadSysexToBanks = [](const QList<QByteArray> &messages, const QString &, int) {
        Transmit_Support::LoadSysexColection(messages);
        bankLoaderNotBuilt();
    };
}

} // namespace TransferWiring
