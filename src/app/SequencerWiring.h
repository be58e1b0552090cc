#pragma once
// Connects the sequence model and the undo store with the program model's start-up and load
// steps and with the main window's undo captions.
namespace SequencerWiring {

void connect();

} // namespace SequencerWiring
