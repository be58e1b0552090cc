// The simulated instrument: its answers, what it stores, and its packing against the fixed
// vectors.
#include "core/ProgramLayout.h"
#include "midi/LoopbackTransport.h"
#include "siminstrument/SimInstrument.h"
#include "support/TestSupport.h"
#include "core/ZUV_Zip.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

QByteArray hexBytes(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Puts a simulated instrument on a wire that records what it sends. The lambda has no context
// object, so Qt calls it directly and an immediate answer is already in `out` when `receive()`
// returns. `out` keeps growing until a test clears it.
struct Wire {
    SimInstrument sim;
    QList<QByteArray> out;
    Wire()
    {
        QObject::connect(&sim, &SimInstrument::transmit, [this](const QByteArray &m) { out << m; });
    }
};

} // namespace

TEST(SimInstrumentTest, PackingMatchesTheVectors)
{
    // The fallback applies only where no vectors directory is known yet. `qputenv` changes the
    // whole process, so tests that run later see it too.
    if (TestSupport::vectorsDir().isEmpty())
        qputenv("RIR5_VECTORS_DIR", RIR5_VECTORS_FALLBACK);
    const QStringList files = TestSupport::vectorFiles(QStringLiteral("packing"));
    ASSERT_FALSE(files.isEmpty()) << qPrintable(TestSupport::vectorsDir());
    int lines = 0;
    for (const QString &path : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        while (!f.atEnd()) {
            const auto fields = TestSupport::readHexLine(f.readLine());
            // Lines without exactly two fields are skipped and not counted, so the number in a
            // failure message counts vector pairs across all files, not lines of one file.
            if (fields.size() != 2)
                continue;
            ++lines;
            const QByteArray program = fields[0];
            const QByteArray packed = fields[1];
            const QByteArray dump = SimInstrument::programDump(4, 9, program);
            // 4695 is the six-byte head ending in bank and program, 4688 packed bytes and the
            // closing F7. The edit buffer has no slot to name, so its head is four bytes and the
            // total 4693.
            ASSERT_EQ(dump.size(), 4695);
            EXPECT_EQ(dump.mid(6, 4688), packed) << "line " << lines;
            const QByteArray edit = SimInstrument::editBufferDump(program);
            ASSERT_EQ(edit.size(), 4693);
            EXPECT_EQ(edit.mid(4, 4688), packed) << "line " << lines;
            EXPECT_EQ(ZUV_Zip::UnPackData(dump), program);
        }
    }
    // Without a minimum, files holding no usable pair would pass with nothing compared.
    EXPECT_GE(lines, 4);
}

TEST(SimInstrumentTest, AnswersEachRequestWithItsDump)
{
    Wire w;
    struct Case {
        const char *request;
        int size;
        const char *head;
    };
    // The first request asks for bank 2, program 11 (02 0B), and the answer must repeat that slot
    // in its head. The last one is the universal MIDI identity request.
    const Case cases[] = {
        {"F0105A05020BF7", 4695, "F0105A02020B"},
        {"F0105A06F7", 4693, "F0105A03"},
        {"F0105A0EF7", 36, "F0105A0F"}, // settings 0..29, 7, 15 and 23 included
        {"F0105A5DF7", 325, "F0105A5C"},
        {"F07E7F0601F7", 15, "F07E7F0602105A"},
    };
    for (const Case &c : cases) {
        w.out.clear();
        w.sim.receive(hexBytes(c.request));
        ASSERT_EQ(w.out.size(), 1) << c.request;
        EXPECT_EQ(w.out[0].size(), c.size) << c.request;
        EXPECT_TRUE(w.out[0].startsWith(hexBytes(c.head))) << qPrintable(TestSupport::hex(w.out[0].left(8)));
        EXPECT_EQ(quint8(w.out[0].back()), 0xF7);
    }
    // Nothing has been stored in this slot, so unpacking its dump must give back the initial
    // program.
    EXPECT_EQ(ZUV_Zip::UnPackData(w.sim.programDump(2, 11, w.sim.program(2, 11))), SimInstrument::initialProgram(2, 11));
    // Out-of-range slots and foreign messages get no answer.
    w.out.clear();
    // The first two ask for bank 32 and for program 16; the third differs from a valid edit-buffer
    // request only in its second byte, 11 instead of 10.
    w.sim.receive(hexBytes("F0105A052000F7"));
    w.sim.receive(hexBytes("F0105A050010F7"));
    w.sim.receive(hexBytes("F0115A06F7"));
    EXPECT_TRUE(w.out.isEmpty());
}

