#pragma once
// The instrument's global settings as it last reported them, the reader of its global-settings
// dump and the channel choice of the MIDI setup window. The descriptors and value texts of the
// settings are in params/Global_Module.h.
#include <QByteArray>
#include <QtGlobal>

#include <array>

namespace Global_Module {

// Value of global n (byte 5 + n of the dump), as received; settings of the table are kept
// within their range. All 0 until the first dump or NRPN.
extern std::array<qint64, 101> MAIN_PAR;

// Reads a whole global-settings message (F0 … 0F … F7): the data bytes from offset 5 up to the
// closing F7, at most 101, into MAIN_PAR; then the editor's channel follows setting 2, an open
// MIDI setup window shows it and the pane shows every value. Nothing is sent.
void Main_Dump(const QByteArray &message);

// A channel picked in the MIDI setup window (0 all channels, 1..16): sent to the instrument as
// setting 2 on the channel used so far, then made the editor's channel. MAIN_PAR stays as it is.
void SetMidiChan(qint64 channel);

// One global received as NRPN: its value, kept within the setting's range, is stored; setting 2
// also moves the editor's channel and an open MIDI setup window's channel box. The global's
// number, or -1 (nothing stored) when no setting carries nrpn.
qint64 storeReceived(qint64 nrpn, qint64 value);

// The editor's channel for a value of setting 2: 0 for all channels, else channel - 1.
void followGlobalChannel(qint64 value);

// Back to the state at start (tests).
void resetStore();

} // namespace Global_Module
