#pragma once
// The faces of the LFO section (keyboard and module layouts) and of the modulation matrix.
// The LFO painters show, for each LFO, either the free-running or the clock-synced rate knob
// as the program's sync switch says.
class QPainter;
class Section_Class;

namespace LfoModPainters {

void indii_12_lfo_K(Section_Class &s, QPainter &g);
void indii_12_lfo_M(Section_Class &s, QPainter &g);
void indii_13_mod(Section_Class &s, QPainter &g);

} // namespace LfoModPainters
