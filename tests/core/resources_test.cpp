// The generated resources (sizes, markers, ranges, distinct factory programs), the caching
// rules of the accessors, the knob film, and the built-in copies used when files are damaged.
#include "CoreFixture.h"

#include "core/App.h"
#include "core/KnobFilm.h"
#include "core/ProgramFactory.h"
#include "core/Resources.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSet>

class CoreResources : public CoreTest
{
protected:
    void TearDown() override
    {
        App::setResourceFolder(QString());
        Resources::resetCaches();
        CoreTest::TearDown();
    }

    static QByteArray generated(const char *name)
    {
        QFile f(QDir(App::resourceFolder()).filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Every byte with a range in the catalogue lies inside it (34 and 38 as two-byte values).
    static void expectInRange(const QByteArray &record, const QString &what)
    {
        ASSERT_EQ(record.size(), 4096) << qPrintable(what);
        QVL_PROGRAM p;
        p.SetData(record);
        for (int n = 0; n < 4096; ++n) {
            const QvLVirCont *d = Ror_2_Module::Par(n);
            if (!d || d->Max <= d->Min || n == 35 || n == 39)
                continue;
            const int v = n == 34 ? p.get_CutOff() : n == 38 ? p.get_FilterState() : p.byteAt(n);
            EXPECT_TRUE(d->inRange(v)) << qPrintable(what) << " byte " << n << " = " << v;
        }
        EXPECT_FALSE(p.byteAt(183) == 1 && p.byteAt(188) == 1) << qPrintable(what);
    }
};

TEST_F(CoreResources, GeneratedFilesHaveTheirSizesAndMarkers)
{
    const QByteArray factory = generated("RIR5_factory_data.dat");
    ASSERT_EQ(factory.size(), 1048602);
    EXPECT_EQ(factory.left(13), QByteArray("rir-5   Data>"));
    EXPECT_EQ(factory.right(13), QByteArray("<rir-5   Data"));
    const QByteArray payload = factory.mid(13, 1048576);
    EXPECT_FALSE(payload.contains("<rir-5   Data"));
    EXPECT_EQ(Resources::containerPayload(factory), payload);

    const QByteArray basic = generated("Basic ProgramRir5.rir5_prog");
    ASSERT_EQ(basic.size(), 4096);
    EXPECT_EQ(basic.mid(159, 20), QByteArray("Basic Program       "));
    EXPECT_EQ(basic.at(179), 0);

    const QByteArray film = generated("basicez");
    ASSERT_GE(film.size(), 523384 + 519288);
    const QImage a = QImage::fromData(film.mid(4096, 519288));
    const QImage b = QImage::fromData(film.mid(523384, 519288));
    ASSERT_FALSE(a.isNull());
    EXPECT_GE(a.width(), 3080);
    EXPECT_EQ(a.height(), 56);
    EXPECT_EQ(a.size(), b.size());
}

TEST_F(CoreResources, GeneratedProgramsLieInsideTheCatalogue)
{
    expectInRange(generated("Basic ProgramRir5.rir5_prog"), QStringLiteral("blank"));
    const QByteArray payload = Resources::containerPayload(generated("RIR5_factory_data.dat"));
    ASSERT_EQ(payload.size(), 1048576);
    QSet<QByteArray> names;
    QSet<int> categories;
    QSet<QByteArray> records;
    for (int i = 0; i < 256; ++i) {
        const QByteArray record = payload.mid(i * 4096, 4096);
        expectInRange(record, QStringLiteral("factory %1").arg(i));
        names.insert(record.mid(159, 20));
        categories.insert(quint8(record.at(179)));
        records.insert(record);
        for (char c : record.mid(159, 20))
            EXPECT_TRUE(c >= 32 && c <= 126);
    }
    EXPECT_EQ(names.size(), 256);
    EXPECT_EQ(categories.size(), 16);
    EXPECT_EQ(records.size(), 256);
}

TEST_F(CoreResources, EveryPictureOfTheTableIsGeneratedAndLoads)
{
    Resources::resetCaches();
    QList<QImage> pictures;
#define RIR5_CHECK_PICTURE(item, file)                                    \
    pictures << Resources::item();                                        \
    EXPECT_FALSE(pictures.last().isNull()) << file;
    RIR5_PICTURE_TABLE(RIR5_CHECK_PICTURE)
#undef RIR5_CHECK_PICTURE
    EXPECT_EQ(pictures.size(), 80);
    EXPECT_EQ(Resources::MoLCD().size(), QSize(240, 48));
    EXPECT_EQ(Resources::ParGBack().size(), QSize(960, 630));

    // A contact sheet of every picture for a reviewer.
    QImage sheet(1000, 2200, QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter g(&sheet);
    int x = 0, y = 0, rowHeight = 0;
    for (const QImage &p : pictures) {
        const QImage shown = p.width() > 480 ? p.scaledToWidth(480) : p;
        const QImage fitted = shown.height() > 300 ? shown.scaledToHeight(300) : shown;
        if (x + fitted.width() > sheet.width()) {
            x = 0;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        g.drawImage(x, y, fitted);
        x += fitted.width() + 4;
        rowHeight = std::max(rowHeight, fitted.height());
    }
    g.end();
    sheet.save(TestSupport::outputDir() + QStringLiteral("/core_resource_pictures.png"));
}

TEST_F(CoreResources, PicturesAreCachedAndLookedForAgainWhileMissing)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("res"));
    App::setResourceFolder(dir);
    Resources::resetCaches();
    EXPECT_TRUE(Resources::MoLCD().isNull());
    QImage drawn(240, 48, QImage::Format_RGB32);
    drawn.fill(Qt::darkBlue);
    ASSERT_TRUE(drawn.save(QDir(dir).filePath(QStringLiteral("MoLCD.bmp"))));
    const QImage first = Resources::MoLCD();
    ASSERT_FALSE(first.isNull());
    QFile::remove(QDir(dir).filePath(QStringLiteral("MoLCD.bmp")));
    const QImage second = Resources::MoLCD(); // from the cache, the disk is not asked
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
}

TEST_F(CoreResources, DataFilesAreReadOnceAndDamagedOnesFallBackWithOneMessage)
{
    const QString dir = TestSupport::makeTempDir(QStringLiteral("res"));
    App::setResourceFolder(dir);
    Resources::resetCaches();
    EXPECT_TRUE(Resources::BasicProgramRir5rir5_prog().isEmpty());
    QFile f(QDir(dir).filePath(QStringLiteral("Basic ProgramRir5.rir5_prog")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\1'));
    f.close();
    EXPECT_TRUE(Resources::BasicProgramRir5rir5_prog().isEmpty()); // not looked for again

    // The blank program and the factory banks come from the built-in copies; told once each.
    const QByteArray blankProgram = Resources::BlankProgram();
    EXPECT_EQ(blankProgram, ProgramFactory::blankProgram());
    Resources::BlankProgram();
    EXPECT_EQ(Resources::FactoryPayload().size(), 1048576);
    EXPECT_EQ(told.size(), 2);
    QVL_PROGRAM p;
    p.INITIALIZE();
    EXPECT_TRUE(p.OK());
}

TEST_F(CoreResources, KnobFilmComposesFromTheFileOrIsDrawn)
{
    Resources::resetCaches();
    App::Load_Knob_PH();
    const QImage &film = Miscellenous::KnobFilmImage;
    ASSERT_FALSE(film.isNull());
    EXPECT_EQ(film.width(), 56 * 55);
    EXPECT_EQ(film.height(), 56);
    EXPECT_EQ(qAlpha(film.pixel(0, 0)), 0);          // corner of frame 0: clear
    EXPECT_EQ(qAlpha(film.pixel(28, 28)), 255);      // middle of the knob: opaque
    EXPECT_TRUE(told.isEmpty());

    // A damaged film never stops the start: the knobs are drawn instead, the user told once.
    const QString dir = TestSupport::makeTempDir(QStringLiteral("res"));
    QFile f(QDir(dir).filePath(QStringLiteral("basicez")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(5000, 'x'));
    f.close();
    App::setResourceFolder(dir);
    Resources::resetCaches();
    Miscellenous::KnobFilmImage = QImage();
    App::Load_Knob_PH();
    EXPECT_EQ(Miscellenous::KnobFilmImage.size(), QSize(56 * 55, 56));
    EXPECT_EQ(told.size(), 1);
}