TEST(SimInstrumentTest, EveryProgramHasAPrintableNameOfItsOwn)
{
    SimInstrument sim;
    QSet<QByteArray> names;
    for (int bank = 0; bank < SimInstrument::kBanks; ++bank) {
        for (int prog = 0; prog < SimInstrument::kPrograms; ++prog) {
            const QByteArray name = sim.program(bank, prog).mid(ProgramLayout::NameStart, ProgramLayout::NameLength);
            ASSERT_EQ(name.size(), ProgramLayout::NameLength);
            // `char` may be signed, so the cast keeps bytes from 0x80 up from comparing as
            // negative.
            for (const char c : name)
                ASSERT_TRUE(quint8(c) >= ProgramLayout::NameCharMin && quint8(c) <= ProgramLayout::NameCharMax)
                    << bank << "/" << prog << ": " << qPrintable(TestSupport::hex(name));
            names.insert(name);
        }
    }
    // The set drops duplicates, so two programs sharing a name would leave it short of the
    // product.
    EXPECT_EQ(names.size(), SimInstrument::kBanks * SimInstrument::kPrograms);
}

TEST(SimInstrumentTest, IdentityReplyNamesKeyboardOrModule)
{
    SimInstrument keyboard(SimInstrument::Model::Keyboard);
    SimInstrument module(SimInstrument::Model::Module);
    module.setOsVersion(2, 7);
    EXPECT_EQ(quint8(keyboard.identityReply().at(6)), 0x5A);
    EXPECT_EQ(quint8(module.identityReply().at(6)), 0x5B);
    EXPECT_EQ(quint8(module.identityReply().at(10)), 2);
    EXPECT_EQ(quint8(module.identityReply().at(11)), 7);
}

TEST(SimInstrumentTest, StoresDumpsAndAppliesChannelMessages)
{
    Wire w;
    QByteArray program(4096, '\0');
    // The pattern runs through every byte value, 255 down to 0, sixteen times, so bytes with the
    // top bit set must survive packing as well.
    for (int i = 0; i < 4096; ++i)
        program[i] = char(255 - (i % 256));
    w.sim.receive(SimInstrument::programDump(7, 3, program));
    EXPECT_EQ(w.sim.program(7, 3), program);
    w.sim.receive(SimInstrument::editBufferDump(program));
    EXPECT_EQ(w.sim.editBuffer(), program);
    // A damaged dump (one byte short) changes nothing.
    QByteArray damaged = SimInstrument::programDump(7, 4, program);
    // Offset 100 lies inside the packed data: head and closing F7 stay intact and only the length
    // gives the damage away.
    damaged.remove(100, 1);
    w.sim.receive(damaged);
    EXPECT_EQ(w.sim.program(7, 4), SimInstrument::initialProgram(7, 4));
    // NRPN 20 = 5 and bank 7 / program 3 selected into the edit buffer.
    for (const char *m : {"B06300", "B06214", "B00600", "B02605"})
        w.sim.receive(hexBytes(m));
    // Controllers 99 and 98 choose the parameter (0 * 128 + 20), then 6 and 38 carry the value (0
    // * 128 + 5). The pattern had left 235 here, so a 5 can only come from the NRPN.
    EXPECT_EQ(quint8(w.sim.editBuffer().at(20)), 5);
    // The cutoff (34) and the filter state (38) take two bytes, low first: 300 = 0x012C.
    for (const char *m : {"B06300", "B06222", "B00602", "B0262C", "B06300", "B06226", "B00602", "B0262C"})
        w.sim.receive(hexBytes(m));
    // On the wire 300 is split by sevens, 2 * 128 + 44; in the buffer it is split by eights, 1 *
    // 256 + 44, with the low byte at the parameter's own number.
    for (const int low : {34, 38}) {
        EXPECT_EQ(quint8(w.sim.editBuffer().at(low)), 0x2C) << low;
        EXPECT_EQ(quint8(w.sim.editBuffer().at(low + 1)), 0x01) << low;
    }
    // Controller 32 sets the bank to 10, and the program change after it loads program 2 of that
    // bank, replacing the edits made above.
    w.sim.receive(hexBytes("B0200A"));
    w.sim.receive(hexBytes("C002"));
    EXPECT_EQ(w.sim.editBuffer(), w.sim.program(10, 2));
    w.sim.receive(hexBytes("B00764"));
    EXPECT_EQ(w.sim.controller(7), 100);
    // `out` was never cleared in this test, so this covers every message above: neither storing,
    // nor the damaged dump, nor channel messages draw an answer.
    EXPECT_TRUE(w.out.isEmpty());
}

