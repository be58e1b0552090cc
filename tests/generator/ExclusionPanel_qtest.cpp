// The parameter-exclusion panel in a small host window, driven by real mouse and wheel events:
// its layout after opening, the group LEDs, row clicks and marks, "Reset All", the restore from
// the engine, the fitting to a height, scrolling, its two program buttons, and one walk from a
// lit LED to bred children and the instance file.
#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/App.h"
#include "core/Services.h"
#include "generator/ui/GenFilters_cont.h"
#include "generator/ui/GenParGrid.h"
#include "library/ui/AddToWin.h"
#include "params/Ror_2_Module.h"
#include "support/TestSupport.h"
#include "widgets/LedCheckClass.h"
#include "widgets/LscrollClass.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

namespace {

constexpr int GroupOsc1 = 2;
constexpr int GroupKeySplit = 16;

// A dark host like the sound generator pane, with the panel where that pane puts it.
struct Host
{
    QWidget window;
    GenFilters_cont *panel;
    Host()
    {
        window.resize(400, 600);
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(0x20, 0x21, 0x24));
        window.setPalette(pal);
        panel = new GenFilters_cont(&window);
        panel->setGeometry(10, 0, 381, 556);
        window.show();
        panel->ResizeMe(556);
    }
    GeneratParClass &engine() { return *panel->GEN_OBJ; }
    GenParGrid *grid() { return panel->PPGrid(); }
    // Rows whose parameter belongs to a catalogue group.
    QList<int> rowsOfGroup(int group)
    {
        QList<int> rows;
        for (int r = 0; r <= engine().GenPar_Count; ++r)
            if (Ror_2_Module::Par(engine().GenPar_Inx[size_t(r)])->Group == group)
                rows << r;
        return rows;
    }
    QList<int> markedRows()
    {
        QList<int> rows;
        for (int r = 0; r < grid()->rowCount(); ++r)
            if (grid()->mark(r))
                rows << r;
        return rows;
    }
    QList<int> excludedEntries()
    {
        QList<int> rows;
        for (int r = 0; r <= engine().GenPar_Count; ++r)
            if (engine().isExcluded(r))
                rows << r;
        return rows;
    }
    // A press on an LED's label, well right of the LED picture.
    void clickLed(int index) { QTest::mouseClick(panel->EXCLF(index), Qt::LeftButton, {}, QPoint(100, 6)); }
    // A click on a visible row's cell (column 0 number, 1 mark, 2 name).
    void clickCell(int row, int column)
    {
        const QRect r = grid()->visualRect(grid()->model()->index(row, column));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

class ExclusionPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Ror_2_Module::Load_P12_Parameters();
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("generator-config")).toLocal8Bit());
    }
    void init()
    {
        Services::resetToDefaults();
        Declarations::GONOT = false;
    }

    void opensWithItsRunTimeLayout()
    {
        Host h;
        QVERIFY(h.panel->GEN_OBJ);
        QCOMPARE(h.panel->palette().color(QPalette::Window), QColor(0x20, 0x22, 0x23));
        for (int i = 0; i <= 23; ++i) {
            LedCheckClass *led = h.panel->EXCLF(i);
            QVERIFY2(led, qPrintable(QString::number(i)));
            QCOMPARE(led->geometry(), QRect(2, 57 + 19 * i, 146, 12));
            QCOMPARE(led->isVisible(), i < 22);
            QVERIFY(!led->Value);
        }
        QCOMPARE(h.panel->EXCLF(100)->geometry(), QRect(2, 517, 146, 12));
        QCOMPARE(h.panel->EXCLF(14)->GroupType, h.panel->EXCLF(19)->GroupType);
        for (int none : {-1, 24, 99, 101, 120})
            QVERIFY(!h.panel->EXCLF(none));
        QCOMPARE(h.panel->ResetBut()->pos(), QPoint(35, 543));
        QCOMPARE(h.panel->BUT_ADD()->Caption, QStringLiteral("Add to Lib"));
        QCOMPARE(h.panel->BUT_WRITE()->Caption, QStringLiteral("Write"));
        QCOMPARE(h.panel->ResetBut()->CommandFlag, QvLBut::CommandRaisesChanged);

        QCOMPARE(h.grid()->rowCount(), 171);
        QCOMPARE(h.grid()->Cell(0, 0), QStringLiteral("000"));
        QCOMPARE(h.grid()->Cell(170, 0), QStringLiteral("170"));
        QCOMPARE(h.grid()->Cell(10, 2), QStringLiteral("OSC 1 FREQUENCY"));
        QVERIFY(h.markedRows().isEmpty());
        QCOMPARE(h.panel->LS()->LSB.data(), static_cast<QAbstractItemView *>(h.grid()));
        QVERIFY(h.panel->LS()->isVisible());
        QCOMPARE(h.panel->LS()->height(), h.grid()->height());
    }

    void groupLedsMarkExactlyTheirGroup()
    {
        Host h;
        QSignalSpy changed(h.panel, &GenFilters_cont::Changed);
        // A row of the group marked by hand first: the LED going off clears it too.
        h.engine().set_ParFilter(h.rowsOfGroup(GroupOsc1).first(), true);
        h.clickLed(1);
        QVERIFY(h.panel->EXCLF(1)->Value);
        QCOMPARE(h.markedRows(), h.rowsOfGroup(GroupOsc1));
        QCOMPARE(h.excludedEntries(), h.rowsOfGroup(GroupOsc1));
        QCOMPARE(int(h.engine().GF_BUTSET.at(1)), 1);
        QCOMPARE(changed.count(), 1);
        h.clickLed(1);
        QVERIFY(h.markedRows().isEmpty());
        QVERIFY(h.excludedEntries().isEmpty());
        QCOMPARE(int(h.engine().GF_BUTSET.at(1)), 0);
        QCOMPARE(changed.count(), 2);

        h.clickLed(100);
        QList<int> nameRows;
        for (int r = 151; r <= 170; ++r)
            nameRows << r;
        QCOMPARE(h.markedRows(), nameRows);

        // The two KEY SPLIT switches share their rows but not their lit state.
        h.clickLed(100);
        h.clickLed(14);
        h.clickLed(19);
        h.clickLed(19);
        QVERIFY(h.panel->EXCLF(14)->Value);
        QVERIFY(!h.panel->EXCLF(19)->Value);
        for (int r : h.rowsOfGroup(GroupKeySplit))
            QVERIFY(!h.grid()->mark(r));
        QCOMPARE(int(h.engine().GF_BUTSET.at(14)), 1);
    }

    void rowClicksSwitchOneExclusionAndTellTheHost()
    {
        Host h;
        QSignalSpy changed(h.panel, &GenFilters_cont::Changed);
        h.clickCell(3, 2); // the name
        QVERIFY(h.grid()->mark(3));
        QVERIFY(h.engine().isExcluded(3));
        QCOMPARE(changed.count(), 1);
        h.clickCell(3, 0); // the number
        QVERIFY(!h.grid()->mark(3));
        QVERIFY(!h.engine().isExcluded(3));
        QCOMPARE(changed.count(), 2);

        h.clickCell(5, 1); // the box
        QVERIFY(h.grid()->mark(5));
        QCOMPARE(int(h.engine().GF_FILTER.at(5)), 1);
        QCOMPARE(changed.count(), 3);

        // While received data is applied the box flips but the exclusion stays.
        Declarations::GONOT = true;
        h.clickCell(6, 1);
        Declarations::GONOT = false;
        QVERIFY(h.grid()->mark(6));
        QVERIFY(!h.engine().isExcluded(6));
        QCOMPARE(changed.count(), 3);

        for (int led = 0; led <= 23; ++led)
            QVERIFY(!h.panel->EXCLF(led)->Value);

        // Tall enough to leave room below the last row: a click there changes nothing.
        h.window.resize(400, 3300);
        h.panel->ResizeMe(3250);
        const QByteArray before = h.engine().GF_FILTER;
        QTest::mouseClick(h.grid()->viewport(), Qt::LeftButton, {}, QPoint(100, h.grid()->viewport()->height() - 5));
        QCOMPARE(h.engine().GF_FILTER, before);
        QCOMPARE(changed.count(), 3);
    }

    void resetAllClearsEverythingOnce()
    {
        Host h;
        h.clickLed(4);
        h.clickCell(0, 2);
        h.engine().set_ButFilter(22, true);
        h.engine().set_ButFilter(23, true);
        h.panel->LoadPref();
        QVERIFY(h.panel->EXCLF(22)->Value);
        QSignalSpy changed(h.panel, &GenFilters_cont::Changed);
        int excludedAtSignal = -1;
        connect(h.panel, &GenFilters_cont::Changed, this, [&] { excludedAtSignal = int(h.excludedEntries().size()); });
        QTest::mouseClick(h.panel->ResetBut(), Qt::LeftButton, {}, QPoint(40, 7));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(excludedAtSignal, 0);
        QVERIFY(h.markedRows().isEmpty());
        QCOMPARE(h.engine().GF_FILTER, QByteArray(1000, '\0'));
        QCOMPARE(h.engine().GF_BUTSET, QByteArray(1000, '\0'));
        for (int led : {0, 4, 22, 23, 100})
            QVERIFY(!h.panel->EXCLF(led)->Value);
    }

    void restoresFromTheEngineSilently()
    {
        Host h;
        QSignalSpy changed(h.panel, &GenFilters_cont::Changed);
        h.engine().set_ParFilter(7, true);
        h.engine().GF_FILTER[170] = 9; // any non-zero byte counts
        h.engine().set_ButFilter(16, true);
        h.engine().set_ButFilter(23, true);
        const QByteArray filter = h.engine().GF_FILTER, leds = h.engine().GF_BUTSET;
        h.panel->LoadPref();
        QCOMPARE(h.markedRows(), (QList<int>{7, 170}));
        QVERIFY(h.panel->EXCLF(16)->Value);
        QVERIFY(h.panel->EXCLF(23)->Value);
        QVERIFY(!h.panel->EXCLF(0)->Value);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(h.engine().GF_FILTER, filter);
        QCOMPARE(h.engine().GF_BUTSET, leds);
    }

    void fitsItsHeightAndScrollsWithTheWheel()
    {
        Host h;
        const struct { int height; int panel; int list; } table[] = {
            {400, 400, 333}, {9, 400, 333}, {70, 70, 333}, {556, 556, 489},
        };
        for (const auto &row : table) {
            h.panel->ResizeMe(row.height);
            QCOMPARE(h.panel->height(), row.panel);
            QCOMPARE(h.grid()->height(), row.list);
            QCOMPARE(h.panel->LS()->height(), row.list);
        }

        // After a wheel turn the bar shows where the list now stands.
        const QPoint at = h.grid()->viewport()->rect().center();
        for (int turn = 1; turn <= 2; ++turn) {
            QWheelEvent wheel(QPointF(at), QPointF(h.grid()->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120 * 3),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(h.grid()->viewport(), &wheel);
            QCOMPARE(h.grid()->topRow(), 3 * turn);
            QCOMPARE(h.panel->LS()->Value, h.grid()->topRow());
        }
        // And the bar scrolls the list.
        h.panel->LS()->SetPosition(20);
        QCOMPARE(h.grid()->topRow(), 20);
    }

    void programButtonsActOnTheEditProgram()
    {
        Host h;
        Declaration_Module::EVL_EDIT.INITIALIZE();
        Declaration_Module::EVL_EDIT.SetNameA(QByteArray("Keeper"));
        QList<QByteArray> sent;
        Services::sendSysex = [&](const QByteArray &m) { sent << m; return true; };
        QSignalSpy changed(h.panel, &GenFilters_cont::Changed);

        QTest::mouseClick(h.panel->BUT_ADD(), Qt::LeftButton, {}, QPoint(40, 9));
        // The library's add-to dialog offers the edit program.
        AddToWin *dialog = AddToWin::existing();
        QVERIFY(dialog);
        QCOMPARE(dialog->ATL.Data(), Declaration_Module::EVL_EDIT.Data());
        QCOMPARE(dialog->SText()->text(), QStringLiteral("Add To Librarian:"));
        delete dialog;
        QTest::mouseClick(h.panel->BUT_WRITE(), Qt::LeftButton, {}, QPoint(40, 9));
        QCOMPARE(sent, (QList<QByteArray>{QByteArray::fromHex("F0105A06F7")}));
        QCOMPARE(changed.count(), 0);
    }

    void drawsDarkRowsAndALightSelection()
    {
        Host h;
        h.clickLed(0);      // MIXER: rows 0..9 marked
        h.clickCell(12, 2); // selected and marked
        QImage shot = h.window.grab().toImage();
        const QString file = TestSupport::outputDir() + QStringLiteral("/generator-exclusion-panel.png");
        QVERIFY(shot.save(file));

        const QImage list = h.grid()->viewport()->grab().toImage();
        const QRect plain = h.grid()->visualRect(h.grid()->model()->index(8, 2));
        const QRect selected = h.grid()->visualRect(h.grid()->model()->index(12, 2));
        // Sampled right of the number, clear of text and grid lines.
        const QRect plainNumber = h.grid()->visualRect(h.grid()->model()->index(8, 0));
        const QRect selectedNumber = h.grid()->visualRect(h.grid()->model()->index(12, 0));
        QCOMPARE(QColor(list.pixel(plainNumber.right() - 3, plainNumber.top() + 2)), QColor(QRgb(GenParGrid::CellBackColor)));
        QCOMPARE(QColor(list.pixel(selectedNumber.right() - 3, selectedNumber.top() + 2)),
                 QColor(QRgb(GenParGrid::SelectedBackColor)));
        // Text: white on the plain rows, black on the selected one.
        auto hasPixel = [&](const QRect &r, QRgb colour) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x < r.left() + 60; ++x)
                    if ((list.pixel(x, y) & 0xFFFFFF) == colour)
                        return true;
            return false;
        };
        QVERIFY(hasPixel(plain, 0xFFFFFF));
        QVERIFY(hasPixel(selected, 0x000000));
        QVERIFY(!hasPixel(plain, 0x000000));
    }

    // From a lit LED to the children and the settings file.
    void walkthroughLedToChildrenAndInstanceFile()
    {
        Host h;
        h.clickLed(1); // OSCILLATOR 1
        const QByteArray pad(100, '\x21');
        QVERIFY(h.panel->saveInstance(77, pad));
        QFile f(App::path_Preferences() + QStringLiteral("soundGenT5.prfn"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray file = f.readAll();
        QCOMPARE(file.size(), 2100);
        QCOMPARE(file.mid(2000), pad);
        for (int i = 0; i < 2000; ++i) {
            const int expected = (i >= 10 && i <= 18) || i == 1001 ? 1 : 0;
            QVERIFY2(int(file.at(i)) == expected, qPrintable(QString::number(i)));
        }

        // Bred with oscillator 1 excluded, every child keeps parent A's oscillator 1.
        QVL_PROGRAM &a = Declaration_Module::RA5_PROG(0, 0);
        QVL_PROGRAM &b = Declaration_Module::RA5_PROG(0, 1);
        a.INITIALIZE();
        b.INITIALIZE();
        a.setByte(5, 10);
        b.setByte(5, 120);
        b.setByte(6, 90); // oscillator 2's pulse width is bred
        h.engine().Generate_P3(GeneratParClass::ModeMorph, 0, 0, 0, 1);
        QCOMPARE(Declaration_Module::MW_Kid[99].byteAt(5), 10);
        QCOMPARE(Declaration_Module::MW_Kid[99].byteAt(6), 90);

        // A second panel loads the file and shows the same state.
        Host other;
        QVERIFY(other.panel->loadInstance(77));
        other.panel->LoadPref();
        QCOMPARE(other.engine().GF_PADSET, pad);
        QVERIFY(other.panel->EXCLF(1)->Value);
        QCOMPARE(other.markedRows(), h.rowsOfGroup(GroupOsc1));
    }
};

RIR5_QTEST(ExclusionPanelTest)
#include "ExclusionPanel_qtest.moc"
