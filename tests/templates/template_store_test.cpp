// The template stores and their store files, without a screen: whole records only, deleting
// moves the later templates forward, and a damaged store file is kept aside while its whole
// records still load.
#include "core/Services.h"
#include "support/TestSupport.h"
#include "sysex/NewRejModule.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_FileL_Module.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateStoreFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The name overwrites as many bytes as it is long, from 159 on, so the record keeps its 4096
// bytes.
QByteArray record(char fill, const QByteArray &name = QByteArray())
{
    QByteArray r(4096, fill);
    if (!name.isEmpty())
        r.replace(159, name.size(), name);
    return r;
}

QString storePath(const char *name)
{
    return NewRejModule::PREFER_FOLDER() + QString::fromLatin1(name);
}

// ASSERT_TRUE leaves only this helper, not the test that called it. The file is closed, and so
// flushed, when f goes out of scope, before the caller loads it.
void writeStore(const char *name, const QByteArray &content)
{
    QDir().mkpath(NewRejModule::PREFER_FOLDER());
    QFile f(storePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

class TemplateStores : public ::testing::Test
{
protected:
    QStringList told;

    void SetUp() override
    {
        // The stores live in a data folder of this test process: a quit of another test program
        // writes every store of the shared test home.
        static const QByteArray home = TestSupport::makeTempDir(QStringLiteral("template-store")).toLocal8Bit();
        // Set before the first PREFER_FOLDER() below, so that the folder made there lies in this
        // process's own home.
        qputenv("XDG_CONFIG_HOME", home);
        QDir().mkpath(NewRejModule::PREFER_FOLDER());
        // Both stores are global and keep their templates from one test to the next.
        Seq_Module::sequencerStore().clear();
        Seq_Module::filterStore().clear();
        SysexHooks::sequencerTemplates = [] { return Seq_Module::sequencerStore().records(); };
        SysexHooks::addSequencerTemplate = [](const QByteArray &b) { Seq_Module::sequencerStore().add(b); };
        Services::tellUser = [this](const QString &t) { told << t; };
        QFile::remove(storePath(TemplateStoreFile::SequencerStoreName));
        // Leftover copies would shift the numbering: the first damaged store of a test has to get
        // plain ".bad".
        for (const char *copy : {".bad", ".bad-2", ".bad-3"})
            QFile::remove(storePath(TemplateStoreFile::SequencerStoreName) + copy);
    }

    // TemplateStoreFile::load() deals with the file and the copy kept aside; the callback only
    // turns the content into templates.
    void loadStore()
    {
        TemplateStoreFile::load(QString::fromLatin1(TemplateStoreFile::SequencerStoreName),
                                [](const QByteArray &d) { return ZUV_FileL_Module::Load_Sequencer_Templates(d); });
    }
};

} // namespace

TEST_F(TemplateStores, OnlyWholeRecordsBecomeTemplatesEachItsOwnCopy)
{
    // The store object is held by value here, yet its changes show in Seq_Module: it is a handle
    // to the shared templates, not a copy of them.
    auto store = Seq_Module::sequencerStore();
    EXPECT_FALSE(store.add(QByteArray(4000, 'x')));
    EXPECT_FALSE(store.add(QByteArray(4097, 'x')));
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 0);
    QByteArray source = record('a');
    ASSERT_TRUE(store.add(source));
    // If the template shared its bytes with the source, this change would show up in byte 300 of
    // the store.
    source[300] = 'z';
    EXPECT_EQ(Seq_Module::SEQ_COL[0].byteAt(300), 'a');
    // The filter store is apart.
    EXPECT_EQ(Seq_Module::FLT_COL_count, 0);
}

