#pragma once
// Shared set-up of the SysEx tests: every hook back to its default, a scripted question box,
// sent messages recorded, a fresh bank memory and edit program, no bank-receive run.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Miscellenous.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "core/ZZZZZ.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "support/TestSupport.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"

#include <QList>
#include <QRandomGenerator>
#include <QTimer>
#include <gtest/gtest.h>

class SysexFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The editor builds the catalogue before any MIDI arrives; showing a program needs it.
        static const bool built = [] {
            ModelSelect::MODEL_ID = ModelSelect::ModelModule;
            Ror_2_Module::Load_P12_Parameters();
            return true;
        }();
        (void)built;
    }
    void SetUp() override
    {
        Services::resetToDefaults();
        SysexHooks::resetAll();
        Declarations::QHEAD = Declarations::defaultHeader();
        Declarations::GONOT = false;
        Miscellenous::MIDI_DIS = false;
        Declaration_Module::InitBankMemory();
        Declaration_Module::EVL_EDIT.INITIALIZE();
        Program_Module::Receive_ON = false;
        Program_Module::setBankReceiveRun(nullptr);
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        ZUV_MIDI_Module::clearFollowUps();
        ZUV_MIDI_Module::followUpTimer()->stop();
        ZZZZZ::setQuestionBox(&box);
        FileDialogsHost::set(&dialogs);
        // An instrument answers and the output takes everything, unless a test says otherwise.
        onLine = true;
        outputTakes = true;
        Services::instrumentOnLine = [this] { return onLine; };
        Services::sendSysex = [this](const QByteArray &m) {
            sent.append(m);
            return outputTakes;
        };
    }
    void TearDown() override
    {
        ZZZZZ::setQuestionBox(nullptr);
        FileDialogsHost::set(nullptr);
        Services::resetToDefaults();
        SysexHooks::resetAll();
    }

    static QByteArray randomRecord(quint32 seed) { return TestSupport::randomRecord(seed); }
    static QVL_PROGRAM program(quint32 seed)
    {
        QVL_PROGRAM p;
        p.SetData(randomRecord(seed));
        return p;
    }

    ScriptedQuestionBox box;
    ScriptedFileDialogs dialogs;
    QList<QByteArray> sent;   // every message handed to the output, taken or not
    bool onLine = true;       // what Services::instrumentOnLine answers
    bool outputTakes = true;  // what Services::sendSysex answers
};
