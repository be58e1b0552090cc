// The group program picker in a host window: real wheel turns step across banks, a press opens
// the two-level menu whose tags select bank × 100 + program, the face shows label and name.
#include "banks/ui/GroupPrgClass.h"
#include "core/Declaration_Module.h"
#include "support/TestSupport.h"
#include "widgets/DarkPanelStyle.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

// Drives one GroupPrgClass in a shown host window and reads the outcome from its label, its menu
// groups, its painted face and the count of Changed signals. initTestCase builds the picker once,
// so gBank, gProg and gLayer carry over from one test to the next, and the stepping tests set the
// position they start from. Wheel turns and Increment move the position along 32 banks of 16
// programs; a click goes through a scripted menu runner whose answer picks the slot.
class GroupPickerTest : public QObject
{
    Q_OBJECT

    QWidget host;
    GroupPrgClass *picker = nullptr;

    // One wheel notch: toward the user (down) or away from the user (up).
    void wheel(bool towardUser)
    {
        const QPointF at(20, 10);
        QWheelEvent e(at, picker->mapToGlobal(at), QPoint(), QPoint(0, towardUser ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent returns only after the picker has handled the turn, so the caller can check
        // label and signals at once, and the event may live on the stack.
        QApplication::sendEvent(picker, &e);
    }

private slots:
    void initTestCase()
    {
        Declaration_Module::InitBankMemory();
        host.resize(300, 60);
        DarkPanelStyle::apply(host);
        picker = new GroupPrgClass(&host);
        picker->setGeometry(10, 10, 240, 22);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }

    void wheelStepsAcrossBanksAndStopsAtTheEnds_data()
    {
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("prog");
        QTest::addColumn<bool>("towardUser");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("changes");
        // Bank and program count from 0 while the label counts from 1, so 0 and 15 read as U-1
        // P16. Digits run on from 9 to A and end at G, which makes bank 15 U-G and bank 16 F-1.
        QTest::newRow("U-1 P16 down") << 0 << 15 << true << "U-2 P1" << 1;
        QTest::newRow("U-2 P1 up") << 1 << 0 << false << "U-1 P16" << 1;
        QTest::newRow("U-G P16 down") << 15 << 15 << true << "F-1 P1" << 1;
        // At either end of the 512 slots the label stays and Changed is not raised.
        QTest::newRow("U-1 P1 up") << 0 << 0 << false << "U-1 P1" << 0;
        QTest::newRow("F-G P16 down") << 31 << 15 << true << "F-G P16" << 0;
    }
    void wheelStepsAcrossBanksAndStopsAtTheEnds()
    {
        QFETCH(int, bank);
        QFETCH(int, prog);
        QFETCH(bool, towardUser);
        picker->gBank = bank;
        picker->gProg = prog;
        // Created after the position is set, so the count covers the wheel turn alone.
        QSignalSpy changed(picker, &GroupPrgClass::Changed);
        wheel(towardUser);
        QTEST(picker->get_BankProg(), "shown");
        QTEST(int(changed.count()), "changes");
    }

    void largeStepsLandOnTheBankEdge()
    {
        picker->gBank = 0;
        picker->gProg = 13;
        // A plain carry would give 13 + 5 = 18, the third program of U-2. The step stops at the
        // first program of the next bank instead, and the rest is dropped.
        picker->Increment(5);
        QCOMPARE(picker->get_BankProg(), QStringLiteral("U-2 P1"));
        picker->gProg = 2;
        // Bank 1 is left over from the step before: 2 - 5 falls below 0 and lands on the last
        // program of bank 0, not on its P14.
        picker->Increment(-5);
        QCOMPARE(picker->get_BankProg(), QStringLiteral("U-1 P16"));
    }

    void pressOpensTheMenuAndTheTagSelects()
    {
        Declaration_Module::RA5_PROG(2, 6).SetNameA(QByteArray(20, ' '));
        Declaration_Module::RA5_PROG(25, 8).SetNameA(QByteArray("  Glass Bell"));
        QList<GroupPrgClass::MenuGroup> seen;
        // 2508 splits into bank 25 and program 8. Bank 25 is the tenth of the second sixteen,
        // hence F-A, and program 8 shows as P9.
        int answer = 2508;
        // The runner takes the place of the real menu: it keeps the groups offered and returns
        // whatever answer holds at that click, so changing answer later changes the next choice.
        GroupPrgClass::setMenuRunner([&](const QList<GroupPrgClass::MenuGroup> &m, const QPoint &) {
            seen = m;
            return answer;
        });
        QSignalSpy changed(picker, &GroupPrgClass::Changed);
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(230, 5));   // near the right edge
        QCOMPARE(picker->get_BankProg(), QStringLiteral("F-A P9"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].caption, QStringLiteral("USER"));
        QCOMPARE(seen[1].banks.size(), 16);
        QCOMPARE(seen[1].banks[15].caption, QStringLiteral("Bank F-G "));
        // A name of blanks leaves just the label and two spaces.
        QCOMPARE(seen[0].banks[2].items[6].first, QStringLiteral("U-3 P7  "));
        QCOMPARE(seen[1].banks[9].items[8], qMakePair(QStringLiteral("F-A P9  Glass Bell"), 2508));

        // The program already shown, chosen again, raises Changed again; a dismissal does not.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(3, 5));
        QCOMPARE(changed.count(), 2);
        answer = GroupPrgClass::Dismissed;
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(100, 5));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(picker->get_BankProg(), QStringLiteral("F-A P9"));
        // The runner refers to the locals seen and answer, and the picker outlives this function,
        // so it has to go before they do.
        GroupPrgClass::setMenuRunner(nullptr);

        picker->repaint();
        host.grab().save(TestSupport::outputDir() + QStringLiteral("/group_picker.png"));
        const QImage face = picker->face();
        QCOMPARE(face.pixelColor(0, 0), QColor(170, 170, 170));
        QCOMPARE(face.pixelColor(120, 20), QColor(0, 0, 0));
    }

    void layerName()
    {
        // Only layer 0 reads as A here; -3 shows that an odd value falls to B like 1 does.
        for (auto [layer, name] : {std::pair{0, "A"}, std::pair{1, "B"}, std::pair{-3, "B"}}) {
            picker->gLayer = layer;
            QCOMPARE(picker->get_LayerName(), QString::fromLatin1(name));
        }
    }
};

RIR5_QTEST(GroupPickerTest)
#include "group_picker_qtest.moc"
