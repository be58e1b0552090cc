#pragma once
// How the drawn control of a global setting looks: the panel background under it, then by kind
// the value strip with its text, the LED with the name beside it, or the knob film turned to the
// value with its text and name. Draws into the control's rectangle on the pane's buffer.
class QPainter;
class VirMainCont;

namespace VirMainContPainter {

// Draws the control at (Left, Top) when it is visible.
void GetImage(const VirMainCont &c, QPainter &g);

} // namespace VirMainContPainter
