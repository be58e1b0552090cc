// The port list: its rows as drawn, selection by code without Action, choice by the user with
// Action; and the online indicator's text.
#include "midi/MIDI_Module.h"
#include "midi/N_o_t_e_s.h"
#include "midi/ui/MidiListClass.h"
#include "midi/ui/OnLineClass.h"
#include "support/QtTestMain.h"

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
