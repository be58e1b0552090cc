// The parameter and value lists of speech mode in a test host, on real keys, with the bytes
// they send over a loopback port: the row maps and groups, spoken focus and selection, the
// wheel, whole ranges in the value lists (the cutoff's 1024 values) and the name and category
// bytes that travel in no NRPN. The global settings' lists are tested with their pane.
#include "SpeechRecorder.h"
#include "mainwindow/WindowFixture.h"

#include "core/Declaration_Module.h"
#include "globals/ui/GlobalsUi.h"
#include "midi/Key_Piano_Module.h"
#include "params/Global_Module.h"
#include "params/QvLVirCont.h"
#include "prefs/Preferences_Module.h"
#include "speech/ui/SpeechParLists.h"
#include "speech/ui/SpeechValLists.h"
#include "support/TestSupport.h"
#include "support/QtTestMain.h"

#include <QHBoxLayout>
#include <QSignalSpy>

namespace {

const QString kParamUnspoken = QStringLiteral("<nothing>");

QvLVirCont &par(qint64 n)
{
    return *Ror_2_Module::ParV[size_t(n)];
}

QList<qint64> itemsOf(const SpeechParList &list)
{
    QList<qint64> items;
    for (int r = 0; r < list.ListCount(); ++r)
        items << list.List_to_Par(r);
    return items;
}

QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> r;
    for (qint64 n = from; n <= to; ++n)
        r << n;
    return r;
}

QWheelEvent makeWheel(QWidget *w, int angleY)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    return QWheelEvent(at, w->mapToGlobal(at), QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

} // namespace

