#include "editor/PanelHooks.h"

#include "midi/Key_Piano_Module.h"
#include "midi/MIDI_Module.h"
#include "params/ui/Ror_2_Module_Menus.h"

#include <QCursor>

namespace PanelHooks {

std::function<bool()> bankPanelDimmed;
std::function<void(bool)> setBankPanelDimmer;
std::function<void(int)> organizeEdit;
std::function<void()> hideEnvelopes;
std::function<void(int, const QRect &)> placeEnvelope;
std::function<void(int)> setParamBarScroll;
std::function<void(int)> setEditFrameScroll;
std::function<void(int)> setEditFrameRange;
std::function<QSize()> editPaneSize;
std::function<void()> showEditArea;
std::function<int()> programDisplayWidth;
std::function<void(int, int)> placeProgramDisplay;
std::function<void()> focusMainWindow;
std::function<void(const QString &)> editorsListMenu;
std::function<void(int, int, int)> accessPRO;
std::function<void()> showMidiSetup;
std::function<void()> showSequencer;
std::function<void()> lastChanged;
std::function<void(qint64, qint64, bool)> selectBankProgram;
std::function<void(qint64, qint64, bool)> sendVolume;
std::function<void(qint64, bool)> seqStartStop;
std::function<void(qint64, bool)> seqRecord;
std::function<qint64()> seqPlayState;
std::function<qint64()> seqRecState;
std::function<qint64()> midiChannel;
std::function<void(qint64, qint64)> sendNRPN;
std::function<void(int, int, int)> sendCC;
std::function<void(int, int)> sendPR;
std::function<qint64(qint64, qint64, qint64)> menuParameter;
std::function<QPoint()> popupPosition;

void resetToDefaults()
{
    // Set by the bank list panel's wiring; empty until then.
    bankPanelDimmed = nullptr;
    setBankPanelDimmer = nullptr;
    organizeEdit = [](int) {};
    hideEnvelopes = [] {};
    placeEnvelope = [](int, const QRect &) {};
    setParamBarScroll = [](int) {};
    setEditFrameScroll = [](int) {};
    setEditFrameRange = [](int) {};
    editPaneSize = [] { return QSize(); };
    showEditArea = [] {};
    programDisplayWidth = [] { return 0; };
    placeProgramDisplay = [](int, int) {};
    focusMainWindow = [] {};
    editorsListMenu = [](const QString &) {};
    accessPRO = [](int, int, int) {};
    showMidiSetup = [] { MIDI_Module::Show_MIDI_Setup(); };
    showSequencer = [] {};
    lastChanged = [] {};
    selectBankProgram = [](qint64, qint64, bool) {};
    sendVolume = [](qint64 channel, qint64 value, bool send) {
        MIDI_Module::Send_Volume(int(channel), int(value), send);
    };
    seqStartStop = [](qint64 value, bool send) { MIDI_Module::Seq_Start_Stop(int(value), send); };
    seqRecord = [](qint64 value, bool send) { MIDI_Module::Seq_Record(int(value), send); };
    seqPlayState = [] { return qint64(MIDI_Module::Value_SeqPlay); };
    seqRecState = [] { return qint64(MIDI_Module::Value_SeqRec); };
    midiChannel = [] { return qint64(Key_Piano_Module::MIDI_CH); };
    sendNRPN = [](qint64 nrpn, qint64 value) {
        if (nrpn >= 0)
            MIDI_Module::Send_NRPN(int(nrpn), int(value));
    };
    sendCC = [](int status, int data1, int data2) { MIDI_Module::Send_CC(status, data1, data2); };
    sendPR = [](int status, int program) { MIDI_Module::Send_PR(status, program); };
    menuParameter = [](qint64 kind, qint64 xOffset, qint64 yOffset) {
        return Ror_2_Module::Menu_Parameter(kind, xOffset, yOffset);
    };
    popupPosition = [] { return QCursor::pos(); };
}

namespace {
const bool g_defaults = (resetToDefaults(), true);
} // namespace

} // namespace PanelHooks
