#pragma once
// Construction of the parameter catalogue: the section builders that describe every program
// parameter, the sequencer bytes and the global settings, the parameter groups, the model
// switch and the effect section's type-dependent captions and ranges.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace RIR_5_Module {

// Fills the catalogue (called by Ror_2_Module::Load_P12_Parameters).
void ConstructPar();

// Section builders, in the order ConstructPar runs them.
void prep_OSC();
void prep_GLIDE();
void prep_xMOD();
void prep_FILTER();
void prep_OVERD();
void prep_LFO();   // prep_LFO_K for the keyboard (90), prep_LFO_M for anything else
void prep_LFO_K();
void prep_LFO_M();
void prep_ARP();
void prep_FX();
void prep_REV();
void prep_CLOCK();
void prep_MOD();
void prep_ENV();
void prep_UNISON();
void prep_SQS();
void prep_LCD();
void prep_MISC();
void ConstructSeq();
void ConstructMain();

// Name of a parameter group; "" for a number without one.
QString ParGroupName(qint64 group);

// The blank program: the whole content of the resource "Basic ProgramRir5.rir5_prog".
QByteArray BasicProgram();

// Switches the LFO rows to the keyboard (90) or module (any other value) layout. The rebuilt
// rows show the edit program's values again (without sending) and section 12 is laid out again.
void Reset_Model(qint64 model);

// Adapts the effect section's descriptors 44..48 to effect type t (byte 43) and the sync switch
// (value of 47): captions, the ranges of 45 and 46, and which of 45/47/48 are visible.
// A type above 12 (or below 0) changes nothing and answers false. Setting a value on the
// catalogue's descriptor 43 or 47 (QvLVirCont::setValue) runs it by itself.
bool AdaptEffectSection(qint64 effectType, qint64 syncValue);

} // namespace RIR_5_Module