TEST_F(TemplateStores, DeletingMovesTheLaterTemplatesForwardAndClearingEmpties)
{
    auto store = Seq_Module::sequencerStore();
    for (char c : QByteArray("ABCDE"))
        store.add(record(c));
    // The valid indexes are 0 to 4, so these two lie just outside on either side.
    EXPECT_FALSE(store.remove(-1));
    EXPECT_FALSE(store.remove(5));
    ASSERT_TRUE(store.remove(1));
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 4);
    QByteArray left;
    for (const QByteArray &r : store.records())
        left += r.at(0);
    // Index 1 was B; the first byte of each record left spells the new order.
    EXPECT_EQ(left, QByteArray("ACDE"));
    store.clear();
    EXPECT_EQ(Seq_Module::SEQ_COL_count, 0);
    // An emptied store still has one element in its array, so the count, not the array's size,
    // tells how many templates there are.
    EXPECT_EQ(Seq_Module::SEQ_COL.size(), 1);
    EXPECT_FALSE(store.has(0));
}

TEST_F(TemplateStores, StoreFileRoundTripKeepsANameThatLooksLikeAMarker)
{
    auto store = Seq_Module::sequencerStore();
    // These are the same 13 bytes as the closing marker, inside the first record; a reader that
    // searched for the marker would cut the store short there.
    store.add(record(1, "<rir-5SeqTmpl"));
    store.add(record(2));
    store.add(record(3));
    const QByteArray content = ZUV_FileL_Module::Save_Sequencer_Templates();
    EXPECT_EQ(content.size(), 12314);
    ASSERT_TRUE(TemplateStoreFile::save(QString::fromLatin1(TemplateStoreFile::SequencerStoreName), content));
    // Emptied first, so that what is found afterwards can only come from the file.
    store.clear();
    loadStore();
    ASSERT_EQ(Seq_Module::SEQ_COL_count, 3);
    EXPECT_EQ(Seq_Module::SEQ_COL[0].Data(), record(1, "<rir-5SeqTmpl"));
    EXPECT_EQ(Seq_Module::SEQ_COL[2].Data(), record(3));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(QFile::exists(storePath(TemplateStoreFile::SequencerStoreName) + ".bad"));

    // An empty store is the two markers alone, and loads nothing.
    store.clear();
    EXPECT_EQ(ZUV_FileL_Module::Save_Sequencer_Templates().size(), 26);
}

TEST_F(TemplateStores, StoreOfTheWrongSizeIsKeptAsideAndItsWholeRecordsLoad)
{
    struct Case {
        const char *what;
        QByteArray content;
        int loaded;
    };
    // With these 13-byte markers the second case holds 13 + 2 * 4096 + 100 + 13 = 8318 bytes: two
    // whole records load and the 100 bytes are dropped. The first case is shorter than a single
    // record.
    const QByteArray open("rir-5SeqTmpl>");
    const QByteArray close("<rir-5SeqTmpl");
    const QList<Case> cases{
        {"99 bytes", QByteArray(99, 'q'), 0},
        {"two records and a short rest", open + record(7) + record(8) + QByteArray(100, 'r') + close, 2},
    };
    // Each damaged store in a copy of its own: the second does not replace the first.
    const QString copies[] = {".bad", ".bad-2"};
    for (int n = 0; n < 2; ++n) {
        const Case &c = cases[n];
        SCOPED_TRACE(c.what);
        Seq_Module::sequencerStore().clear();
        writeStore(TemplateStoreFile::SequencerStoreName, c.content);
        loadStore();
        EXPECT_EQ(Seq_Module::SEQ_COL_count, c.loaded);
        // On the second pass k = 0 is read again, which shows that ".bad" still holds the first
        // store.
        for (int k = 0; k <= n; ++k) {
            QFile bad(storePath(TemplateStoreFile::SequencerStoreName) + copies[k]);
            ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
            EXPECT_EQ(bad.readAll(), cases[k].content) << k;
        }
    }
    // Told once for what the file holds, not at every load of it.
    loadStore();
    // Three loads of two damaged stores give two messages; the last load met the same content
    // again.
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told.value(0).contains("kept as \"rir5seqlib.ini.bad\"")) << qPrintable(told.value(0));
    EXPECT_TRUE(told.value(0).contains("no whole template could be read from it"));
    EXPECT_TRUE(told.value(1).contains("kept as \"rir5seqlib.ini.bad-2\"")) << qPrintable(told.value(1));
    EXPECT_TRUE(told.value(1).contains("the 2 whole templates it holds are loaded"));
}
