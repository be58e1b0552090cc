#pragma once
// The check every JACK test makes first: the test script's server is named and carries a program
// dump as one MIDI event.
#include "support/JackProbe.h"

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace JackProbe {

inline void requireServer()
{
    ASSERT_FALSE(qEnvironmentVariable("RIR5_JACK_SERVER").isEmpty())
        << "RIR5_JACK_SERVER is not set: these tests need the JACK server the test script starts";
    const QString problem = JackProbe::dumpEventProblem();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
}

} // namespace JackProbe
