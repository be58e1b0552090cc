#pragma once
// Connects the speech bank view (the main window's V_BANK) to the rest of the editor: the
// windows its few own commands open, the bank browser's category captions, and its displays
// after the bank memory or the library changed elsewhere while speech mode is on.

namespace SpeechBankWiring {

void connect();

} // namespace SpeechBankWiring
