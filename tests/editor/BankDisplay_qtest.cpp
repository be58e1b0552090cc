// The key split, bank and program section: BANK, FACTORY and PROGRAM select programs of the
// bank memory and tell the instrument; the seven-segment display shows the bank and program.
#include "PanelTestRig.h"
#include "SectionTestKit.h"

#include "core/Resources.h"
#include "editor/BankDisplayPainter.h"
#include "editor/Section_Class.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QTest>

using namespace PanelTestRig;
using namespace SectionTestKit;

namespace {

// A glyph strip whose cell k is one solid colour, so a drawn cell tells which cell it was.
QColor cellColour(int k)
{
    // Red runs from 5 for cell 0 to 165 for cell 16, so no two cells share a colour and none
    // matches the black between them.
    return QColor(10 * k + 5, 200, 40);
}

QString makeGlyphFolder()
{
    const QString folder = TestSupport::makeTempDir(QStringLiteral("glyphs"));
    using namespace BankDisplayPainter;
    // One spare row comes first, then 17 cells at the glyph pitch, so cell k starts at row
    // kGlyphPitch * k + 1. The fill loop below uses the same offset.
    QImage strip(kGlyphWidth, kGlyphPitch * 17 + 1, QImage::Format_RGB32);
    strip.fill(Qt::black);
    for (int k = 0; k <= 16; ++k)
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x)
                strip.setPixelColor(x, kGlyphPitch * k + 1 + y, cellColour(k));
    // PNG keeps colours exactly, which cellShown needs because it compares them for equality.
    strip.save(QDir(folder).filePath(QStringLiteral("Seg_7_21x30.png")));
    return folder;
}

// The cell drawn at display position i (0 bank, 1 tens, 2 units), or -1.
int cellShown(const QImage &face, int i)
{
    // The sample point lies 12 units right of and 16 below the cell's corner, and cells are 23
    // units apart. At scale 1 the three cells are sampled at x = 832, 855 and 878, y = 20.
    const float s = Group_Module::ScaleEdit;
    const int x = int(818 * s) + int((2 + 23 * i) * s) + int(12 * s);
    const int y = int(4 * s) + int(16 * s);
    const QColor c = face.pixelColor(x, y);
    for (int k = 0; k <= 16; ++k)
        if (c == cellColour(k))
            return k;
    // Background or a blended colour matches no cell, so the caller's comparison fails with -1
    // instead of naming a wrong glyph.
    return -1;
}

} // namespace

