// The port list: its rows as drawn, selection by code without Action, choice by the user with
// Action; and the online indicator's text.
#include "midi/MIDI_Module.h"
#include "midi/N_o_t_e_s.h"
#include "midi/ui/MidiListClass.h"
#include "midi/ui/OnLineClass.h"
#include "support/QtTestMain.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

class MidiListClassTest : public QObject
{
    Q_OBJECT

private:
    static QColor pixel(QWidget *w, int x, int y)
    {
        return w->grab().toImage().pixelColor(x, y);
    }

private slots:
    void rowsAreDrawnAndEmptySlotsAreBlack()
    {
        MIDI_Module::MIDIPORT_IN_NAME[1] = QStringLiteral("A:1");
        MIDI_Module::MIDIPORT_IN_NAME[2] = QStringLiteral("B:2");
        MIDI_Module::MIDIPORT_IN_NAME[3] = QStringLiteral("C:3");
        MIDI_Module::MIDIPORT_IN_COUNT = 3;
        MidiListClass list;
        list.resize(270, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy actions(&list, &MidiListClass::Action);
        list.Set_Ports_In();
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.PortName[2], QStringLiteral("C:3"));
        list.SELECT_PORT(2);
        QCOMPARE(list.selectedRow(), 2);
        QCOMPARE(actions.count(), 0);
        QVERIFY(!list.BLOCKED);
        QWidget *v = list.viewport();
        QCOMPARE(pixel(v, 2, 2 * MidiListClass::RowHeight + 2), QColor(0xB3, 0xA4, 0x39));
        QCOMPARE(pixel(v, 2, 3 * MidiListClass::RowHeight + 8), QColor(Qt::black));
        QCOMPARE(pixel(v, 100, MidiListClass::RowHeight - 1), QColor(0x8F, 0x8F, 0x8F));
        // The user's click raises Action once; refilling and selecting none raise nothing.
        QTest::mouseClick(v, Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
        QCOMPARE(actions.count(), 1);
        QCOMPARE(list.selectedRow(), 0);
        list.Set_Ports_In();
        QCOMPARE(list.selectedRow(), -1);
        list.SELECT_PORT(-1);
        QCOMPARE(actions.count(), 1);
        MIDI_Module::MIDIPORT_IN_COUNT = 0;
        list.Set_Ports_In();
        QCOMPARE(list.count(), 0);
        QCOMPARE(pixel(v, 5, 5), QColor(Qt::black));
    }

    // The chosen port not connected is marked on its own row, selected or not (a pick that went
    // elsewhere does not hide it); one not listed at all shows on a line above the rows, which
    // move down for it.
    void theChosenPortNotConnectedIsMarkedOnItsRowOrAboveTheRows()
    {
        MIDI_Module::MIDIPORT_OUT_NAME[1] = QStringLiteral("Synth3:in");
        MIDI_Module::MIDIPORT_OUT_NAME[2] = QStringLiteral("Other:y");
        MIDI_Module::MIDIPORT_OUT_COUNT = 2;
        MidiListClass list;
        list.resize(270, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.Set_Ports_Out();
        QCOMPARE(list.rows(), (QStringList{QStringLiteral("Synth3:in"), QStringLiteral("Other:y")}));
        QWidget *v = list.viewport();
        QCoreApplication::processEvents();
        list.doItemsLayout();
        const int right = v->width() - 8; // beyond the names
        const QColor plain = pixel(v, right, MidiListClass::RowHeight + 11);
        const QColor frame(0xB3, 0xA4, 0x39);
        const struct {
            const char *what;
            int selected;
        } cases[] = {{"selected", 0}, {"another row selected", 1}, {"none selected", -1}};
        for (const auto &c : cases) {
            list.SELECT_PORT(c.selected);
            list.setWaitingRow(0);
            QVERIFY2(list.waiting(), c.what);
            const QImage shot = v->grab().toImage();
            // Framed on the plain row: the frame's colour at its edge, the plain row's inside.
            QVERIFY2(shot.pixelColor(1, 11) == frame, c.what);
            QVERIFY2(shot.pixelColor(right, 11) == plain, c.what);
        }
        list.SELECT_PORT(0);
        list.setWaitingRow(-1);
        QCOMPARE(pixel(v, right, 11), frame); // connected: filled
        QVERIFY(list.awaitedText().isEmpty());

        const int top = v->y();
        list.setWaitingRow(-1);
        list.SELECT_PORT(-1);
        list.setAwaited(QStringLiteral("RIR5:SOUND"));
        QCOMPARE(list.awaitedText(), QStringLiteral("RIR5:SOUND \u2014 awaited, not there"));
        QCOMPARE(v->y(), top + MidiListClass::AwaitedHeight);
        QTest::qWait(0);
        list.grab().save(TestSupport::outputDir() + QStringLiteral("/midi-list-awaited.png"));
        // Above the rows: a click there chooses nothing.
        QSignalSpy actions(&list, &MidiListClass::Action);
        QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(100, top + 4));
        QCOMPARE(actions.count(), 0);
        list.setAwaited(QString());
        QVERIFY(list.awaitedText().isEmpty());
        QCOMPARE(v->y(), top);
    }

    void onlineIndicatorShowsTheLastAnswer()
    {
        OnLineClass indicator;
        N_o_t_e_s::ON_LINE = false;
        QCOMPARE(indicator.text(), QStringLiteral("OFF-LINE"));
        N_o_t_e_s::ON_LINE = true;
        indicator.Status();
        QCOMPARE(indicator.text(), QStringLiteral("ON-LINE"));
    }
};

RIR5_QTEST(MidiListClassTest)
#include "MidiListClass_qtest.moc"
