#pragma once
// Shared set-up of the program-model tests: the catalogue built once, every hook back to its
// default with the sent SysEx, NRPNs and user messages recorded, a blank edit program, empty
// clipboards, and a data folder of its own for every test.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Extra_FunctionsModule.h"
#include "core/Miscellenous.h"
#include "core/QVL_PROGRAM.h"
#include "core/Seqen_Module.h"
#include "core/Services.h"
#include "params/Ror_2_Module.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

class CoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool catalogue = [] {
            Ror_2_Module::Load_P12_Parameters();
            return true;
        }();
        (void)catalogue;
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("core-config")).toLocal8Bit());
        Services::resetToDefaults();
        Services::sendSysex = [this](const QByteArray &m) { sysex.push_back(m); return true; };
        Services::instrumentOnLine = [] { return true; };
        Services::sendNRPN = [this](int n, int v) { nrpns.emplace_back(n, v); };
        Services::tellUser = [this](const QString &t) { told << t; };
        Declarations::GONOT = false;
        Declarations::QHEAD = Declarations::defaultHeader();
        Seqen_Module::SeqWin_ON = false;
        Extra_FunctionsModule::ResetClipboards();
        Declaration_Module::SEQ_COPY = QVL_PROGRAM();
        Declaration_Module::EVL_EDIT.INITIALIZE();
        Miscellenous::QUITED = false;
        Miscellenous::MIDI_DIS = false;
    }

    void TearDown() override { Services::resetToDefaults(); }

    static QVL_PROGRAM blank()
    {
        QVL_PROGRAM p;
        p.INITIALIZE();
        return p;
    }

    // A program whose byte n is (n * 7 + seed) & 0x7F, with a printable name and a valid category.
    static QVL_PROGRAM patterned(int seed)
    {
        QByteArray r(QVL_PROGRAM::Size, '\0');
        for (int n = 0; n < r.size(); ++n)
            r[n] = char((n * 7 + seed) & 0x7F);
        QVL_PROGRAM p;
        p.SetData(r);
        p.SetNameA(QByteArray("Pattern ") + QByteArray::number(seed));
        p.SetCat(seed % 16);
        return p;
    }

    std::vector<QByteArray> sysex;
    std::vector<std::pair<int, int>> nrpns;
    QStringList told;
};
