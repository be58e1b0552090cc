#pragma once
// The switches between the three full-window speech views of the main window: the program
// view (V_EDIT), the bank view (V_BANK) and the global settings (GlbC). Each brings its panel
// forward at the content area's size, hides the other two, gives one of its lists the focus and
// installs the view's menu bar. They do not test the speech switch: the view switch calls them
// only in speech mode.
namespace Module_V_I_M {

void SwitchTo_Edit();
void SwitchTo_Bank();
void SwitchTo_Globals();

} // namespace Module_V_I_M
