// In the running window, a bank select and program change from the instrument make that slot the
// edit program and send nothing back; the panel's program buttons select and send.
#include "WindowFixture.h"

#include "core/Program_Module.h"
#include "editor/PanelHooks.h"
#include "library/ui/NewLibrary_Lists.h"
#include "support/QtTestMain.h"

class ProgramSelectionTest : public QObject
{
    Q_OBJECT
private slots:
    void instrumentSelectsQuietly()
    {
        WindowFixture::freshWindow();
        LoopbackTransport *loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        PanelHooks::selectBankProgram = &NewLibrary_Module::SelectBankProgram;
        Declaration_Module::InitBankMemory();
        Declaration_Module::RA5_PROG(20, 3).SetNameA(QByteArray("From synth"));
        loop->clearSent();
        const auto inject = [loop](std::initializer_list<int> list) {
            QByteArray m;
            for (int v : list)
                m.append(char(v));
            QVERIFY(loop->inject(MidiTransport::Input::Instrument, m));
        };
        inject({0xB0, 0x20, 20});
        inject({0xC0, 0x03});
        QCOMPARE(Program_Module::Cur_SBn, qint64(20));
        QCOMPARE(Program_Module::Cur_SPr, qint64(3));
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("From synth"));
        QVERIFY(loop->sent().isEmpty());
        // A bank the instrument does not have changes nothing.
        inject({0xB0, 0x20, 40});
        QCOMPARE(Program_Module::Cur_SBn, qint64(20));
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("From synth"));
        QVERIFY(loop->sent().isEmpty());
    }
};

RIR5_QTEST(ProgramSelectionTest)
#include "ProgramSelection_qtest.moc"
