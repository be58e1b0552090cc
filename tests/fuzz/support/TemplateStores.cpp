/*
 * Points the SysexHooks template callbacks at the sequencer and filter stores; each callback asks
 * Seq_Module for its store when called, so no store is captured at wiring time.
 */
#include "fuzz/support/TemplateStores.h"

#include "sysex/SysexHooks.h"
#include "templates/Seq_Module.h"

namespace Fuzz {

void wireTemplateStores()
{
    SysexHooks::addSequencerTemplate = [](const QByteArray &r) { Seq_Module::sequencerStore().add(r); };
    SysexHooks::sequencerTemplates = [] { return Seq_Module::sequencerStore().records(); };
    SysexHooks::addFilterTemplate = [](const QByteArray &r) { Seq_Module::filterStore().add(r); };
    SysexHooks::filterTemplates = [] { return Seq_Module::filterStore().records(); };
}

} // namespace Fuzz
