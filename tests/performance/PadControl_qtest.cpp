// The XY pad with real mouse events: presets and assignment buttons, a drag on the pad driving
// its parameters through their panel descriptors (the bytes at the loopback port), a record
// whose position lies past the parameter list, and records handed to the pad by its host.
#include "core/Declaration_Module.h"
#include "performance/PadRecord.h"
#include "core/Declarations.h"
#include "editor/PanelWiring.h"
#include "editor/Group_Module.h"
#include "midi/MidiTestSupport.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"
#include "performance/ui/PadControl.h"
#include "support/TestSupport.h"
#include "widgets/LedCheckClass.h"
#include "widgets/PopupMenu.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QtTest>

namespace {

// Builds the expected bytes of one parameter change on MIDI channel 1: controllers 63 and 62 (hex)
// carry the parameter number, 06 and 26 the value, each split into a high and a low seven-bit
// half. Number 300 gives 02 and 2C, value 127 gives 00 and 7F. The final toUpper matters because
// arg() writes hex digits in lower case.
QString nrpn(qint64 number, qint64 value)
{
    return QStringLiteral("B0 63 %1 B0 62 %2 B0 06 %3 B0 26 %4")
        .arg(number / 128, 2, 16, QChar('0'))
        .arg(number % 128, 2, 16, QChar('0'))
        .arg(value / 128, 2, 16, QChar('0'))
        .arg(value % 128, 2, 16, QChar('0'))
        .toUpper();
}

} // namespace

// Each slot runs on a new PadControl, while the loopback port, the parameter table and max127 live
// for the whole run. Mouse events go in at the pad's widgets and sent() reads what came out at the
// port since the last clearSent().
class PadControlTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<LoopbackTransport> loop;
    PadControl *pad = nullptr;
    // Stays -1 until the first init() finds a match; later calls then skip the search.
    int max127 = -1; // a list position whose parameter runs to 127 and is sent

    QString sent() const { return TestSupport::hex(loop->sentBytes()); }
    // Resolves in two steps: the list position gives an index into ParV, and that gives the
    // parameter. Nothing checks the range, so the position must lie inside GenPar_Inx.
    const QvLVirCont &parameterAt(int position) const
    {
        return *Ror_2_Module::ParV[size_t(pad->PadPC().GPC.GenPar_Inx[size_t(position)])];
    }

