// What the controls draw for their values: lit LEDs by value, buttons only for 0 and 1, a
// section that goes on painting when a picture is missing, a repaint of one control's box that
// draws that box as a whole repaint would (and little else), and pictures kept premultiplied
// that draw every section exactly as the pictures of the files do. The LED picture is replaced by one
// whose unlit and lit halves have plain colours, so a drawn LED tells its state.
#include "PanelTestRig.h"
#include "SectionTestKit.h"

#include "core/Miscellenous.h"
#include "core/ResourceTable.h"
#include "core/Resources.h"
#include "editor/PanelPaint.h"
#include "editor/Section_Class.h"
#include "editor/SectionTables.h"
#include "params/RIR_5_Module.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QPainter>
#include <QTest>

using namespace PanelTestRig;
using namespace SectionTestKit;

namespace {

const QColor kUnlit(0, 0, 255);
const QColor kLit(255, 0, 0);

QString ledFolder()
{
    const QString folder = TestSupport::makeTempDir(QStringLiteral("leds"));
    QImage led(24, 12, QImage::Format_RGB32);
    led.fill(kUnlit);
    for (int y = 0; y < 12; ++y)
        for (int x = 12; x < 24; ++x)
            led.setPixelColor(x, y, kLit);
    led.save(QDir(folder).filePath(QStringLiteral("octaveLed.png")));
    QImage square(33, 33, QImage::Format_RGB32);
    square.fill(kUnlit);
    square.save(QDir(folder).filePath(QStringLiteral("vev_but_square.png")));
    square.fill(kLit);
    square.save(QDir(folder).filePath(QStringLiteral("vev_but_square_on.png")));
    return folder;
}

// The colour at the middle of an LED drawn at offset (dx, dy) from a control's top-left.
QColor ledAt(const QImage &face, qint64 n, float dx, float dy)
{
    const float s = Group_Module::ScaleEdit;
    return face.pixelColor(int(float(par(n).Left) + dx * s + 6 * s), int(float(par(n).Top) + dy * s + 6 * s));
}

// A strip of the top left corner, as a neighbour covers it: the section painted under a clip of
// two rectangles, or a picture of it with the strip blotted out.
QRect cornerStrip(const QSize &size)
{
    return QRect(0, 0, 3, size.height() / 3);
}

QImage coveredAtItsCorner(Section_Class &section)
{
    QImage image(section.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::magenta);
    section.render(&image, QPoint(), QRegion(section.rect()) - cornerStrip(section.size()));
    return image;
}

QImage coveredAtItsCorner(QImage image)
{
    QPainter(&image).fillRect(cornerStrip(image.size()), Qt::magenta);
    return image;
}

} // namespace

class ControlPainting : public QObject
{
    Q_OBJECT
    QString m_resources;

private slots:
    void initTestCase() { m_resources = App::resourceFolder(); }
    void init()
    {
        reset(1.0f);
        App::setResourceFolder(ledFolder());
        Resources::resetCaches();
    }
    void cleanup()
    {
        App::setResourceFolder(m_resources);
        Resources::resetCaches();
    }

    void routingSelectorLightsTheRowsOfItsValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QList<int>>("lit");
        QTest::newRow("0") << 0 << QList<int>{13, 128};
        QTest::newRow("1") << 1 << QList<int>{32, 147};
        QTest::newRow("2") << 2 << QList<int>{32, 166};
    }

    void routingSelectorLightsTheRowsOfItsValue()
    {
        QFETCH(int, value);
        QFETCH(QList<int>, lit);
        receive(89, value);
        Section_Class section(6);
        section.Scale_Me(Group_Module::ScaleEdit);
        const QImage face = section.renderImage();
        for (int row : {13, 32, 128, 147, 166})
            QCOMPARE(ledAt(face, 89, 45, float(row)), lit.contains(row) ? kLit : kUnlit);
    }

    void repeatKnobLedsForOneTwoThree()
    {
        Section_Class section(15);
        section.Scale_Me(Group_Module::ScaleEdit);
        const float rows[] = {1, 20, 39}; // top, middle, bottom
        const QList<QList<QColor>> expected{{kUnlit, kUnlit, kUnlit},
                                            {kUnlit, kUnlit, kLit},
                                            {kUnlit, kLit, kUnlit},
                                            {kLit, kUnlit, kUnlit}};
        for (int v = 0; v <= 3; ++v) {
            receive(186, v);
            const QImage face = section.renderImage();
            for (int i = 0; i < 3; ++i)
                QCOMPARE(ledAt(face, 186, 2, rows[i]), expected[v][i]);
        }
    }

    void octaveRowStartsNineUnitsInTimesTheZoomTwice()
    {
        reset(0.5f);
        receive(156, 2);
        Section_Class section(16);
        section.Scale_Me(Group_Module::ScaleEdit);
        const QImage face = section.renderImage();
        // At zoom 0.5 the LEDs start at 2.25, 17.25, 32.25, 47.25 and 62.25; each is 6 wide.
        for (int i = 0; i < 5; ++i) {
            const int x = int(float(par(156).Left) + 2.25f + 15.0f * float(i) + 3.0f);
            const int y = int(float(par(156).Top) + 1.0f + 3.0f);
            QCOMPARE(face.pixelColor(x, y), i == 2 ? kLit : kUnlit);
        }
    }

    void moduleShapeStripIsAColumn()
    {
        receive(62, 4);
        Section_Class section(12);
        section.Scale_Me(Group_Module::ScaleEdit);
        const QImage face = section.renderImage();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ledAt(face, 62, 0, 19.0f * float(i)), i == 4 ? kLit : kUnlit);
    }

    void keyboardShapeStripIsARowOfButtons()
    {
        RIR_5_Module::Reset_Model(ModelSelect::ModelKeyboard);
        Section_Class section(12);
        section.Scale_Me(Group_Module::ScaleEdit);
        receive(62, 4);
        QImage face = section.renderImage();
        for (int k = 0; k < 5; ++k)
            QCOMPARE(ledAt(face, 62, 48.0f * float(k) + 10.0f, 10.0f), k == 4 ? kLit : kUnlit);
        // A click picks the button under the pointer: x / 48.
        section.Event_MouseDown(par(62).Left + 100, par(62).Top + 10, false);
        QCOMPARE(editByte(62), 2);
        face = section.renderImage();
        QCOMPARE(ledAt(face, 62, 96.0f + 10.0f, 10.0f), kLit);
        RIR_5_Module::Reset_Model(ModelSelect::ModelModule);
        QCOMPARE(ModelSelect::MODEL_ID, ModelSelect::ModelModule);
    }

    void ruleThicknessFollowsTheZoomButNeverBelowOnePixel()
    {
        const QColor rule(0, 107, 167);
        for (const auto &[zoom, thickness] : {std::pair{0.5f, 1}, std::pair{1.0f, 2}, std::pair{1.5f, 3}}) {
            reset(zoom);
            Section_Class section(14);
            section.Scale_Me(Group_Module::ScaleEdit);
            const QImage face = section.renderImage();
            // The full-width rule at y 239, counted down the first column.
            int rows = 0;
            for (int y = 0; y < face.height(); ++y)
                rows += face.pixelColor(0, y) == rule ? 1 : 0;
            QCOMPARE(rows, thickness);
        }
    }

    void aButtonOutOfRangeDrawsNothing()
    {
        App::setResourceFolder(m_resources);
        Resources::resetCaches();
        Section_Class section(10);
        section.Scale_Me(Group_Module::ScaleEdit);
        par(42).xValue = 2;
        const QImage face = section.renderImage();
        const QvLVirCont &c = par(42);
        for (qint64 y = c.Top + 1; y < c.Top + 30; ++y)
            for (qint64 x = c.Left + 2; x < c.Left + 32; ++x)
                QVERIFY(face.pixelColor(int(x), int(y)) == QColor(34, 34, 34)
                        || face.pixelColor(int(x), int(y)) == QColor(0, 107, 167));
    }

    void missingPicturesAreSkippedAndTheSectionGoesOn()
    {
        App::setResourceFolder(TestSupport::makeTempDir(QStringLiteral("empty")));
        Resources::resetCaches();
        const QImage film = Miscellenous::KnobFilmImage;
        Miscellenous::KnobFilmImage = QImage();
        Section_Class section(1);
        section.Scale_Me(Group_Module::ScaleEdit);
        const QImage face = section.renderImage();
        Miscellenous::KnobFilmImage = film;
        // The captions after the missing wave-shape pictures are still drawn.
        const QvLVirCont &keyOn = par(25);
        bool text = false;
        for (qint64 y = keyOn.Top + 45; y < keyOn.Top + 65 && !text; ++y)
            for (qint64 x = keyOn.Left - 20; x < keyOn.Left + keyOn.Width + 20 && !text; ++x)
                text = face.pixelColor(int(x), int(y)).lightness() > 200;
        QVERIFY(text);
    }

    // A repaint of one control's box draws what a whole repaint draws there, and skips the
    // controls it does not touch (the modulation matrix has forty-eight of them).
    void oneControlsBoxRepaintsLikeTheWholeSection()
    {
        App::setResourceFolder(m_resources);
        Resources::resetCaches();
        int fewest = 1000;
        for (int n = 1; n <= 20; ++n) {
            auto section = showSection(n);
            const QImage whole = section->renderImage();
            const int all = section->paintedControls();
            for (int number : SectionTables::parameterList(n)) {
                const QvLVirCont &c = par(number);
                const QRect box = QRect(int(c.Left), int(c.Top), int(c.Width), int(c.Height)) & section->rect();
                if (!c.isDrawn() || box.isEmpty())
                    continue;
                QImage part(section->size(), QImage::Format_ARGB32_Premultiplied);
                part.fill(Qt::magenta);
                section->render(&part, box.topLeft(), QRegion(box)); // the region lands at the offset
                QVERIFY2(part.copy(box) == whole.copy(box),
                         qPrintable(QStringLiteral("section %1 parameter %2").arg(n).arg(number)));
                if (n == 13)
                    fewest = std::min(fewest, section->paintedControls());
                QVERIFY(section->paintedControls() <= all);
            }
        }
        QVERIFY2(fewest <= 4, qPrintable(QStringLiteral("one knob of the matrix painted %1 controls").arg(fewest)));
    }

    // The pictures as the files hold them (straight alpha) and as the editor keeps them
    // (premultiplied) draw every section to the same pixels at three zooms.
    void premultipliedPicturesDrawTheSamePixels()
    {
        App::setResourceFolder(m_resources);
        const QImage film = Miscellenous::KnobFilmImage;
        for (float zoom : {0.5f, 1.0f, 1.5f}) {
            reset(zoom);
            Resources::resetCaches();
            QList<QImage> kept;
            for (int n = 1; n <= 20; ++n)
                kept << showSection(n)->renderImage();

            // The same sections drawn with the files' own pictures, unconverted.
#define RIR5_RAW_PICTURE(item, file) \
    Resources::setCachedPicture(QStringLiteral(file), QImage(m_resources + QStringLiteral("/" file)));
            RIR5_PICTURE_TABLE(RIR5_RAW_PICTURE)
#undef RIR5_RAW_PICTURE
            Miscellenous::KnobFilmImage = film.convertToFormat(QImage::Format_ARGB32);
            for (int n = 1; n <= 20; ++n)
                QVERIFY2(showSection(n)->renderImage() == kept[n - 1],
                         qPrintable(QStringLiteral("section %1 at zoom %2").arg(n).arg(double(zoom))));
            Miscellenous::KnobFilmImage = film;
        }
        Resources::resetCaches();
    }

    // Pictures drawn from their kept scaled pieces land on the same pixels as pictures scaled
    // where they are drawn: every section at zooms that put corners at every place within a
    // pixel, with knobs turned through their frames, and a picture drawn by a painter shifted
    // by part of a pixel (as a widget drawn at an offset is). A section partly covered by a
    // neighbour draws what it shows as it does uncovered (scaled where they are drawn, the
    // pictures took a row more or less under such a clip).
    void keptScaledPicturesDrawTheSamePixels()
    {
        App::setResourceFolder(m_resources);
        Resources::resetCaches();
        for (float zoom : {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.7f, 2.0f}) {
            reset(zoom);
            for (int turn = 0; turn < 2; ++turn) {
                if (turn == 1)
                    for (int n = 1; n <= 20; ++n)
                        for (int number : SectionTables::parameterList(n)) {
                            QvLVirCont &c = par(number);
                            c.setValue(c.Min + (c.Max - c.Min) * 2 / 3, false);
                        }
                PanelPaint::setPictureCacheEnabled(false);
                QList<QImage> direct;
                for (int n = 1; n <= 20; ++n)
                    direct << showSection(n)->renderImage();
                PanelPaint::setPictureCacheEnabled(true);
                for (int pass = 0; pass < 2; ++pass) // the first pass fills the cache, the second reads it
                    for (int n = 1; n <= 20; ++n) {
                        const QString where = QStringLiteral("section %1 at zoom %2, turn %3, pass %4")
                                                  .arg(n).arg(double(zoom)).arg(turn).arg(pass);
                        auto section = showSection(n);
                        QVERIFY2(section->renderImage() == direct[n - 1], qPrintable(where));
                        QVERIFY2(coveredAtItsCorner(*section) == coveredAtItsCorner(direct[n - 1]),
                                 qPrintable(where + QStringLiteral(", corner covered")));
                    }
            }
        }
        const QImage film = Miscellenous::KnobFilmImage;
        QImage drawn[2];
        for (bool kept : {false, true}) {
            PanelPaint::setPictureCacheEnabled(kept);
            QImage &image = drawn[kept ? 1 : 0];
            image = QImage(300, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::darkGray);
            QPainter g(&image);
            g.translate(3.25, 7.5);
            for (int pass = 0; pass < 2; ++pass)
                for (int frame : {0, 17, 63})
                    PanelPaint::drawPicture(g, film, QRectF(10.4 + frame, 20.7, 100.8, 100.8),
                                            QRectF(56.0 * frame, 0, 56, 56));
        }
        QVERIFY(drawn[0] == drawn[1]);
        PanelPaint::setPictureCacheEnabled(true);
    }

    // Captions drawn from their kept shaping land on the same pixels as text shaped where it
    // is drawn, in every section at three zooms, and the kept widths centre them alike.
    void keptTextShapingDrawsTheSamePixels()
    {
        App::setResourceFolder(m_resources);
        Resources::resetCaches();
        for (float zoom : {0.5f, 1.0f, 1.5f}) {
            reset(zoom);
            PanelPaint::setTextCacheEnabled(false);
            QList<QImage> direct;
            for (int n = 1; n <= 20; ++n)
                direct << showSection(n)->renderImage();
            PanelPaint::setTextCacheEnabled(true);
            for (int pass = 0; pass < 2; ++pass) // the first pass fills the cache, the second reads it
                for (int n = 1; n <= 20; ++n)
                    QVERIFY2(showSection(n)->renderImage() == direct[n - 1],
                             qPrintable(QStringLiteral("section %1 at zoom %2, pass %3")
                                            .arg(n).arg(double(zoom)).arg(pass)));
        }
        // Texts with a line break or none, drawn straight into a picture.
        for (const QString &text : {QStringLiteral("CUTOFF"), QStringLiteral("ENV\nAMT")}) {
            QImage drawn[2];
            for (bool kept : {false, true}) {
                PanelPaint::setTextCacheEnabled(kept);
                QImage &image = drawn[kept ? 1 : 0];
                image = QImage(120, 40, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::black);
                QPainter g(&image);
                for (int pass = 0; pass < 2; ++pass)
                    PanelPaint::drawText(g, 10.5f, 20.0f, PanelPaint::font(13.5f), PanelPaint::kWhite, text);
            }
            QVERIFY2(drawn[0] == drawn[1], qPrintable(text));
        }
        PanelPaint::setTextCacheEnabled(true);
    }
};

RIR5_QTEST(ControlPainting)
#include "ControlPainting_qtest.moc"
