#pragma once
// Joins the two generator panes of the main window to what asks for them: the view switching's
// instance-pane calls (set-up, placing, the settings files 77 and 88 with the pads' records),
// the drops on "Top Offspring" coming through the drag controller, and the quit's store of the
// panes' settings.
class MorpherCont;
class SndMutCont;

namespace GeneratorUi {

// The panes the main window registered with the view switching (null before it exists).
SndMutCont *generatorPane();
MorpherCont *morpherPane();

// Writes the settings of each pane loaded in this run, as hiding it does; false when any fails.
bool saveLoadedPanes();

void install();

} // namespace GeneratorUi
