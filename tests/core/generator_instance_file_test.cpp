// The instance files that keep each panel's exclusions, LEDs and pad record between runs.
#include "GeneratorFixture.h"

#include "core/App.h"
#include "core/DataStore.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZZZZZ.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

class InstanceFileTest : public GeneratorTest
{
protected:
    static QString path(const QString &name) { return App::path_Preferences() + name; }
    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(App::path_Preferences());
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &name)
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A file with every byte = (offset % 251) + 1, so each region is recognisable.
    static QByteArray numbered(int size)
    {
        QByteArray b(size, '\0');
        for (int i = 0; i < size; ++i)
            b[i] = char(i % 251 + 1);
        return b;
    }
    // The blocks as they are, to see that a refusal changed nothing.
    QByteArray blocks() const
    {
        return engine->GF_FILTER + engine->GF_BUTSET + engine->GF_PADSET + engine->GF_MOMDAD;
    }
};

TEST_F(InstanceFileTest, SaveThenLoadRoundTripsBothInstances)
{
    const struct { int instance; const char *file; } table[] = {{77, "soundGenT5.prfn"}, {88, "soundMorphT5.prfn"}};
    for (const auto &row : table) {
        GeneratParClass saved;
        saved.set_ParFilter(0, true);
        saved.set_ParFilter(170, true);
        saved.set_ButFilter(100, true);
        saved.set_ButFilter(23, true);
        saved.GF_PADSET = numbered(100);
        ASSERT_TRUE(saved.File_Save_Instance(row.instance));
        const QByteArray file = readFile(QString::fromLatin1(row.file));
        ASSERT_EQ(file.size(), 2100);
        EXPECT_EQ(file.left(1000), saved.GF_FILTER);
        EXPECT_EQ(file.mid(1000, 1000), saved.GF_BUTSET);
        EXPECT_EQ(file.mid(2000), saved.GF_PADSET);

        GeneratParClass loaded;
        loaded.GF_MOMDAD.fill('\x55');
        ASSERT_TRUE(loaded.File_Load_Instance(row.instance));
        EXPECT_EQ(loaded.GF_FILTER, saved.GF_FILTER);
        EXPECT_EQ(loaded.GF_BUTSET, saved.GF_BUTSET);
        EXPECT_EQ(loaded.GF_PADSET, saved.GF_PADSET);
        EXPECT_EQ(loaded.GF_MOMDAD, QByteArray(100, '\x55')) << "a 2100-byte file holds no reserved block";
    }
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(InstanceFileTest, LongFileGivesItsReservedBlockAndOnlyTheListedRegions)
{
    writeFile(QStringLiteral("soundGenT5.prfn"), numbered(2300));
    ASSERT_TRUE(engine->File_Load_Instance(77));
    const QByteArray file = numbered(2300);
    EXPECT_EQ(engine->GF_FILTER.left(171), file.left(171));
    EXPECT_EQ(engine->GF_FILTER.mid(171), QByteArray(829, '\0')) << "bytes past the list are not taken";
    EXPECT_EQ(engine->GF_BUTSET.left(121), file.mid(1000, 121));
    EXPECT_EQ(engine->GF_BUTSET.mid(121), QByteArray(879, '\0')) << "LED bytes from 1121 on are not taken";
    EXPECT_EQ(engine->GF_PADSET, file.mid(2000, 100));
    EXPECT_EQ(engine->GF_MOMDAD, file.mid(2100, 100));
}

TEST_F(InstanceFileTest, MissingShortOrUnreadableFilesChangeNothing)
{
    engine->set_ParFilter(3, true);
    engine->set_ButFilter(4, true);
    engine->GF_PADSET.fill('\x07');
    const QByteArray before = blocks();

    EXPECT_FALSE(engine->File_Load_Instance(77)) << "first start: no file";
    EXPECT_TRUE(told.isEmpty()) << "a missing file is not an error";

    const int sizes[] = {1, 999, 1000, 1500, 2099};
    for (int size : sizes) {
        writeFile(QStringLiteral("soundGenT5.prfn"), numbered(size));
        EXPECT_FALSE(engine->File_Load_Instance(77)) << size;
        EXPECT_EQ(blocks(), before) << size;
    }
    ASSERT_EQ(told.size(), 1) << "the damaged file is reported once";
    EXPECT_TRUE(told.first().contains(QStringLiteral("kept as \"soundGenT5.prfn.bad\""))) << qPrintable(told.first());
    // A copy kept aside, so the quit's write over the store loses nothing; each damaged file in a
    // copy of its own, none replacing an earlier one; the store stays at its name until then.
    EXPECT_EQ(readFile(QStringLiteral("soundGenT5.prfn.bad")), numbered(1));
    for (int n = 2; n <= 5; ++n)
        EXPECT_EQ(readFile(QStringLiteral("soundGenT5.prfn.bad-%1").arg(n)), numbered(sizes[n - 1])) << n;
    EXPECT_EQ(readFile(QStringLiteral("soundGenT5.prfn")), numbered(sizes[4]));

    // A folder where the file should be cannot be read: told, and never written over.
    QDir().mkpath(path(QStringLiteral("soundMorphT5.prfn")));
    GeneratParClass other;
    EXPECT_FALSE(other.File_Load_Instance(88));
    EXPECT_EQ(other.GF_FILTER, QByteArray(1000, '\0'));
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told.last().contains(QStringLiteral("soundMorphT5.prfn"))) << qPrintable(told.last());
    EXPECT_FALSE(other.File_Save_Instance(88));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("soundMorphT5.prfn"))).isDir());

    EXPECT_FALSE(engine->File_Load_Instance(12)) << "no file for an unknown instance";
    EXPECT_EQ(blocks(), before);
}

// The quit writes the file and names it, with the reason, when that fails: the write itself says
// nothing, so the user hears of it once.
TEST_F(InstanceFileTest, AFailedSaveIsRecordedForTheQuitAndKeepsWhatWasThere)
{
    ScriptedQuestionBox box;
    ZZZZZ::setQuestionBox(&box);
    // A folder with content where the file should be: the write cannot replace it.
    const QString blocked = path(QStringLiteral("soundMorphT5.prfn"));
    QDir().mkpath(blocked);
    writeFile(QStringLiteral("soundMorphT5.prfn/keep"), numbered(10));
    DataStore::clearWriteFailures();
    EXPECT_FALSE(engine->File_Save_Instance(88));
    ZZZZZ::setQuestionBox(nullptr);
    EXPECT_TRUE(box.notices().isEmpty());
    EXPECT_TRUE(told.isEmpty());
    EXPECT_FALSE(DataStore::writeFailure(blocked).isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("soundMorphT5.prfn/keep")), numbered(10));

    EXPECT_FALSE(engine->File_Save_Instance(12)) << "no file for an unknown instance";
}
