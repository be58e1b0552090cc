// Data files held in memory: containers and templates, SysEx files, single-program files, the
// all-data image and the factory data, snapshots.
#include "SysexFixture.h"

#include "core/Resources.h"
#include "sysex/NewRejModule.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZUV_Zip.h"

#include <QFile>

namespace Z = ZUV_FileL_Module;

using Files = SysexFixture;

// GET_DATA_FROM_FILE returns the bytes between the first open marker and a close marker behind it,
// and an empty array when either is lacking or the data is too short. An empty result therefore
// does not tell an empty container from a missing one; findContainer, tested further down, does.
TEST_F(Files, ContainerReader)
{
    const QByteArray open = Z::openMarker(Z::TagSeqTemplates);
    const QByteArray close = Z::closeMarker(Z::TagSeqTemplates);
    struct Case { QByteArray data; QByteArray payload; };
    const Case cases[] = {
        {open + "abc" + close, "abc"},
        {"xx" + open + "abc" + close + "yy", "abc"},
        {open + close, ""},                                     // close marker at byte 14 is not seen
        {QByteArray("short"), ""},
        {close + "................" + open + "abc", ""},         // close before open
        {open + "a<rir-5SeqTmplb" + close, "a"},                // ends at the first close marker
        {open + "first" + close + open + "second" + close, "first"},
        {open + "no end", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Z::GET_DATA_FROM_FILE(open, close, c.data), c.payload) << c.data.constData();
    // With one-byte markers: the bytes between the first F0 and the first F7 from byte 15 on.
    QByteArray sx = QByteArray::fromHex("00F0010203F7");
    // The F7 at byte 6 comes too early to count and becomes payload. The data is 6 + 20 + 1 = 27
    // bytes long, so between the F0 at byte 2 and the F7 at byte 27 lie bytes 3 to 26: 01 02 03 F7
    // and the twenty 11s.
    sx += QByteArray(20, '\x11') + QByteArray(1, char(0xF7));
    EXPECT_EQ(Z::GET_DATA_FROM_FILE(QByteArray(1, char(0xF0)), QByteArray(1, char(0xF7)), sx).size(), 4 + 20);
}

TEST_F(Files, SequencerAndFilterTemplates)
{
    QList<QByteArray> seq;
    QList<QByteArray> flt;
    // The lambdas refer to the local lists, so saving reads what the list holds at that moment and
    // loading appends to it. They must not run once the test body has returned; TearDown puts the
    // default hooks back.
    SysexHooks::sequencerTemplates = [&] { return seq; };
    SysexHooks::addSequencerTemplate = [&](const QByteArray &r) { seq.append(r); };
    SysexHooks::filterTemplates = [&] { return flt; };
    SysexHooks::addFilterTemplate = [&](const QByteArray &r) { flt.append(r); };

    EXPECT_EQ(Z::Save_Sequencer_Templates().size(), 26);
    for (quint32 i = 0; i < 5; ++i)
        seq.append(randomRecord(100 + i));
    const QByteArray file = Z::Save_Sequencer_Templates();
    EXPECT_EQ(file.size(), 20506);
    const QList<QByteArray> saved = seq;
    seq.clear();
    Z::Load_Sequencer_Templates(file);
    EXPECT_EQ(seq, saved);
    // Loading adds to the templates already there and does not look for duplicates, so the same
    // five come in again: 5 + 5 = 10.
    Z::Load_Sequencer_Templates(file);
    EXPECT_EQ(seq.size(), 10);

    // A payload of 3 whole records and 100 bytes more loads 3.
    flt.clear();
    Z::Load_Flt_Templates(Z::makeContainer(Z::TagFltTemplates, QByteArray(3 * 4096 + 100, '\x05')));
    EXPECT_EQ(flt.size(), 3);
    EXPECT_EQ(Z::Save_Flt_Templates().size(), 26 + 3 * 4096);
}

TEST_F(Files, Duro5TemplatesOnlyWithoutOwnOnes)
{
    QList<QByteArray> seq;
    SysexHooks::addSequencerTemplate = [&](const QByteArray &r) { seq.append(r); };
    QByteArray duroRecord(4096, '\0');
    for (int i = 0; i < 20; ++i)
        duroRecord[195 + i] = char('a' + i);
    duroRecord[231] = char(16);
    for (int i = 233; i <= 3233; ++i)
        duroRecord[i] = char(i % 100);
    const QByteArray duro = Z::makeContainer(Z::TagDuro5SeqTemplates, duroRecord + duroRecord);

    Z::Load_Sequencer_Templates(duro);
    ASSERT_EQ(seq.size(), 2);
    QVL_PROGRAM t;
    ASSERT_TRUE(t.SetData(seq[0]));
    EXPECT_EQ(t.trimName(), QStringLiteral("abcdefghijklmnopqrst"));
    // A Duro 5 record is converted, not copied: source byte 231 lands at 189 and source byte 233
    // right behind it at 190. Byte 232 is 0 in the source, so a shift by one would show as 0
    // instead of 233 % 100 = 33.
    EXPECT_EQ(t.byteAt(189), 16);
    EXPECT_EQ(t.byteAt(190), 233 % 100);

    // With two records of its own the Duro 5 part is not read.
    seq.clear();
    // Each part holds two records, so the count of 2 alone would not tell which one was read; the
    // first record is compared as well.
    Z::Load_Sequencer_Templates(Z::makeContainer(Z::TagSeqTemplates, randomRecord(1) + randomRecord(2)) + duro);
    EXPECT_EQ(seq.size(), 2);
    EXPECT_EQ(seq[0], randomRecord(1));
    // An own container that is not whole records ends at no record boundary: it counts as
    // absent and the Duro 5 part is read.
    seq.clear();
    Z::Load_Sequencer_Templates(Z::makeContainer(Z::TagSeqTemplates, QByteArray(2000, '\1')) + duro);
    EXPECT_EQ(seq.size(), 2);
}

// SortSysexFile returns the number of messages and leaves the messages themselves in SysexCol,
// which each call fills afresh. Cases with fewer messages follow cases with more, so leftovers
// from the call before would show.
TEST_F(Files, SplittingSysexFiles)
{
    struct Case { const char *hex; QList<QByteArray> messages; };
    const Case cases[] = {
        {"", {}},
        {"F0F7", {QByteArray::fromHex("F0F7")}},
        {"F001F002F7", {QByteArray::fromHex("F002F7")}},          // an unterminated message loses only itself
        {"F00102F00304F7F005F7", {QByteArray::fromHex("F00304F7"), QByteArray::fromHex("F005F7")}},
        {"00F001F755F002F700", {QByteArray::fromHex("F001F7"), QByteArray::fromHex("F002F7")}},
        {"F001F7F00102", {QByteArray::fromHex("F001F7")}},
        {"F7F7F0", {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Z::SortSysexFile(QByteArray::fromHex(c.hex)), c.messages.size()) << c.hex;
        EXPECT_EQ(Z::SysexCol, c.messages) << c.hex;
    }
}

TEST_F(Files, AllBanksSysexFile)
{
    // Bank 7, program 15 is slot 7 * 16 + 15 = 127. The file holds 32 * 16 = 512 messages of 4695
    // bytes, 2403840 in all, so this slot's message starts at 127 * 4695 = 596265.
    Declaration_Module::RA5_PROG(7, 15).SetData(randomRecord(7));
    const QByteArray file = Z::SaveAllBanksasSysexFile();
    ASSERT_EQ(file.size(), 2403840);
    EXPECT_EQ(file.mid(596265, 6), QByteArray::fromHex("F0105A02070F"));
    EXPECT_EQ(ZUV_Zip::UnPackData(file.mid(596265, 4695)), randomRecord(7));
    EXPECT_EQ(Z::SortSysexFile(file), 512);
}

TEST_F(Files, SysexFileToTheBankLoader)
{
    QList<QByteArray> handed;
    SysexHooks::loadSysexToBanks = [&](const QList<QByteArray> &m, const QString &, int dest) {
        handed = m;
        EXPECT_EQ(dest, -1);
    };
    // Only edit-buffer dumps: the loader gets nothing and the user is told.
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit(program(1));
    Z::LoadSysexFileToBanks(edit + edit);
    EXPECT_TRUE(handed.isEmpty());
    ASSERT_EQ(box.notices().size(), 1);
    EXPECT_EQ(box.notices()[0], QStringLiteral("No RIR-5 Programs Data found in this file!"));

    // Dumps addressed outside the banks are left out, the others are handed on.
    QByteArray outside = ZZZZZ::Format_T5_PROGRAM(program(2), 3, 3);
    // Byte 4 is the bank byte, and 40 lies beyond the last bank, 31. The rest of the message stays
    // as it was, so the address alone is the reason it is left out.
    outside[4] = char(40);
    const QByteArray good = ZZZZZ::Format_T5_PROGRAM(program(3), 5, 6);
    Z::LoadSysexFileToBanks(outside + edit + good);
    EXPECT_EQ(handed, QList<QByteArray>{good});
}

TEST_F(Files, LibrarySysexImportIsHandedOn)
{
    QByteArray got;
    SysexHooks::librarySysexImport = [&](const QByteArray &d, const QString &) { got = d; };
    Z::LoadSysexFileToLibrary(QByteArray::fromHex("F001F7"));
    EXPECT_EQ(got, QByteArray::fromHex("F001F7"));
    EXPECT_TRUE(box.notices().isEmpty());
}

TEST_F(Files, SingleProgramFiles)
{
    const QVL_PROGRAM p = program(40);
    const QByteArray edit = ZZZZZ::Format_T5_PROGRAM_Edit(p);
    QByteArray dump73 = ZZZZZ::Format_T5_PROGRAM(p, 7, 3);
    struct Case { QByteArray data; bool loads; };
    // One surplus byte at the end does no harm, while an edit dump cut to 4692 bytes is refused.
    // The 4700 zero bytes show that a sufficient length alone is not enough.
    const Case cases[] = {
        {p.Data(), true},                         // a bare record
        {edit, true},
        {edit + char(0), true},                   // one byte more
        {dump73, true},                           // bank and program do not matter
        {dump73 + char(0x55), true},
        {edit.left(4692), false},
        {QByteArray(4700, '\0'), false},
    };
    for (const Case &c : cases) {
        // Without a fresh edit program, the record loaded by the case before would satisfy the
        // comparison even if this load did nothing.
        Declaration_Module::EVL_EDIT.INITIALIZE();
        sent.clear();
        EXPECT_EQ(Z::Load_Program_Single_File(c.data), c.loads) << c.data.size();
        if (c.loads) {
            EXPECT_EQ(Declaration_Module::EVL_EDIT.Data(), p.Data());
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(sent[0], edit);
        } else {
            EXPECT_TRUE(sent.isEmpty());
        }
    }
}

TEST_F(Files, AllDataImageAndFactory)
{
    // A store of exactly 2,097,152 bytes is taken byte for byte.
    QByteArray image(2097152, '\0');
    // The first byte of each 4096-byte record is the low byte of its slot number, so a record that
    // slips into a neighbouring slot shows. Bank 31, program 15 is slot 511 and holds 511 & 0xFF =
    // 255.
    for (int i = 0; i < image.size(); i += 4096)
        image[i] = char(i / 4096);
    Z::PreLoad_ALL(image);
    EXPECT_EQ(Declaration_Module::RA5_PROG(0, 1).byteAt(0), 1);
    EXPECT_EQ(Declaration_Module::RA5_PROG(31, 15).byteAt(0), 511 & 0xFF);
    EXPECT_EQ(Z::Format_USER() + Z::Format_FACTORY(), image);

    // Any other size falls back to the factory data taken twice; every slot is whole.
    for (int n : {0, 2097151, 2097153}) {
        Z::PreLoad_ALL(QByteArray(n, '\x01'));
        for (int b = 0; b < 32; ++b) {
            for (int p = 0; p < 16; ++p)
                ASSERT_EQ(Declaration_Module::RA5_PROG(b, p).Data().size(), 4096) << b << " " << p;
        }
        EXPECT_EQ(Declaration_Module::RA5_PROG(0, 5).Data(), Declaration_Module::RA5_PROG(16, 5).Data());
    }
}

TEST_F(Files, AllBanksDataFileToTheLoader)
{
    QList<qsizetype> loaded;
    SysexHooks::loadBanksToBanks = [&](const QByteArray &d, const QString &path, int dest) {
        loaded.append(d.size());
        EXPECT_EQ(path, QStringLiteral("/some/file.rir5"));
        EXPECT_EQ(dest, -1);
    };
    const QString path = QStringLiteral("/some/file.rir5");
    QByteArray raw(2097152, '\0');
    // The marker replaces as many bytes as it has, 13, so the size stays 2097152. That exact size
    // decides, even with an open marker inside.
    raw.replace(100, 13, Z::openMarker(Z::TagData)); // still taken raw
    Z::Load_Synth_All(raw, path);
    // Payloads of 256 and 512 records, 16 and 32 banks, are accepted and reach the loader without
    // their markers. Refused are 65536 bytes, which are 16 records or a single bank, a payload of
    // the right size under another tag, and raw data one byte short.
    Z::Load_Synth_All(Z::makeContainer(Z::TagData, QByteArray(1048576, '\2')), path);
    Z::Load_Synth_All(Z::makeContainer(Z::TagData, QByteArray(2097152, '\2')), path);
    Z::Load_Synth_All(Z::makeContainer(Z::TagData, QByteArray(65536, '\2')), path);
    Z::Load_Synth_All(Z::makeContainer(Z::TagLibrary, QByteArray(1048576, '\2')), path);
    Z::Load_Synth_All(QByteArray(2097151, '\0'), path);
    EXPECT_EQ(loaded, (QList<qsizetype>{2097152, 1048576, 2097152}));
    EXPECT_EQ(box.notices(), QStringList(3, QStringLiteral("\"file.rir5\" is not a whole all-data file; nothing was loaded.")));
}

TEST_F(Files, AllDataStoreIsWrittenWhole)
{
    ASSERT_TRUE(Z::PreSave_ALL()) << ZZZZZ::lastError().toStdString();
    const QString path = NewRejModule::PREFER_FOLDER() + QStringLiteral("RIR5_all_data.dat");
    EXPECT_EQ(QFile(path).size(), 2097152);
    EXPECT_EQ(NewRejModule::Load_PREFER(QStringLiteral("RIR5_all_data.dat")), Z::Format_USER() + Z::Format_FACTORY());
}

TEST_F(Files, SnapshotContainer)
{
    QList<QByteArray> snaps;
    SysexHooks::addSnapshot = [&](const QByteArray &r) { snaps.append(r); };
    EXPECT_FALSE(Z::Load_Snap_File(QByteArray(300, '\0')));
    EXPECT_TRUE(Z::Load_Snap_File(Z::makeContainer(Z::TagLibrary, randomRecord(1) + randomRecord(2) + QByteArray(100, '\0'))
                                  + "category names"));
    EXPECT_EQ(snaps, (QList<QByteArray>{randomRecord(1), randomRecord(2)}));
}

// A close marker at a record boundary ends a container; failing that, the first one behind the
// last whole record, and the shorter piece before it is dropped (however long the tail behind the
// marker); with none the container was cut short and keeps its whole records.
TEST_F(Files, ContainersEndAtRecordBoundaries)
{
    QByteArray holder = randomRecord(3);
    // The marker overwrites 13 bytes in place, so the record keeps its 4096 bytes. At offset 159
    // it lies inside the record, where it is data and must not end the container.
    holder.replace(159, 13, Z::closeMarker(Z::TagLibrary));
    // The end is counted from the start of the data, so the leading "ab" below adds 2. It is the
    // offset behind the close marker, or the length of the data when there is no marker. The
    // dropped count covers the bytes between the last whole record and that marker or the end of
    // the data.
    struct Case { const char *what; QByteArray data; QByteArray payload; qsizetype end; bool closed; qsizetype dropped; };
    const QByteArray open = Z::openMarker(Z::TagLibrary), close = Z::closeMarker(Z::TagLibrary);
    const QByteArray r4 = randomRecord(4), r5 = randomRecord(5);
    // In the case with the long tail, 3682 + 13 + 414 = 4109 bytes follow the holder record,
    // enough for another record by length alone. The marker inside them must still win: 3682 bytes
    // are dropped and the end is 13 + 4096 + 3682 + 13 = 7804.
    const Case cases[] = {
        {"marker inside a record", open + holder + r4 + close + "x", holder + r4, 13 + 8192 + 13, true, 0},
        {"short remainder", "ab" + open + holder + "1234" + close + close, holder, 2 + 13 + 4096 + 4 + 13, true, 4},
        {"short piece and a long tail", open + holder + QByteArray(3682, 'p') + close + QByteArray(414, 't'), holder,
         13 + 4096 + 3682 + 13, true, 3682},
        {"cut inside a record", open + r4 + "1234", r4, 13 + 4096 + 4, false, 4},
        {"whole records and no marker", open + r4 + r5, r4 + r5, 13 + 8192, false, 0},
        {"empty container", open + close, QByteArray(), 26, true, 0},
    };
    for (const Case &c : cases) {
        const Z::Container got = Z::findContainer(Z::TagLibrary, c.data);
        EXPECT_TRUE(got.found) << c.what;
        EXPECT_EQ(got.payload, c.payload) << c.what;
        EXPECT_EQ(got.end, c.end) << c.what;
        EXPECT_EQ(got.closed, c.closed) << c.what;
        EXPECT_EQ(got.dropped, c.dropped) << c.what;
        // Being whole takes both a close marker and no dropped bytes. Two full records without a
        // marker lose nothing and yet are not whole, so damageOf must report them too.
        EXPECT_EQ(got.whole(), c.closed && c.dropped == 0) << c.what;
        EXPECT_EQ(Z::damageOf(got).isEmpty(), got.whole()) << c.what;
    }
    EXPECT_FALSE(Z::findContainer(Z::TagLibrary, holder + close).found);
}

TEST_F(Files, ShippedFactoryDataFillsEveryBank)
{
    const QByteArray raw = Z::RIR_5_DATA_FACTORY();
    if (raw.isEmpty())
        GTEST_SKIP() << "no generated resources beside this build";
    const QByteArray payload = Z::containerPayload(Z::TagData, raw);
    ASSERT_EQ(payload.size(), 1048576);
    Z::PreLoad_ALL(QByteArray());
    for (int b = 0; b < 16; ++b) {
        for (int p = 0; p < 16; ++p) {
            // The payload runs bank by bank with 16 programs each, so bank 2, program 3 starts at
            // 35 * 4096 = 143360. The same record must also stand 16 banks higher.
            const QByteArray expected = payload.mid((b * 16 + p) * 4096, 4096);
            ASSERT_EQ(Declaration_Module::RA5_PROG(b, p).Data(), expected) << b << " " << p;
            ASSERT_EQ(Declaration_Module::RA5_PROG(b + 16, p).Data(), expected) << b << " " << p;
        }
    }
}