class BankDisplay : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The selected bank and program are shared state, so
    // every case starts from a reset rig and then sets what it needs.
    void init() { reset(1.0f); }

    void bankAfterTheLastUserBankWrapsToTheFirst()
    {
        // Banks 0 to 15 are the user half and 16 to 31 the factory half. BANK stays within its
        // half, so 15 goes to 0, not 16, and the program number is kept.
        Program_Module::Cur_SBn = 15;
        Program_Module::Cur_SPr = 3;
        Declaration_Module::RA5_PROG(0, 3).setByte(95, 99); // tells the selected program apart
        auto section = showSection(20);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(*Ror_2_Module::BankCntr));
        QCOMPARE(Program_Module::Cur_SBn, qint64(0));
        QCOMPARE(Program_Module::Cur_SPr, qint64(3));
        // The 99 placed in the bank memory shows up in the edit program, which proves that the
        // selection loaded the program and did more than change the two numbers.
        QCOMPARE(editByte(95), 99);
        // The order matters: Control Change 32 (bank select, low byte) must come before the
        // Program Change, since a receiver applies the bank at the next Program Change. A System
        // Exclusive message follows.
        const QList<QByteArray> expected{bytes({0xB0, 0x20, 0x00}), bytes({0xC0, 0x03}),
                                         bytes({0xF0, 0x10, 0x5A, 0x05, 0x00, 0x03, 0xF7})};
        QCOMPARE(sent(), expected);
        const auto text = BankDisplayPainter::displayText(Program_Module::Cur_SBn, Program_Module::Cur_SPr);
        QCOMPARE(QString::fromLatin1(text.data(), 3), QStringLiteral("104"));
        // The bank memory outlives this test, so the marked program is put back to its initial
        // state.
        Declaration_Module::RA5_PROG(0, 3).INITIALIZE();
    }

    void displayDrawsTheCellsOfBankAndProgram()
    {
        const QString resources = App::resourceFolder();
        App::setResourceFolder(makeGlyphFolder());
        // Needed after each change of folder, so that the glyph strip is read again from the new
        // place.
        Resources::resetCaches();
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 3;
        auto section = showSection(20);
        QImage face = section->renderImage();
        // The cell number equals the digit's value: bank 0 shows as 1, and program 3 as 04, giving
        // cells 1, 0 and 4.
        QCOMPARE(cellShown(face, 0), 1);
        QCOMPARE(cellShown(face, 1), 0);
        QCOMPARE(cellShown(face, 2), 4);
        // A factory bank 16 higher shows the same characters with the factory lamp on.
        Program_Module::Cur_SBn = 31;
        // Bank 31 is 15 within the factory half and shows as 16, the letter G in cell 16. Program
        // 15 shows as 16, cells 1 and 6.
        Program_Module::Cur_SPr = 15;
        face = section->renderImage();
        QCOMPARE(cellShown(face, 0), 16);
        QCOMPARE(cellShown(face, 1), 1);
        QCOMPARE(cellShown(face, 2), 6);
        // Rendering also sets the lamps from the selected bank and program, so these values are
        // current only after renderImage. The lamp of program 3, lit by the first picture, must
        // have gone out.
        QCOMPARE(Ror_2_Module::FactCntr->xValue, qint64(1));
        QCOMPARE(Ror_2_Module::ProgCntr[15]->xValue, qint64(1));
        QCOMPARE(Ror_2_Module::ProgCntr[3]->xValue, qint64(0));
        App::setResourceFolder(resources);
        Resources::resetCaches();
    }

    void displayCells_data()
    {
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("text");
        // The bank character counts from 1 within its half and goes on with letters after 9, so 9
        // and 25 both give A. The program is shown one higher, in two digits. Out-of-range input
        // is clamped first: 40 and 99 become 31 and 15, hence G16.
        QTest::newRow("first user") << 0 << 0 << "101";
        QTest::newRow("first factory") << 16 << 0 << "101";
        QTest::newRow("bank 9 is A") << 9 << 8 << "A09";
        QTest::newRow("bank 25 is A") << 25 << 9 << "A10";
        QTest::newRow("last") << 15 << 15 << "G16";
        QTest::newRow("out of range is clamped") << 40 << 99 << "G16";
        QTest::newRow("negative is clamped") << -3 << -1 << "101";
    }

    void displayCells()
    {
        QFETCH(int, bank);
        QFETCH(int, program);
        QFETCH(QString, text);
        const auto shown = BankDisplayPainter::displayText(bank, program);
        // Exactly three characters are read, so the text needs no terminating zero.
        QCOMPARE(QString::fromLatin1(shown.data(), 3), text);
    }

    void bankAndFactoryStepping_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("next");
        // BANK steps by one and wraps inside its half, so 31 returns to 16. FACTORY moves 16 up or
        // down to the same place in the other half: 3 to 19, and 19 back to 3.
        QTest::newRow("BANK 7") << 9999 << 7 << 8;
        QTest::newRow("BANK 20") << 9999 << 20 << 21;
        QTest::newRow("BANK 31") << 9999 << 31 << 16;
        QTest::newRow("FACTORY 3") << 5555 << 3 << 19;
        QTest::newRow("FACTORY 19") << 5555 << 19 << 3;
    }

    void bankAndFactoryStepping()
    {
        QFETCH(int, code);
        QFETCH(int, bank);
        QFETCH(int, next);
        Program_Module::Cur_SBn = bank;
        Program_Module::Cur_SPr = 6;
        auto section = showSection(20);
        const QvLOtherCont &button = code == 9999 ? *Ror_2_Module::BankCntr : *Ror_2_Module::FactCntr;
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(button));
        QCOMPARE(Program_Module::Cur_SBn, qint64(next));
        // value() gives an empty array when too little was sent, so a missing message fails the
        // comparison instead of reading past the list. The bank goes out as its full number, 0 to
        // 31.
        QCOMPARE(sent().value(0), bytes({0xB0, 0x20, next}));
        QCOMPARE(sent().value(1), bytes({0xC0, 0x06}));
    }

    void programButtonSelectsAgainWhenLit()
    {
        Program_Module::Cur_SBn = 2;
        Program_Module::Cur_SPr = 4;
        auto section = showSection(20);
        // The lamp has to be lit before the click, since the case under test is a press on the
        // button of the program already selected; it must send the selection again.
        section->renderImage(); // lights PROGRAM 5
        QCOMPARE(Ror_2_Module::ProgCntr[4]->xValue, qint64(1));
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(*Ror_2_Module::ProgCntr[4]));
        QCOMPARE(sent().value(1), bytes({0xC0, 0x04}));
        // Empties the record so that index 0 is the first message of the second click. The bank is
        // sent again even though only the program changes.
        port()->clearSent();
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(*Ror_2_Module::ProgCntr[9]));
        QCOMPARE(Program_Module::Cur_SPr, qint64(9));
        QCOMPARE(sent().value(0), bytes({0xB0, 0x20, 0x02}));
        QCOMPARE(sent().value(1), bytes({0xC0, 0x09}));
    }

    void holdAndManualAreInert()
    {
        auto section = showSection(20);
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(*Ror_2_Module::HoldCntr));
        QTest::mouseClick(section.get(), Qt::LeftButton, {}, centreOf(*Ror_2_Module::ManCntr));
        QVERIFY(sent().isEmpty());
        // The test sets no bank itself, so this check relies on init() leaving bank 0 selected.
        QCOMPARE(Program_Module::Cur_SBn, qint64(0));
    }

    void wheelOverBankAdvancesOnlyUpwards()
    {
        Program_Module::Cur_SBn = 4;
        auto section = showSection(20);
        const QPoint at = centreOf(*Ror_2_Module::BankCntr);
        // The pointer goes to a neighbouring pixel first, so that the move onto BANK is a real
        // change of position before the wheel turns.
        QTest::mouseMove(section.get(), at + QPoint(1, 1));
        QTest::mouseMove(section.get(), at);
        // The last argument is the wheel's direction. Downwards reports false and leaves bank 4
        // selected; upwards steps to 5, as a click would.
        QVERIFY(!section->Event_MouseWheel(at.x(), at.y(), 0, -1));
        QCOMPARE(Program_Module::Cur_SBn, qint64(4));
        section->Event_MouseWheel(at.x(), at.y(), 0, 1);
        QCOMPARE(Program_Module::Cur_SBn, qint64(5));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
RIR5_QTEST(BankDisplay)
#include "BankDisplay_qtest.moc"
