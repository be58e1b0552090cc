#pragma once
// Joins the generator to the rest: Pad_Pop shows the grouped parameter menu, the view switching
// drives the sound generator and morpher panes, drops reach "Top Offspring", and the quit saves
// the panes' settings.
namespace GeneratorWiring {

void connect();

} // namespace GeneratorWiring
