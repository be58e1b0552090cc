// The main window against the simulated instrument over a JACK server: when the intro closes,
// exactly one edit-buffer request goes out, and the panel then shows the instrument's buffer;
// closing asks first and, answered Yes, writes the stores and ends with code 0.
#include "WindowFixture.h"

#include "core/App.h"
#include "core/Services.h"
#include "editor/EditACon.h"
#include "editor/EnvClass.h"
#include "midi/MIDI_Module.h"
#include "midi/Module_MIDI.h"
#include "midi/JackTransport.h"
#include "params/QvLVirCont.h"
#include "prefs/Preferences_Module.h"
#include "siminstrument/SimInstrument.h"
#include "siminstrument/SimMidiPorts.h"
#include "support/JackProbe.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QString kSound = QStringLiteral("rir5:sound");
const QString kKnob = QStringLiteral("rir5:kbd/knob");
const QByteArray kEditBufferRequest = QByteArray::fromHex("F0105A06F7");
constexpr int kGuardMs = 15000; // against a hang only
constexpr qint64 kAllDataSize = 2097152; // both bank memories
} // namespace

class MainWindowJackTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString problem = JackProbe::serverProblem();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void introRequestsOncePanelShowsTheAnswerAndQuitAsksFirst()
    {
        SimInstrument instrument;
        SimMidiPorts ports(&instrument);
        QVERIFY2(ports.isOpen(), qPrintable(ports.error()));
        QByteArray buffer = instrument.editBuffer();
        QCOMPARE(buffer.size(), 4096);
        buffer[81] = char(200);
        buffer[85] = char(33);
        QVERIFY(instrument.setEditBuffer(buffer));

        WindowFixture::prepareModel();
        Module_MIDI::ConnectServices();
        Preferences_Module::ConnectServices(); // the MIDI settings file, as the editor wires it
        auto *editor = new JackTransport(QStringLiteral("Rir5MainWindowJack"));
        Module_MIDI::makeTransport = [editor] { return editor; };
        QVERIFY(Module_MIDI::Initialize_MIDI());
        QTRY_VERIFY_WITH_TIMEOUT(editor->sources().contains(kKnob, Qt::CaseInsensitive)
                                     && editor->destinations().contains(kSound, Qt::CaseInsensitive),
                                 kGuardMs);
        QVERIFY(editor->openInput(MidiTransport::Input::Instrument, kKnob));
        QVERIFY(editor->openOutput(kSound));
        QVERIFY2(JackProbe::waitUntilAnswering(*editor), "the instrument never answered the device inquiry");

        // The real window with its real request path; the intro closes as soon as it shows.
        delete EditX::instance();
        P3_FunctionsModule::resetState();
        EditX::hooks().showSplash = [](EditX::Window &w) { QTimer::singleShot(0, &w, [&w] { w.introClosed(); }); };
        instrument.clearReceived();
        EditX::Window &w = EditX::EditX();
        w.show();

        QTRY_COMPARE_WITH_TIMEOUT(quint8(Declaration_Module::EVL_EDIT.Data().at(81)), quint8(200), kGuardMs);
        QTest::qWait(300); // let a second request, if any, arrive
        QCOMPARE(instrument.received().count(kEditBufferRequest), qsizetype(1));
        QCOMPARE(Ror_2_Module::Par(81)->xValue, qint64(200));
        EnvClass *env = w.VOC()->EdP()->EnvA();
        QCOMPARE(env->valueX(2), 100);
        QCOMPARE(env->valueY(3), 33);

        // Closing asks first: No keeps the editor; Yes writes the stores and ends with code 0.
        App::Load_Bank_Memory();
        const QString folder = App::path_Preferences();
        const QStringList stores{Preferences_Module::PREF_File_Name(), Preferences_Module::MIDI_File_Name(),
                                 Preferences_Module::INI_File_Name(), Declaration_Module::Data_All_File_Name()};
        for (const QString &name : stores)
            QFile::remove(folder + name);
        QStringList questions;
        QList<bool> answers{false, true};
        Services::askYesNo = [&questions, &answers](const QString &text) {
            questions << text;
            return answers.isEmpty() ? false : answers.takeFirst();
        };
        Services::writeProgramSettings = [] { return Preferences_Module::ReadWriteIni(QStringLiteral("W")).ok; };
        Services::writeViewSettings = [] { return EditX::writeViewSettingsAtQuit(); };
        QList<int> exits;
        EditX::hooks().exitApplication = [&exits](int code) { exits << code; };

        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(questions, QStringList{QStringLiteral("Are you sure you want to exit?")});
        QVERIFY(exits.isEmpty());
        for (const QString &name : stores)
            QVERIFY2(!QFile::exists(folder + name), qPrintable(name));

        QVERIFY(w.close());
        QCOMPARE(questions.size(), 2);
        QCOMPARE(exits, QList<int>{0});
        for (const QString &name : stores)
            QVERIFY2(QFile::exists(folder + name), qPrintable(name));
        QCOMPARE(QFileInfo(folder + Declaration_Module::Data_All_File_Name()).size(), qint64(kAllDataSize));
        EditX::hooks().exitApplication = nullptr;
        delete EditX::instance();
    }
};

QTEST_MAIN(MainWindowJackTest)
#include "MainWindowJack_jacktest.moc"
