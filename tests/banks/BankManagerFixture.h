#pragma once
// What the bank manager tests share: the MIDI layer on a loopback port pair with the simulated
// instrument behind it, and a fresh bank manager over a fresh main window, with scripted
// questions and file dialogs and the hooks wired as the application wires them.
#include "mainwindow/WindowFixture.h"

#include "banks/ui/P_BANK.h"
#include "banks/ui/P_BANKHooks.h"
#include "core/Declarations.h"
#include "core/Miscellenous.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "editor/PanelHooks.h"
#include "library/LibraryHooks.h"
#include "library/LibraryTestHost.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "midi/N_o_t_e_s.h"
#include "siminstrument/SimInstrument.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"

namespace BankManagerFixture {

inline QVL_PROGRAM named(const QByteArray &name, int category = 0)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    p.SetNameA(name);
    p.SetCat(category);
    return p;
}

inline void addToLibrary(const QByteArray &name, int category)
{
    QByteArray block = named(name, category).GetData();
    NewLibrary_Module::PLIB().AddItem(block, category);
}

// The MIDI layer on the loopback pair, the instrument answering on the other side.
inline LoopbackTransport *startMidi(QObject *owner, SimInstrument *&sim)
{
    LoopbackTransport *loop = WindowFixture::startLoopbackMidi();
    if (!loop)
        return nullptr;
    sim = new SimInstrument(SimInstrument::Model::Keyboard, owner);
    QObject::connect(loop, &LoopbackTransport::transmitted, sim, &SimInstrument::receive);
    QObject::connect(sim, &SimInstrument::transmit, owner,
                     [loop](const QByteArray &m) { loop->inject(MidiTransport::Input::Instrument, m); });
    return loop;
}

// Bank 0 named "Slot 0" … "Slot 15", an empty library, bank 0 and program 0 current, the
// dialogs scripted, and a new bank manager open on top of a new main window.
inline P_BANK::Window &freshBankManager(ScriptedQuestionBox &box, ScriptedFileDialogs &dialogs)
{
    WindowFixture::freshWindow();
    LibraryHooks::resetAll();
    P_BANK::resetHooks();
    NewLibrary_Module::resetLibrary();
    Miscellenous::makeDragController();
    Declaration_Module::InitBankMemory();
    for (int s = 0; s < 16; ++s)
        Declaration_Module::RA5_PROG(0, s).SetNameA(QByteArray("Slot ") + QByteArray::number(s));
    Declarations::GONOT = false;
    Program_Module::Cur_SBn = 0;
    Program_Module::Cur_SPr = 0;
    box.clear();
    ZZZZZ::setQuestionBox(&box);
    dialogs.clear();
    FileDialogsHost::set(&dialogs);
    Services::showMainWindow = [] {};
    N_o_t_e_s::ON_LINE = true;   // the simulated instrument has answered
    // As the application wires it: the library's changes.
    LibraryHooks::libraryChanged = [] {
        if (P_BANK::instance())
            P_BANK::instance()->DISPLAY_CATS();
    };
    delete P_BANK::instance();
    return P_BANK::P_BANK();
}

inline void closeBankManager()
{
    delete P_BANK::instance();
    ProgramDrag::setRunner(nullptr);
    ZZZZZ::setQuestionBox(nullptr);
    FileDialogsHost::set(nullptr);
    LibraryHooks::resetAll();
    P_BANK::resetHooks();
}

// Each message sent: short ones in full, long ones as their size and first six bytes.
inline QStringList sent(const LoopbackTransport &loop)
{
    QStringList out;
    for (const QByteArray &m : loop.sent())
        out << (m.size() > 12 ? QStringLiteral("%1 bytes %2").arg(m.size()).arg(TestSupport::hex(m.left(6)))
                              : TestSupport::hex(m));
    return out;
}

// The program dumps sent, as "bank slot name".
inline QStringList sentDumps(const LoopbackTransport &loop)
{
    QStringList out;
    for (const QByteArray &m : loop.sent()) {
        if (m.size() != ZUV_Zip::kProgramDumpSize)
            continue;
        QVL_PROGRAM p;
        p.SetData(ZUV_Zip::UnPackData(m));
        out << QStringLiteral("%1 %2 %3").arg(int(m.at(4))).arg(int(m.at(5))).arg(p.trimName());
    }
    return out;
}

inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

} // namespace BankManagerFixture
