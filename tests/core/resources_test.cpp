// The generated resources (sizes, markers, ranges, distinct factory programs), the caching
// rules of the accessors, the knob film, and the built-in copies used when files are damaged.
#include "CoreFixture.h"

#include "core/App.h"
#include "core/KnobFilm.h"
#include "core/Miscellenous.h"
#include "core/PicturePack.h"
#include "core/ProgramFactory.h"
#include "core/Resources.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <algorithm>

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
    EXPECT_EQ(pictures.size(), 81);
    // Kept in the painter's fast format: premultiplied alpha, or opaque.
    for (const QImage &p : pictures)
        EXPECT_TRUE(p.format() == QImage::Format_ARGB32_Premultiplied || p.format() == QImage::Format_RGB32)
            << p.format();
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

// The layouts the panel's painters read from the pictures: strips at their pitch, pairs side
// by side, and the pictures drawn whole at the size that fits around their controls.
TEST_F(CoreResources, PicturesHoldTheLayoutsTheirPaintersRead)
{
    Resources::resetCaches();
    struct Need
    {
        const char *name;
        QImage picture;
        QSize least;
    };
    const Need needs[] = {
        // picture                                       least size
        {"LED7LED",          Resources::LED7LED(),          {24, 35 * 16 + 1 + 33}},
        {"octaveLed",        Resources::octaveLed(),        {24, 12}},
        {"vev_but_square",   Resources::vev_but_square(),   {34, 34}},
        {"vev_but_square_on", Resources::vev_but_square_on(), {34, 34}},
        {"vev_but_rect",     Resources::vev_but_rect(),     {49, 29}},
        {"Label_LCD",        Resources::Label_LCD(),        {240, 64}},
        {"VevLabel",         Resources::VevLabel(),         {200, 15}},
        {"DIZ8Knobfilm26prc", Resources::DIZ8Knobfilm26prc(), {78 * 101, 78}},
        {"indi_shapes",      Resources::indi_shapes(),      {48 * 4 + 28, 1}},
        {"cutoff_wheel",     Resources::cutoff_wheel(),     {150, 150}},
        {"EnvBkNew",         Resources::EnvBkNew(),         {256, 58}},
        {"m_wood_L",         Resources::m_wood_L(),         {22, 740}},
        {"m_wood_R",         Resources::m_wood_R(),         {22, 740}},
        {"Display_Lcd",      Resources::Display_Lcd(),      {480, 124}},
        {"morphpic",         Resources::morphpic(),         {607, 170}},
        {"lockBut",          Resources::lockBut(),          {24, 12}},
        {"Plistrow",         Resources::Plistrow(),         {208, 45}},
        {"Scroll_Slv_VT",    Resources::Scroll_Slv_VT(),    {36, 18}},
        {"Scroll_Slv_HL",    Resources::Scroll_Slv_HL(),    {36, 18}},
        {"LabelRor2",        Resources::LabelRor2(),        {239, 18}},
        {"Ledpro3_on",       Resources::Ledpro3_on(),       {21, 19}},
        {"appSplash",        Resources::appSplash(),        {504, 422}},
        {"SeqKeyImg",        Resources::SeqKeyImg(),        {27, 120}},
    };
    for (const Need &n : needs) {
        EXPECT_GE(n.picture.width(), n.least.width()) << n.name;
        EXPECT_GE(n.picture.height(), n.least.height()) << n.name;
    }
    // Drawn whole at their own size: exactly the size their places were laid out for.
    EXPECT_EQ(Resources::SendPh_up().size(), QSize(43, 15));
    EXPECT_EQ(Resources::Thumb_Hor_60().size(), QSize(60, 18));

    // Seventeen different glyph cells (digits, then A to G); 8 lights more than 1.
    const QImage strip = Resources::LED7LED();
    QList<QImage> cells;
    for (int k = 0; k <= 16; ++k)
        cells << strip.copy(0, 35 * k + 1, 24, 33);
    for (int a = 0; a < cells.size(); ++a)
        for (int b = a + 1; b < cells.size(); ++b)
            EXPECT_NE(cells[a], cells[b]) << "cells " << a << " and " << b;
    const auto litPixels = [](const QImage &cell) {
        int n = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                n += qRed(cell.pixel(x, y)) > 160 ? 1 : 0;
        return n;
    };
    EXPECT_GT(litPixels(cells[8]), 2 * litPixels(cells[1]));

    // The lit LED is the right half of the pair.
    const QImage pair = Resources::octaveLed();
    EXPECT_GT(qGray(pair.pixel(18, 6)), qGray(pair.pixel(6, 6)) + 40);

    // Pictures laid over the section canvases leave the canvas showing around their marks.
    for (const QImage &p : {Resources::indi_min_plus(), Resources::indi_LPHP(), Resources::indi_shapes(),
                            Resources::indi_oscsh(), Resources::cutoff_wheel(), Resources::vev_but_square()})
        EXPECT_EQ(qAlpha(p.pixel(0, 0)), 0);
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
    EXPECT_EQ(film.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(film.pixel(0, 0)), 0);          // corner of frame 0: clear
    EXPECT_EQ(qAlpha(film.pixel(28, 28)), 255);      // middle of the knob: opaque
    // The painters centre a frame's x 23 on the control and write the value text over the
    // frame's lower part: every knob stands round x 23 and leaves its lowest 12 rows clear.
    for (int frame = 0; frame < 55; ++frame) {
        int left = 56, right = -1;
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 56; ++x)
                if (qAlpha(film.pixel(frame * 56 + x, y)) > 0) {
                    EXPECT_LT(y, 56 - 12) << "frame " << frame;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_NEAR((left + right) / 2.0, 23.0, 1.0) << "frame " << frame;
    }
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
    EXPECT_EQ(Miscellenous::KnobFilmImage.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(told.size(), 1);
}

// The pack's hash tells a file by its bytes alone: the pieces a file is read in do not change it
// (a short read may end anywhere), and one byte changed, or two words swapped, or one byte more
// does.
TEST(PicturePackHash, PiecesDoNotChangeItAndEveryChangeOfTheBytesDoes)
{
    for (const int size : {0, 1, 7, 31, 32, 33, 64, 95, 1000, 65536 + 45}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 131 + size) & 0xFF);
        const quint64 whole = PicturePack::hash(bytes);
        for (const int piece : {1, 3, 8, 31, 32, 33, 100, 65536}) {
            PicturePack::Hasher h;
            for (int at = 0; at < size; at += piece)
                h.add(bytes.constData() + at, std::min(piece, size - at));
            EXPECT_EQ(h.result(), whole) << size << " bytes in pieces of " << piece;
        }
        for (int at = 0; at < std::min(size, 200); ++at) {
            QByteArray changed = bytes;
            changed[at] = char(changed[at] ^ 0x01);
            EXPECT_NE(PicturePack::hash(changed), whole) << size << " bytes, byte " << at;
        }
        if (size >= 16) {
            QByteArray swapped = bytes.mid(8, 8) + bytes.left(8) + bytes.mid(16);
            EXPECT_NE(PicturePack::hash(swapped), whole) << size << " bytes, first words swapped";
        }
        EXPECT_NE(PicturePack::hash(bytes + '\0'), whole) << size << " bytes and one more";
    }
}

