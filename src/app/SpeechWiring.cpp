/*
 * Leaves the whole connection of speech mode to SpeechUi::install().
 */
#include "SpeechWiring.h"

#include "speech/ui/SpeechUi.h"

namespace SpeechWiring {

void connect()
{
    SpeechUi::install();
}

} // namespace SpeechWiring