class SpeechParamLists : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    QWidget *host = nullptr; // takes the focus first, so the lists gain it only when asked
    LIST_PAR_Class *parList = nullptr;
    LIST_VAL_Class *valList = nullptr;

    QString sent() const { return TestSupport::hex(loop->sentBytes()); }

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        GlobalsUi::install();
    }

    void init()
    {
        SpeechRecorder::install(true);
        Key_Piano_Module::MIDI_CH = 0;
        Preferences_Module::Pref_Control[Preferences_Module::WheelStepIndex] = 1;
        Declaration_Module::EVL_EDIT.INITIALIZE();
        host = new QWidget;
        host->setFocusPolicy(Qt::StrongFocus);
        auto *lay = new QHBoxLayout(host);
        parList = new LIST_PAR_Class(host);
        valList = new LIST_VAL_Class(host);
        lay->addWidget(parList);
        lay->addWidget(valList);
        valList->hide();
        host->resize(500, 300);
        host->show();
        QApplication::setActiveWindow(host);
        QVERIFY(QTest::qWaitForWindowActive(host));
        host->setFocus();
        Module_V_I_M::Speaktext = kParamUnspoken;
        loop->clearSent();
    }

    void cleanup()
    {
        delete host;
        host = nullptr;
    }

    void groupsListTheirParameters()
    {
        QCOMPARE(parList->ListCount(), 5); // a blank row, then parameters 0 to 3
        const struct
        {
            qint64 group;
            QList<qint64> items;
        } cases[] = {
            {1, {13, 14, 15, 16, 18, 19, 20, 21, 93, 94}},
            {0, range(1, 189)},
            {19, range(183, 187)},
            {16, range(180, 182)},
            {18, {157, 158}},
        };
        for (const auto &c : cases) {
            parList->Load_GROUP(c.group);
            QCOMPARE(itemsOf(*parList), c.items);
            QCOMPARE(parList->ListIndex(), -1);
            for (int r = 0; r < parList->ListCount(); ++r)
                QCOMPARE(parList->Par_to_List(parList->List_to_Par(r)), qint64(r));
        }
        QCOMPARE(Module_V_I_M::Speaktext, kParamUnspoken); // loading speaks nothing
        parList->Load_GROUP(0);
        QVERIFY(parList->Cell(155 - 1).startsWith(QLatin1Char(' '))); // a number without a parameter
        // Numbers outside the maps are not listed and rewrite nothing.
        parList->Add_Param(300, 0);
        QCOMPARE(parList->ListCount(), 189);
        parList->set_Param_val(300);
    }

    void focusSelectionAndWheelSpeakAndStep()
    {
        par(13).setValue(0, false);
        parList->Load_GROUP(1);
        QSignalSpy hide(parList, &SpeechParList::Hide_Par_List);
        QSignalSpy show(parList, &SpeechParList::show_Values);
        parList->setFocus();
        QCOMPARE(Module_V_I_M::Speaktext, QStringLiteral("Parameter List "));
        parList->ShowValues();
        QCOMPARE(show.count(), 0);
        QWheelEvent idle = makeWheel(parList, -120);
        QCoreApplication::sendEvent(parList->viewport(), &idle);
        QCOMPARE(sent(), QString());

        QTest::keyClick(parList, Qt::Key_Down);
        QCOMPARE(parList->ListIndex(), 0);
        QCOMPARE(Module_V_I_M::Speaktext, Module_V_I_M::get_Param_EQ(13));
        QVERIFY(Module_V_I_M::Speaktext.contains(QStringLiteral(" Equal ")));

        // One wheel step toward the user raises the selected parameter by one and sends it;
        // the row shows the new value.
        QWheelEvent turn = makeWheel(parList, -120);
        QCoreApplication::sendEvent(parList->viewport(), &turn);
        QCOMPARE(par(13).xValue, qint64(1));
        QCOMPARE(sent(), QStringLiteral("B0 63 00 B0 62 0D B0 06 00 B0 26 01"));
        QCOMPARE(parList->Cell(0), Module_V_I_M::get_Param_LV(13));

        parList->clearFocus();
        parList->setFocus();
        QCOMPARE(Module_V_I_M::Speaktext, QStringLiteral("Parameter List  ") + parList->Cell(0));

        parList->setListIndex(-1);
        QCOMPARE(hide.count(), 1);
        parList->setListIndex(2);
        parList->ShowValues();
        QCOMPARE(show.count(), 1);
        QCOMPARE(show.front().front().toLongLong(), qint64(15));
    }

    // The cutoff has 1024 values, more than any fixed table of rows would hold; the last is
    // sent in two bytes and stored.
    void valueListHoldsTheWholeRange()
    {
        valList->Show(34);
        QCOMPARE(valList->ListCount(), 1024);
        QVERIFY(valList->isVisible());
        QVERIFY(valList->hasFocus());
        QCOMPARE(valList->ListIndex(), int(par(34).xValue));
        QCOMPARE(sent(), QString()); // Show applies nothing
        QCOMPARE(Module_V_I_M::Speaktext, kParamUnspoken);

        QTest::keyClick(valList, Qt::Key_End);
        QCOMPARE(sent(), QStringLiteral("B0 63 00 B0 62 22 B0 06 07 B0 26 7F"));
        QCOMPARE(Declaration_Module::EVL_EDIT.get_CutOff(), 1023);
        QCOMPARE(valList->ListIndex(), 1023);
        QCOMPARE(Module_V_I_M::Speaktext, par(34).get_Caption());

        // Choosing the value already current sends it again.
        loop->clearSent();
        valList->setListIndex(1022);
        valList->setListIndex(1023);
        QCOMPARE(sent(), QStringLiteral("B0 63 00 B0 62 22 B0 06 07 B0 26 7E B0 63 00 B0 62 22 B0 06 07 B0 26 7F"));

        // Show again for another parameter replaces everything; the list's own selections
        // never apply a value.
        loop->clearSent();
        valList->Show(157);
        QCOMPARE(valList->ListCount(), int(par(157).Max - par(157).Min + 1));
        QCOMPARE(valList->P_Index, qint64(157));
        valList->set_ListIndex(-1);
        valList->set_ListIndex(5000);
        QVERIFY(!valList->Blocked);
        QCOMPARE(sent(), QString());
    }

    // Name characters and the category travel in no NRPN: a choice is written into the edit
    // program, sends nothing, and the category takes only 0..15.
    void nameAndCategoryBytesAreStoredNotSent()
    {
        valList->Show(159);
        QCOMPARE(valList->ListCount(), 95);
        QCOMPARE(valList->Cell(0), QStringLiteral("32"));
        QCOMPARE(valList->Cell(94), QStringLiteral("126"));
        valList->setListIndex(33); // 'A'
        QCOMPARE(sent(), QString());
        QCOMPARE(int(quint8(Declaration_Module::EVL_EDIT.Data().at(159))), 65);
        QCOMPARE(Module_V_I_M::Speaktext, QStringLiteral("65"));

        valList->Show(179);
        QCOMPARE(valList->ListCount(), 16);
        valList->setListIndex(15);
        QCOMPARE(int(quint8(Declaration_Module::EVL_EDIT.Data().at(179))), 15);
        QCOMPARE(sent(), QString());
    }
};

RIR5_QTEST(SpeechParamLists)
#include "SpeechParamLists_qtest.moc"
