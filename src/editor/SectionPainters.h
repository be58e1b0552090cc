#pragma once
// The fixed faces of fourteen panel sections: divider rules, titles, indicator pictures and
// captions, drawn under the section's controls. Each painter ends by painting its controls.
// Coordinates are unscaled section units; the section's primitives apply the zoom.
class QPainter;
class Section_Class;

namespace SectionPainters {

void indii_01_osc(Section_Class &s, QPainter &g);
void indii_02_xMod(Section_Class &s, QPainter &g);
void indii_03_LCD(Section_Class &s, QPainter &g);
void indii_04_Filt(Section_Class &s, QPainter &g);
void indii_05_VolO(Section_Class &s, QPainter &g);
void indii_06_ER(Section_Class &s, QPainter &g);
void indii_07_ENV_A(Section_Class &s, QPainter &g);
void indii_10_fx(Section_Class &s, QPainter &g);
void indii_11_rev(Section_Class &s, QPainter &g);
void indii_14_Clock(Section_Class &s, QPainter &g);
void indii_15_Arp(Section_Class &s, QPainter &g);
void indii_16_Glide(Section_Class &s, QPainter &g);
void indii_18_Unison(Section_Class &s, QPainter &g); // section 17
void indii_17_seq(Section_Class &s, QPainter &g);    // section 18

// Gives the effect knobs the captions and ranges of the program's effect type and shows the
// sync controls of the delay types (the catalogue's rule), then repaints them into g.
void Par_SetValue_FX1_type(Section_Class &s, QPainter &g);

} // namespace SectionPainters
