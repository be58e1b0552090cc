#pragma once
// The eleven document file types of the editor, made once and read through their accessors.
#include "core/T5FileType.h"

#include <QList>

namespace T5_FileTypes {

// Makes the eleven types (the accessors also make them on first use).
void _Initialize();

const T5FileType &T5_SingleProgram();        // "RIR-5 Program"             .rir5_prog
const T5FileType &T5_ProgramBank();          // "RIR-5 Program Bank"        .rir5_bank
const T5FileType &T5_Library();              // "RIR-5 Program Library"     .rir5_lib
const T5FileType &RawSysex();                // "Raw Sysex Data"            .syx
const T5FileType &T5_AllData();              // "RIR-5 All Banks Data"      .rir5
const T5FileType &T5SequencerTemplates();    // "RIR-5 Sequencer Templates" .rir5_seq
const T5FileType &T5FilterTemplates();       // "RIR-5 Filter Templates"    .rir5_filter
const T5FileType &T5ArpTemplates();          // "RIR-5 Arp Templates"       .rir5_arp
const T5FileType &BankCollection();          // "RIR-5 Bank Collection"     .rir_5_banks
const T5FileType &RIR5Banks();               // "RIR-5 Banks"               .syx;.rir5_bank
const T5FileType &duro5SequencerTemplates(); // "DURO 5 Sequencer Templates" .duro5_seq

// True when `path` names a file of a kind the editor writes at any size (library, bank
// collection, sequencer and filter templates): such a file is read whatever its size.
bool writtenAtAnySize(const QString &path);

// All eleven in the order they are made.
QList<const T5FileType *> all();

} // namespace T5_FileTypes
