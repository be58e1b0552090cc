/*
 * Plugs the transfer code into the hooks through which other parts load banks, read staged
 * selections, send programs and flash the MIDI lamps. Transmit runs and send spools get presenters
 * that hand them to their windows. The lamp hooks share lamps(), which finds or makes the one
 * indicator in the top frame.
 */
#include "TransferWiring.h"

#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "mainwindow/EditX.h"
#include "mainwindow/TopFrame.h"
#include "midi/MidiHooks.h"
#include "prefs/SettingsLinks.h"
#include "sysex/SysexHooks.h"
#include "transfer/TransmitRun.h"
#include "transfer/Transmit_Support.h"
#include "transfer/WinPrgSendSpool.h"
#include "transfer/WinPrgSend_supportModule.h"
#include "transfer/ui/M_TRN.h"
#include "transfer/ui/MIDIIndicator.h"
#include "transfer/ui/PstLoader.h"
#include "transfer/ui/PstSaver.h"
#include "transfer/ui/WinPrgSend.h"

namespace TransferWiring {

namespace {

// The lamps, inside the top frame's lamp place M_INDI (made there on first use).
MIDIIndicator *lamps()
{
    EditX::Window *w = EditX::instance();
    TopFrame *frame = w ? w->DSPL() : nullptr;
    QWidget *place = frame ? frame->M_INDI() : nullptr;
    if (!place)
        return nullptr;
    // The indicator is a child of its place and is deleted with it, so searching the children each
    // time leaves no stale pointer to keep.
    if (auto *found = place->findChild<MIDIIndicator *>())
        return found;
    auto *made = new MIDIIndicator(place);
    made->move(0, 0);
    // A child added to a parent that is already visible stays hidden until it is shown.
    made->show();
    return made;
}

} // namespace

void connect()
{
    // The address is handed over, so the settings work on the live period and not on a copy.
    SettingsLinks::values().TimerSpoolPeriod = &WinPrgSend_supportModule::TimerSpoolPeriod;
    TransmitRun::presenter() = [](TransmitRun &run) { M_TRN::present(run); };
    WinPrgSendSpool::presenter() = [](WinPrgSendSpool &spool) { WinPrgSend::present(spool); };

    // Every load of banks from a file (and the factory presets) ends in the bank loader.
    SysexHooks::loadBanksToBanks = [](const QByteArray &data, const QString &name, int start) {
        PstLoader::PstLoader().Load_BanksToBanks(data, name, start);
    };
    SysexHooks::loadSysexToBanks = [](const QList<QByteArray> &messages, const QString &name, int start) {
        PstLoader::PstLoader().Load_SysexToBanks(messages, name, start);
    };
    // Without a loader window the answer is an empty list, the same as for the saver below.
    LibraryHooks::pstLoaderSelection = [](qint64 bank) {
        PstLoader::Window *loader = PstLoader::instance();
        return loader ? loader->selectedPrograms(int(bank)) : QList<QVL_PROGRAM>();
    };
    LibraryHooks::pstSaverSelection = [](qint64 bank) {
        PstSaver::Window *saver = PstSaver::instance();
        return saver ? saver->selectedPrograms(int(bank)) : QList<QVL_PROGRAM>();
    };

    LibraryHooks::transmitBank = &Transmit_Support::Transmit_One_Bank;

    // The timed program writes of the bank and library lists.
    Services::endSends = &Transmit_Support::endSendsForQuit;
    LibraryHooks::pasteToProgramBank = &WinPrgSendSpool::EXE_PasteToProgramBank;
    LibraryHooks::writeProgramsFromLib = &WinPrgSendSpool::EXE_WriteProgramsFromLib;
    LibraryHooks::initializeProgramsInBank = &WinPrgSendSpool::EXE_Initialize_Programs_In_Bank;

    // The lamps are looked up at each trigger, so MIDI traffic before the main window exists
    // lights nothing and does no harm.
    MidiHooks::inputLamp = [] {
        if (MIDIIndicator *m = lamps())
            m->Trigger_IN();
    };
    MidiHooks::outputLamp = [] {
        if (MIDIIndicator *m = lamps())
            m->Trigger_OUT();
    };
    MidiHooks::keyboardLamp = [] {
        if (MIDIIndicator *m = lamps())
            m->Trigger_KBD();
    };
}

} // namespace TransferWiring