private slots:
    void initTestCase()
    {
        Group_Module::set_Group_LTWH();
        Ror_2_Module::Load_P12_Parameters();
        PanelWiring::install();
        Declaration_Module::EVL_EDIT.INITIALIZE();
        loop = MidiTest::freshMidi({}, {QStringLiteral("RIR-5 In")});
        MidiTest::openOutput(*loop);
    }

    void init()
    {
        // Presets added by LoadPad would otherwise carry over, and the tags 7 and 8 expected
        // further down count from a pad with only its factory presets. The first call deletes a
        // null pointer, which does nothing.
        delete pad;
        pad = new PadControl;
        pad->show();
        QVERIFY(QTest::qWaitForWindowExposed(pad));
        const std::vector<int> &list = pad->PadPC().GPC.GenPar_Inx;
        // GenUsablePar_Count is treated as the last usable position, hence the "<=". The loop ends
        // at the first match, because max127 is then no longer negative.
        for (int k = 0; k <= pad->PadPC().GPC.GenUsablePar_Count && max127 < 0; ++k) {
            const QvLVirCont &c = *Ror_2_Module::ParV[size_t(list[size_t(k)])];
            if (c.Max == 127 && c.Min == 0 && c.NRPN >= 0)
                max127 = k;
        }
        QVERIFY(max127 >= 0);
        // Whatever building and showing the pad may have sent must not count in a test.
        loop->clearSent();
    }

    void cleanupTestCase()
    {
        delete pad;
        GeneratParClass::setPadMenuRunner({});
    }

    void opensOnTheFirstPreset()
    {
        QCOMPARE(pad->Presets()->Caption, QStringLiteral("Effect"));
        // 34 and 37 are positions in the parameter list, not parameter numbers.
        QCOMPARE(pad->Pad_X_assign_A()->Caption, parameterAt(34).get_Label());
        QCOMPARE(pad->Pad_Y_assign_B()->Caption, parameterAt(37).get_Label());
        QVERIFY(!pad->ResetB()->Value);
        QCOMPARE(pad->P_A_D()->geometry(), QRect(7, 4, 170, 170));
        QVERIFY(pad->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/xypad.png")));
    }

    // A-X on a parameter of Max 127: x 85 gives 63, x 170 (and beyond) 127; a click alone nothing.
    void dragDrivesTheAssignedParameter()
    {
        const int chosen = max127;
        // Stands in for the pop-up menu and answers with a list position, which becomes the
        // button's tag. The position is captured by value because the runner stays installed after
        // this statement.
        GeneratParClass::setPadMenuRunner([chosen](const GeneratParClass::PadMenu &) { return chosen; });
        QTest::mouseClick(pad->Pad_X_assign_A(), Qt::LeftButton);
        QCOMPARE(pad->Pad_X_assign_A()->tag, max127);
        // An answer of -1 leaves a button on NONE. With the other three emptied, the drag can only
        // send the parameter of A-X.
        GeneratParClass::setPadMenuRunner([](const GeneratParClass::PadMenu &) { return -1; });
        for (QvLBut *b : {pad->Pad_X_assign_B(), pad->Pad_Y_assign_A(), pad->Pad_Y_assign_B()})
            QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(pad->Pad_Y_assign_A()->Caption, QStringLiteral("NONE"));
        QCOMPARE(sent(), QString());

        const qint64 n = parameterAt(max127).NRPN;
        QWidget *p = pad->P_A_D();
        QTest::mousePress(p, Qt::LeftButton, {}, QPoint(40, 100));
        QCOMPARE(sent(), QString());
        QTest::mouseMove(p, QPoint(85, 100));
        // 85 of 170 pixels is half the travel: 85 * 127 / 170 = 63.5, and the fraction is dropped.
        QCOMPARE(sent(), nrpn(n, 63));
        loop->clearSent();
        QTest::mouseMove(p, QPoint(240, 100));
        QCOMPARE(sent(), nrpn(n, 127));
        QCOMPARE(pad->Pad_X, qint64(170));
        QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(240, 100));
        // The drag also stores the value in the shared parameter, besides sending it.
        QCOMPARE(parameterAt(max127).xValue, qint64(127));
        QVERIFY(pad->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/xypad-dragged.png")));
    }

    void positionPastTheListIsNone()
    {
        // 270F is position 9999, beyond the list, and FFFF is the mark for no parameter; both must
        // behave as unassigned.
        pad->LoadPad(padRecord("Far", "270F", "FFFF", "FFFF", "FFFF"));
        QCOMPARE(pad->Presets()->Caption, QStringLiteral("Far"));
        QCOMPARE(pad->Pad_X_assign_A()->Caption, QStringLiteral("NONE"));
        QWidget *p = pad->P_A_D();
        QTest::mousePress(p, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(p, QPoint(100, 10));
        // Moves both axes at once, so the empty Y assignments are exercised too.
        QTest::mouseMove(p, QPoint(150, 60));
        QTest::mouseRelease(p, Qt::LeftButton, {}, QPoint(150, 60));
        QCOMPARE(sent(), QString());
    }

    void recordsFromTheHostAndThePresetButton()
    {
        pad->LoadPad(padRecord("Mixer", "000A", "000C", "0001", "FFFF"));
        // The factory presets end at index 6, so the first added record becomes 7 and is selected
        // at once.
        QCOMPARE(pad->Presets()->tag, 7);
        QCOMPARE(pad->Presets()->Caption, QStringLiteral("Mixer"));
        pad->LoadPad(padRecord("Second", "0001", "0002", "0003", "0004"));
        QCOMPARE(pad->Presets()->tag, 8);
        QCOMPARE(pad->SavePad(), padRecord("Second", "0001", "0002", "0003", "0004"));
        // One byte short of a record, so neither the selection nor the number of presets changes.
        // Size() is the last index: 8 means nine presets.
        pad->LoadPad(QByteArray(99, '\0'));
        QCOMPARE(pad->Presets()->tag, 8);
        QCOMPARE(pad->PadPC().Size(), 8);
        pad->Set_Preset(9);
        pad->Set_Preset(-1);
        QCOMPARE(pad->Presets()->tag, 8);

        // The preset pop-up: a choice selects, a dismissal keeps.
        PopupMenu::setRunner([](const QList<PopupEntry> &entries, const QPoint &) {
            // Choosing only when nine entries are offered also checks the menu's length; with
            // another count the caption below would stay "Second".
            return entries.size() == 9 ? 2 : -1;
        });
        QTest::mouseClick(pad->Presets(), Qt::LeftButton);
        QCOMPARE(pad->Presets()->Caption, QStringLiteral("Mixer"));
        PopupMenu::setRunner([](const QList<PopupEntry> &, const QPoint &) { return -1; });
        QTest::mouseClick(pad->Presets(), Qt::LeftButton);
        PopupMenu::setRunner({});
        // Presets 2 and 7 are both called "Mixer", so only the tag shows that the factory one was
        // chosen.
        QCOMPARE(pad->Presets()->tag, 2);
        QCOMPARE(sent(), QString());
    }
};

RIR5_QTEST(PadControlTest)
#include "PadControl_qtest.moc"
