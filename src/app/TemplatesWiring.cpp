/*
 * Points the template hooks at the sequencer and filter stores and their windows. Listing reads a
 * store's records directly, while additions and the quit save go through Seq_Lib_Win and
 * Flt_Lib_Win. Each lambda asks for its store or window when called, so connect() itself touches
 * none.
 */
#include "TemplatesWiring.h"

#include "core/Services.h"
#include "midi/MidiHooks.h"
#include "sysex/SysexHooks.h"
#include "templates/Seq_Module.h"
#include "templates/ui/Flt_Lib_Win.h"
#include "templates/ui/Seq_Lib_Win.h"

namespace TemplatesWiring {

void connect()
{
    SysexHooks::sequencerTemplates = [] { return Seq_Module::sequencerStore().records(); };
    SysexHooks::addSequencerTemplate = [](const QByteArray &record) { Seq_Lib_Win::addLoadedTemplate(record); };
    Services::saveSequencerTemplates = [] { return Seq_Lib_Win::saveStoreAtQuit(); };
    SysexHooks::filterTemplates = [] { return Seq_Module::filterStore().records(); };
    SysexHooks::addFilterTemplate = [](const QByteArray &record) { Flt_Lib_Win::addLoadedTemplate(record); };
    Services::saveFilterTemplates = [] { return Flt_Lib_Win::saveStoreAtQuit(); };
    MidiHooks::seqLibPlay = [](int value) { Seq_Lib_Win::showPlayState(value); };
}

} // namespace TemplatesWiring
