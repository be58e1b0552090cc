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
    const QString problem = JackProbe::serverProblem();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
}

} // namespace JackProbe
