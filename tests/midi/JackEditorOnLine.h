#pragma once
// The editor as the start makes it (nothing saved: the interface search takes the first instrument
// listed, then asks it), on a JACK client of its own named `client`, waited for until the
// instrument answered: for the JACK test programs that send through the whole editor.
#include "support/EventLoopWait.h"
#include "core/Declaration_Module.h"
#include "midi/JackTransport.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"
#include "params/Ror_2_Module.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace JackEditorKit {

inline JackTransport *editorOnLine(const QString &client)
{
    Ror_2_Module::Load_P12_Parameters();
    EXPECT_TRUE(Declaration_Module::EVL_EDIT.SetData(QByteArray(4096, '\0')));
    Module_MIDI::ConnectServices();
    Module_MIDI::readSettings = [] {};
    Module_MIDI::writeSettings = [] { return true; };
    Module_MIDI::makeTransport = [client] { return new JackTransport(client); };
    MIDI_Module::setTransport(nullptr);
    N_o_t_e_s::reset();
    Module_MIDI::MIDI_INITIALIZE();
    auto *t = qobject_cast<JackTransport *>(MIDI_Module::transport());
    EXPECT_NE(t, nullptr);
    EXPECT_TRUE(TestSupport::waitFor([] { return N_o_t_e_s::ON_LINE; })) << "the instrument never answered";
    return t;
}

} // namespace JackEditorKit
