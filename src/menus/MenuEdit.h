#pragma once
// The main window's full bar: File, Edit, MIDI, Parameter Groups, Voice, Sequencer, Snap Shots,
// Sound Generators, View, Templates, Options and Help (179 items). The main window installs it
// when it is made and again when it opens; the speech views put their own bars in its place.
#include "menus/MenuBar.h"

namespace MenuEdit {

MenuBar &MenuEdit();

} // namespace MenuEdit
