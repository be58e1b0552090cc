#pragma once
// Design geometry of the main window's panes, in content coordinates, before the layout and the
// view switching place them. Rows in creation order (the first lies lowest).
namespace EditXPaneTable {

struct PaneDesign
{
    int left, top, width, height;
    bool takesFocus;
};

//                                          left   top  width height  focus
inline constexpr PaneDesign kV_BANK      = {  327,  -60,   37,   18,  true  };
inline constexpr PaneDesign kV_EDIT      = {  218,  -57,   97,   12,  true  };
inline constexpr PaneDesign kDSPL        = {    6,    0,  992,  100,  false };
inline constexpr PaneDesign kSndMut      = { 1036,  -57,  172,  117,  false };
inline constexpr PaneDesign kMorpher     = {  -52,  -57,  162,  117,  false };
inline constexpr PaneDesign kWoodL       = { 1189,   64,   22,  740,  false };
inline constexpr PaneDesign kWoodR       = { 1234,   64,   22,  740,  false };
inline constexpr PaneDesign kGlbC        = {  -52,  125,   30,   82,  true  };
inline constexpr PaneDesign kVOC         = {  320,  125,  300,  300,  false };
inline constexpr PaneDesign kIntroPanel  = {  -42,  101,   33,   52,  false };

} // namespace EditXPaneTable