// The picture pack is a cache of the files: what comes from it is exactly what decoding the
// file gives; a changed file is decoded again; a damaged pack is ignored whole.
TEST_F(CoreResources, PicturePackGivesTheFilesOwnPixelsAndOnlyForUnchangedFiles)
{
    const QDir generatedDir(App::resourceFolder());
    ASSERT_TRUE(generatedDir.exists(QString::fromLatin1(PicturePack::FileName)));
    Resources::resetCaches();
#define RIR5_PACKED_PICTURE(item, file)                                                        \
    {                                                                                          \
        const QImage packed = Resources::packedPicture(QStringLiteral(file), generated(file)); \
        ASSERT_FALSE(packed.isNull()) << file;                                                 \
        EXPECT_EQ(packed, Resources::drawingFormat(QImage(generatedDir.filePath(QStringLiteral(file))))) \
            << file;                                                                           \
        EXPECT_EQ(Resources::item().constBits(), packed.constBits()) << file; /* not decoded */ \
    }
    RIR5_PICTURE_TABLE(RIR5_PACKED_PICTURE)
#undef RIR5_PACKED_PICTURE
    App::Load_Knob_PH();
    EXPECT_EQ(Miscellenous::KnobFilmImage, KnobFilm::fromFile(generated("basicez")));

    // A copy of the folder with one picture changed and the pack kept as it was.
    const QString dir = TestSupport::makeTempDir(QStringLiteral("pack"));
    for (const QString &name : generatedDir.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(generatedDir.filePath(name), QDir(dir).filePath(name)));
    QImage changed(240, 48, QImage::Format_RGB32);
    changed.fill(Qt::darkRed);
    QFile::remove(QDir(dir).filePath(QStringLiteral("MoLCD.bmp")));
    ASSERT_TRUE(changed.save(QDir(dir).filePath(QStringLiteral("MoLCD.bmp"))));
    App::setResourceFolder(dir);
    Resources::resetCaches();
    EXPECT_EQ(Resources::MoLCD(), changed);
    EXPECT_FALSE(Resources::LabelRor2().isNull());


    // The pack cut short: every picture is decoded from its file.
    const QString pack = QDir(dir).filePath(QString::fromLatin1(PicturePack::FileName));
    QFile f(pack);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 2));
    f.close();
    const QString other = TestSupport::makeTempDir(QStringLiteral("pack-cut"));
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(dir).filePath(name), QDir(other).filePath(name)));
    App::setResourceFolder(other);
    Resources::resetCaches();
    EXPECT_TRUE(Resources::packedPicture(QStringLiteral("LabelRor2.bmp"), generated("LabelRor2.bmp")).isNull());
    EXPECT_EQ(Resources::LabelRor2(),
              Resources::drawingFormat(QImage(generatedDir.filePath(QStringLiteral("LabelRor2.bmp")))));

    // One byte changed at the same size: the file is decoded, for a picture and the knob film.
    const QString same = TestSupport::makeTempDir(QStringLiteral("pack-same-size"));
    for (const QString &name : generatedDir.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(generatedDir.filePath(name), QDir(same).filePath(name)));
    auto flipByte = [&same](const char *name, qint64 at) {
        QFile f(QDir(same).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 pos = at < 0 ? f.size() + at : at;
        ASSERT_TRUE(f.seek(pos));
        char b = 0;
        ASSERT_TRUE(f.getChar(&b));
        ASSERT_TRUE(f.seek(pos));
        ASSERT_TRUE(f.putChar(char(b ^ 0x5A)));
    };
    flipByte("LabelRor2.bmp", -1);
    flipByte("basicez", 4096 + 100000); // a pixel of the film
    App::setResourceFolder(same);
    Resources::resetCaches();
    const QImage label = Resources::LabelRor2();
    EXPECT_EQ(label, Resources::drawingFormat(QImage(QDir(same).filePath(QStringLiteral("LabelRor2.bmp")))));
    EXPECT_NE(label, Resources::drawingFormat(QImage(generatedDir.filePath(QStringLiteral("LabelRor2.bmp")))));
    App::Load_Knob_PH();
    EXPECT_EQ(Miscellenous::KnobFilmImage, KnobFilm::fromFile(Resources::basicez()));
    // Composed from the file, not the pack's copy (which still answers for the old bytes).
    QFile unchanged(generatedDir.filePath(QStringLiteral("basicez")));
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    const QImage packedFilm = Resources::packedPicture(QString::fromLatin1(Resources::KnobFilmFileName), unchanged.readAll());
    ASSERT_FALSE(packedFilm.isNull());
    EXPECT_NE(Miscellenous::KnobFilmImage.constBits(), packedFilm.constBits());
}
