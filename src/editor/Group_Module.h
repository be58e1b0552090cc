#pragma once
// Geometry of the front panel: where each of the 20 sections lies in unscaled panel pixels, the
// scroll stops the editor can be arranged at, the editor's zoom, and the arrangement itself.
#include <QString>
#include <array>
#include <vector>

class QPainter;

namespace Group_Module {

inline constexpr int kEntries = 31;          // entries 0..30 of the geometry tables
inline constexpr int kPositions = 22;        // arrangement positions 0..21
inline constexpr int kLastRealPosition = 12; // the modulation matrix; later positions show it too
// The most scroll positions a narrow view gets (its added steps included).
inline constexpr int kMaxViewStops = 256;
inline constexpr int kSectionCount = 20;

// Unscaled left, top, width and height by section number; entries 0 and 21..30 stay 0.
extern std::array<int, kEntries> GR_L;
extern std::array<int, kEntries> GR_T;
extern std::array<int, kEntries> GR_W;
extern std::array<int, kEntries> GR_H;
// Right edges of the placements of row A and row B in placing order, and how many were written.
extern std::array<int, kEntries> eLeftA;
extern std::array<int, kEntries> eLeftB;
extern int IncA;
extern int IncB;
// The scroll stops: entry p is the panel x at the editor's left edge for position p.
extern std::vector<int> eLeft;
// Screen pixels per panel pixel.
extern float ScaleEdit;
// Screen pixels by which the panel is scrolled up when it is taller than its pane (the editor
// container's vertical bar sets it; ArrangeEdit places the sections with it).
extern int PanelScrollTop;
// Set by the main window's open event before its final layout.
extern bool iLOADED;

// Builds the tables once; later calls change nothing.
void set_Group_LTWH();

// The placers: each places its section(s) at (left, top) and answers the next left.
int LTA_0_VolO(int left, int top);
int LTA_1_LFO(int left, int top);
int LTA_2_Mod(int left, int top);
int LTA_3_Misc(int left, int top);
int LTA_4_Clock(int left, int top);
int LTA_5_Arp(int left, int top);
int LTA_6_Seq(int left, int top);
int LTA_7_FX(int left, int top);
int LTB_0_Glide(int left, int top);
int LTB_0_Unison(int left, int top);
int LTB_1_OSC(int left, int top);
int LTB_2_Mix(int left, int top);
int LTB_3_Filter(int left, int top);
int LTB_4_Envel(int left, int top);
int LTA_z_SpareEnv(int left, int top);

// Merges the two stop lists into eLeft.
void getTheLeft();

// Caption of a scroll position (the section scroll bars show it); empty past position 10.
QString SectionName(int n);
// Scroll-bar value to arrangement position.
int GroupMap(int n);
// Fills the whole paint device of g with the bank panels' base colour.
void paint_PRX_back(QPainter &g);

// The scroll stop used for an arrangement position: positions past the last real stop show the
// modulation matrix; -1 for a position outside 0..21.
int stopForPosition(int position);

// The unscaled width of the whole panel: the right edge of its furthest section.
int panelWidth();
// The panel x at the pane's left edge for each scroll position when the pane shows `view`
// unscaled pixels (0: not known). The real stops come first, each clamped so that the view
// stays filled; where two stops lie further apart than the view, and past the last stop up to
// the panel's right edge, steps are added so that every part of the panel can be brought into
// view. Beyond kPositions entries where the view needs them (at most kMaxViewStops).
std::vector<int> viewStops(int view);
// The scroll position whose view starts at the design stop `position` (0..21; later ones show
// the modulation matrix): the same position unless steps were added before it.
int viewPosition(int position, int view);
// The last scroll position the section bar offers for a view (never below 13).
int lastScrollPosition(int view);

// Scrolls the editor to a position at the current zoom and places every section there, using
// the stops of the edit area's width (none before it exists) and the vertical scroll. The bottom
// strip follows only as far as it must to show its right end. A position outside 0..21 and
// beyond the view's last stop is ignored.
void ArrangeEdit(int position);
// Scrolls the editor to the design stop `position` (0..21, the section buttons' stops) at the
// edit area's width: the view that starts at that section, whatever steps the width added.
void ArrangeAtStop(int position);

} // namespace Group_Module