TEST(SimInstrumentTest, AnswersLateNotAtAllOrDamaged)
{
    Wire w;
    w.sim.setAnswer(SimInstrument::Answer::Silent);
    w.sim.receive(hexBytes("F0105A06F7"));
    EXPECT_TRUE(w.out.isEmpty());
    w.sim.setAnswer(SimInstrument::Answer::Damaged);
    w.sim.receive(hexBytes("F0105A06F7"));
    ASSERT_EQ(w.out.size(), 1);
    // One byte short of the full 4693 yet still closed by F7, so a receiver has to check the
    // length to notice.
    EXPECT_EQ(w.out[0].size(), 4692);
    EXPECT_EQ(quint8(w.out[0].back()), 0xF7);
    w.out.clear();
    w.sim.setAnswer(SimInstrument::Answer::Late, 30);
    w.sim.receive(hexBytes("F0105A06F7"));
    EXPECT_TRUE(w.out.isEmpty());
    // The spy may be attached after the request because a late answer comes out of the event loop,
    // which runs only inside `wait()`. That returns at the signal; 5000 ms is just the upper
    // limit.
    QSignalSpy spy(&w.sim, &SimInstrument::transmit);
    EXPECT_TRUE(spy.wait(5000));
    EXPECT_EQ(w.out.size(), 1);
}

TEST(SimInstrumentTest, KnobTurnedSendsItsNrpn)
{
    Wire w;
    w.sim.setGlobal(SimInstrument::kGlobalMidiChannel, 3);
    w.sim.turnKnob(4101, 300);
    // Channel 3 counts from one, so the status byte is B2. 4101 is 32 * 128 + 5 (20 05 in hex) and
    // 300 is 2 * 128 + 44 (02 2C).
    EXPECT_EQ(w.out, (QList<QByteArray>{hexBytes("B26320"), hexBytes("B26205"), hexBytes("B20602"), hexBytes("B2262C")}));
}

TEST(LoopbackTest, ConnectsTheInstrumentInProcessSynchronouslyOrQueued)
{
    LoopbackTransport loop;
    SimInstrument sim;
    loop.setSources({QStringLiteral("RIR5:KBD/KNOB")});
    loop.setDestinations({QStringLiteral("RIR5:SOUND")});
    // These two connections close the circle: a sent message reaches the instrument, and its
    // answer is injected as instrument input and reported by `messageReceived`.
    QObject::connect(&loop, &LoopbackTransport::transmitted, &sim, &SimInstrument::receive);
    QObject::connect(&sim, &SimInstrument::transmit, &loop,
                     [&](const QByteArray &m) { loop.inject(MidiTransport::Input::Instrument, m); });
    QList<QByteArray> got;
    QObject::connect(&loop, &MidiTransport::messageReceived, [&](MidiTransport::Input, const QByteArray &m) { got << m; });
    // The names opened differ from the listed ones in letter case and must still match.
    ASSERT_TRUE(loop.openInput(MidiTransport::Input::Instrument, QStringLiteral("rir5:kbd/knob")));
    ASSERT_TRUE(loop.openOutput(QStringLiteral("RIR5:sound")));
    loop.send(hexBytes("F0105A06F7"));
    // Before queued delivery is set, the whole round trip happens inside `send()`, with no event
    // loop needed.
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].size(), 4693);
    loop.setDelivery(LoopbackTransport::Delivery::Queued);
    loop.send(hexBytes("F0105A0EF7"));
    // Still one: the queued message waits until `processEvents()` runs.
    EXPECT_EQ(got.size(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(got.size(), 2);
    // The keyboard input may not share the instrument's source.
    EXPECT_FALSE(loop.openInputAt(MidiTransport::Input::Keyboard, 0));
}
