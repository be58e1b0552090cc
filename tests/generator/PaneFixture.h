#pragma once
// What the pane tests share: the simulated instrument answering on the loopback port, a fresh
// main window with the generator panes wired to the view switching, and the test for one
// edit-buffer dump.
#include "mainwindow/WindowFixture.h"

#include "generator/ui/GeneratorUi.h"
#include "siminstrument/SimInstrument.h"

namespace PaneFixture {

// The instrument on the other end of the loopback port: it hears what is sent and answers.
inline SimInstrument *connectInstrument(LoopbackTransport *loop, QObject *owner)
{
    auto *sim = new SimInstrument(SimInstrument::Model::Keyboard, owner);
    QObject::connect(loop, &LoopbackTransport::transmitted, sim, &SimInstrument::receive);
    QObject::connect(sim, &SimInstrument::transmit, owner,
                     [loop](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });
    return sim;
}

inline EditX::Window &freshWindow()
{
    EditX::Window &w = WindowFixture::freshWindow();
    w.setContentSize(1254, 800);
    P3_FunctionsModule::hooks().generator = {};
    P3_FunctionsModule::hooks().morpher = {};
    GeneratorUi::install();
    P3_FunctionsModule::hooks().speechOn = [] { return false; };
    return w;
}

inline bool isOneEditDump(const QByteArray &b)
{
    return b.size() == 4693 && b.startsWith(QByteArray::fromHex("F0105A03")) && b.endsWith(char(0xF7));
}

} // namespace PaneFixture
