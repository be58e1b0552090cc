// The editor container's two layouts and zoom, the program edit area's rescaling, re-layout,
// envelope loading, "CHANGED" and dropped files, and the wood side panels.
#include "WindowFixture.h"

#include "core/Services.h"
#include "editor/EditACon.h"
#include "editor/EnvClass.h"
#include "editor/ModuleNew.h"
#include "editor/OLEDClass.h"
#include "params/QvLVirCont.h"
#include "editor/Section_Class.h"
#include "editor/Wood_Class.h"
#include "core/ZZZZZ.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedQuestionBox.h"
#include "widgets/ScrollCont.h"
#include "support/QtTestMain.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QUrl>

namespace {
constexpr int kCmdChanged = 776;
// Section and position are different numberings: section 13 is brought into view by arranging the
// panel at position 4, as the "modulation" row below also expects.
constexpr int kModulationSection = 13;
constexpr int kModulationPosition = 4;
} // namespace

// Each test gets its own window from init(), but the hooks, the edit program and the side panels'
// picture function are shared by the whole process. A test that replaces one of them must put it
// back, or set what it needs at its start, as the "CHANGED" command test does.
class EditorAreaTest : public QObject
{
    Q_OBJECT

    EditX::Window *w = nullptr;

    // Gives the editor container an edit-area height by sizing the window's content.
    void containerHeight(int h)
    {
        // The container is 22 pixels lower than the window's content, so that much is added to end
        // at h. The new size may only arrive through the event loop, hence the wait.
        w->setContentSize(1000, h + 22);
        QTRY_COMPARE(w->VOC()->height(), h);
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no layout or
    // zoom of an earlier window carries over. The editor view is chosen here because the geometry
    // checks assume it.
    void init()
    {
        w = &WindowFixture::freshWindow();
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
    }

    void editorViewLayout()
    {
        containerHeight(900);
        VoicesCont *voc = w->VOC();
        const int bar = voc->Scroll_C()->height();
        // The panel keeps its height of 367 at the top and the bar its own at the bottom; the
        // browser takes what is left between them, 900 - 367 - bar.
        QCOMPARE(voc->EdP()->geometry(), QRect(0, 0, 956, 367));
        QCOMPARE(voc->Scroll_C()->geometry(), QRect(0, 900 - bar, 956, bar));
        QVERIFY(voc->PRX()->isVisible());
        QCOMPARE(voc->PRX()->geometry(), QRect(0, 367, 956, 900 - 367 - bar));
    }

    void browserNeedsMoreThanAHundredPoints()
    {
        VoicesCont *voc = w->VOC();
        const int bar = voc->Scroll_C()->height();
        // Leaves exactly 100 pixels between panel and bar, which is still too little: the limit is
        // "more than 100". The hidden browser keeps its computed height and is parked far above
        // the container, at y -10000.
        containerHeight(367 + bar + 100);
        QVERIFY(!voc->PRX()->isVisible());
        QCOMPARE(voc->PRX()->geometry(), QRect(0, -10000, 956, 100));
        // One pixel more and the browser is shown directly below the panel.
        containerHeight(367 + bar + 101);
        QVERIFY(voc->PRX()->isVisible());
        QCOMPARE(voc->PRX()->y(), 367);
        // Panel and bar taller than the container: the hidden browser gets height 0.
        containerHeight(300);
        QVERIFY(!voc->PRX()->isVisible());
        QCOMPARE(voc->PRX()->height(), 0);
    }

    void zoomIsAppliedOnceAndFollowsTheFactor()
    {
        VoicesCont *voc = w->VOC();
        containerHeight(1000);
        voc->ScaleVoice(1.25f);
        // The panel is 735 high at factor 1, and fractions are cut off, not rounded: 735 * 1.25 =
        // 918.75 gives 918.
        QCOMPARE(voc->EdP()->height(), 918);
        voc->ScaleVoice(1.0f);
        QCOMPARE(voc->EdP()->height(), 735);
        QCOMPARE(voc->zoomBarPosition(), 75);
        QCOMPARE(voc->EdP()->lastScale(), 1.0f);
        voc->ScaleVoice(1.0f); // the same factor: nothing happens
        QVERIFY(voc->EdP()->isVisible());
        // A factor with the same panel height still leaves the panel shown.
        voc->ScaleVoice(0.751f);
        // 735 * 0.751 = 551.985 and 735 * 0.75 = 551.25 both end at 551. The second call is
        // therefore a new factor without a new height, and showing the panel must not depend on
        // its size changing.
        QCOMPARE(voc->EdP()->height(), 551);
        voc->ScaleVoice(0.75f);
        QCOMPARE(voc->EdP()->height(), 551);
        QVERIFY(voc->EdP()->isVisible());
        QCOMPARE(Group_Module::ScaleEdit, 0.75f);
    }

    void zoomInTheBankViewKeepsTheBankLayout()
    {
        VoicesCont *voc = w->VOC();
        containerHeight(800);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        // In the bank view a zoom only records the factor: the panel stays hidden and the browser
        // keeps the whole container. The recorded factor takes effect on the return to the editor
        // view, where the panel comes back 551 high.
        voc->ScaleVoice(0.75f);
        QVERIFY(!voc->EdP()->isVisible());
        QCOMPARE(voc->PRX()->geometry(), QRect(0, 0, 956, 800));
        QCOMPARE(Group_Module::ScaleEdit, 0.75f);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        QCOMPARE(voc->EdP()->height(), 551);
        QVERIFY(voc->EdP()->isVisible());
    }

    void rescalingSectionsRunsOncePerFactor()
    {
        EditACon *area = w->VOC()->EdP();
        const QSize oled = area->OLED()->size();
        // ScaleSections compares with the last factor applied, so passing lastScale() must leave
        // the display's size alone.
        area->ScaleSections(area->lastScale()); // same factor: nothing changes
        QCOMPARE(area->OLED()->size(), oled);
        area->ScaleSections(1.0f);
        QCOMPARE(area->OLED()->size(), QSize(240, 62));
        QCOMPARE(area->EnvA()->scaleWN(), 1.0f);
        QCOMPARE(area->EnvB()->scaleWN(), 1.0f);
    }

    void boundsChangeLaysOutOnce()
    {
        EditACon *area = w->VOC()->EdP();
        QList<int> layouts;
        // A recorder takes the place of the real arrangement, so the list's length is the number
        // of layouts asked for.
        EditACon::hooks().arrangeEdit = [&layouts](int p) { layouts << p; };
        // The bounds it already has: no layout. Ten pixels more width then asks for exactly one.
        area->set_EdBounds(area->x(), area->y(), area->width(), area->height());
        QVERIFY(layouts.isEmpty());
        area->set_EdBounds(area->x(), area->y(), area->width() + 10, area->height());
        QCOMPARE(layouts.size(), 1);
        EditACon::hooks().arrangeEdit = nullptr;
    }

    void envelopesLoadFromTheEditProgram()
    {
        QByteArray program(4096, 0);
        const int a[] = {127, 255, 255, 127, 255};
        const int b[] = {10, 1, 40, 64, 6};
        // The two envelopes are interleaved, A in the odd bytes 79 to 87 and B in the even bytes
        // 80 to 88, five values each.
        for (int k = 0; k < 5; ++k) {
            program[79 + 2 * k] = char(a[k]);
            program[80 + 2 * k] = char(b[k]);
        }
        QVERIFY(Declaration_Module::EVL_EDIT.SetData(program));
        EditACon *area = w->VOC()->EdP();
        area->SetEnvelopes_A();
        area->SetEnvelopes_B();
        EnvClass *A = area->EnvA();
        // The second, third and fifth values are halved for the graph, so 255 becomes 127; the
        // first and fourth are taken as they are. The bytes must be read as unsigned, or 255 would
        // come out negative.
        for (int p : {1, 2, 3, 5})
            QCOMPARE(A->valueX(p), 127);
        QCOMPARE(A->valueY(3), 127);
        QCOMPARE(A->valueY(4), 127);
        EnvClass *B = area->EnvB();
        QCOMPARE(B->valueX(1), 10);
        // Halving drops the remainder: 1 gives 0, 40 gives 20 and 6 gives 3, while 10 and 64 stay
        // whole.
        QCOMPARE(B->valueX(2), 0);
        QCOMPARE(B->valueX(3), 20);
        QCOMPARE(B->valueY(4), 64);
        QCOMPARE(B->valueX(5), 3);

        // In speech mode the graphs keep their points.
        EditACon::hooks().speechOn = [] { return true; };
        // Byte 80 is B's first value. Loading it would move point 1 from 10 to 99, so the 10 below
        // shows that the load was skipped.
        program[80] = char(99);
        QVERIFY(Declaration_Module::EVL_EDIT.SetData(program));
        area->SetEnvelopes_B();
        QCOMPARE(B->valueX(1), 10);
        EditACon::hooks().speechOn = [] { return Services::speechOn(); };
    }

    void changedScrollsOnlyToASectionOutOfSight_data()
    {
        // Each row pairs the section last changed with the position the panel should be arranged
        // at. Sections 0, 14 and 20 must ask for no layout at all.
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("expected"); // -1: nothing
        QTest::newRow("none") << 0 << -1;
        QTest::newRow("14 has no position") << 14 << -1;
        QTest::newRow("20 has no position") << 20 << -1;
        QTest::newRow("envelopes") << 7 << 2;
        QTest::newRow("modulation") << 13 << 4;
        QTest::newRow("sequencer") << 18 << 5;
    }
    void changedScrollsOnlyToASectionOutOfSight()
    {
        QFETCH(int, section);
        QFETCH(int, expected);
        EditACon *area = w->VOC()->EdP();
        QList<int> layouts;
        EditACon::hooks().arrangeEdit = [&layouts](int p) { layouts << p; };
        EditACon::hooks().lastChangedSection = [section] { return section; };
        // A section number may have no widget behind it; such a row then only checks that nothing
        // is laid out.
        if (Section_Class *s = area->ParSection(section)) {
            s->setGeometry(area->width() + 50, 0, 100, 100); // beyond the right edge
            s->show();
        }
        area->LastChanged();
        QCOMPARE(layouts, expected < 0 ? QList<int>{} : QList<int>{expected});
        // The same change with the section moved into the visible area: LastChanged must leave the
        // panel where it is.
        if (Section_Class *s = area->ParSection(section)) {
            layouts.clear();
            s->setGeometry(10, 10, 100, 100); // in sight
            area->LastChanged();
            QVERIFY(layouts.isEmpty());
        }
        EditACon::hooks().arrangeEdit = nullptr;
        // 0 stands for "no section changed", as in the first row.
        EditACon::hooks().lastChangedSection = [] { return 0; };
    }

    // The panel's "CHANGED" button (command 776) in the running editor: a change in a section
    // beyond the visible part of the panel brings that section into sight; one already in sight
    // stays where it is.
    void changedCommandBringsTheLastChangedSectionIntoSight()
    {
        // Both hooks are set here because the test above leaves a fixed 0 and its own recorder is
        // gone. This one needs the section the model really recorded, and with no arrangeEdit hook
        // the real arrangement runs.
        EditACon::hooks().lastChangedSection = [] { return int(ModuleNew::CurParNo); };
        EditACon::hooks().arrangeEdit = nullptr;
        // The window's default size and zoom.
        w->setContentSize(1074, 670);
        QTRY_COMPARE(w->content()->size(), QSize(1074, 670));
        w->VOC()->ScaleVoice(0.5f);
        // Starts from position 0, where the modulation section lies outside the panel; the check
        // before the change confirms it.
        Group_Module::ArrangeEdit(0);
        EditACon *area = w->VOC()->EdP();
        // One overlapping pixel counts as in sight. isVisibleTo(area) asks about the section
        // relative to the panel, so a hidden parent further up does not falsify the answer.
        auto inSight = [area](int section) {
            const Section_Class *s = area->ParSection(section);
            return s && s->isVisibleTo(area) && s->geometry().intersects(area->rect());
        };
        // A parameter of the modulation matrix (section 13), changed as the instrument would.
        int parameter = -1;
        // Searches for the first parameter of the section instead of naming a number, and skips
        // those whose range is a single value. The loop ends at the first match because parameter
        // is no longer negative.
        for (int p = 0; p < 4096 && parameter < 0; ++p) {
            const QvLVirCont *d = Ror_2_Module::Par(p);
            if (d && d->Section == kModulationSection && d->Max > d->Min)
                parameter = p;
        }
        QVERIFY(parameter >= 0);
        QVERIFY(!inSight(kModulationSection));
        Declaration_Module::EVL_EDIT.SetParVoiceChange(parameter, int(Ror_2_Module::Par(parameter)->Min));
        // Despite its name, CurParNo holds the number of the section changed, 13, and not that of
        // the parameter.
        QCOMPARE(ModuleNew::CurParNo, qint64(kModulationSection));
        ModuleNew::SendCommandMessage(0, kCmdChanged, 0, 0);
        QCOMPARE(Ror_2_Module::DispIndex, qint64(kModulationPosition));
        QVERIFY(inSight(kModulationSection));
        QVERIFY(area->isVisible());
        QVERIFY(w->VOC()->isVisible());

        // Already in sight: nothing is laid out again.
        QList<int> layouts;
        // From here a recorder replaces the real arrangement, so a second command for the same
        // section shows whether a layout was asked for.
        EditACon::hooks().arrangeEdit = [&layouts](int p) { layouts << p; };
        ModuleNew::SendCommandMessage(0, kCmdChanged, 0, 0);
        QVERIFY(layouts.isEmpty());
        EditACon::hooks().arrangeEdit = nullptr;
    }

    // The area hands every dropped file to the loader, once (the loader checks the size before
    // it reads, and tells a refusal: see below).
    void droppedFilesGoToTheLoaderOnce_data()
    {
        // Sizes on and next to those of a raw record and of a program message. The expected result
        // is the same for all: the panel must not filter by size.
        QTest::addColumn<int>("size");
        QTest::newRow("9 bytes") << 9;
        QTest::newRow("raw record") << 4096;
        QTest::newRow("record and one") << 4097;
        QTest::newRow("4692") << 4692;
        QTest::newRow("message 4693") << 4693;
        QTest::newRow("message 4696") << 4696;
        QTest::newRow("4697") << 4697;
        QTest::newRow("5000") << 5000;
    }
    void droppedFilesGoToTheLoaderOnce()
    {
        QFETCH(int, size);
        const QString path = TestSupport::makeTempDir(QStringLiteral("drop")) + QStringLiteral("/p.rir5_prog");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 0));
        // Closed before the drop, so that the bytes are on disk when something reads the file.
        f.close();
        QStringList loaded;
        // A failed check returns from the function at once; the guard puts the real loader back on
        // that path too.
        const auto restore = qScopeGuard([kept = EditACon::hooks().dropProgramFile] {
            EditACon::hooks().dropProgramFile = kept;
        });
        EditACon::hooks().dropProgramFile = [&loaded](const QString &p) { loaded << p; };
        w->VOC()->EdP()->dropFile(path);
        QCOMPARE(loaded, QStringList{path});
        // An empty path is no file and must not reach the loader, so the count stays at 1.
        w->VOC()->EdP()->dropFile(QString());
        QCOMPARE(loaded.size(), 1);
    }

    // A file named as a program that holds none, dropped on the panel (real drag and drop
    // events): the drop is taken, and the editor says once why and that nothing was loaded;
    // the edit program stays as it was and nothing goes out.
    void aDroppedFileThatIsNoProgramIsTold_data()
    {
        QTest::addColumn<QByteArray>("content");
        QVL_PROGRAM program;
        program.SetData(TestSupport::randomRecord(50));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray(5000, 'n');
        // A real message missing its end, so it starts correctly and only its length gives it
        // away.
        QTest::newRow("program message cut to 4692 bytes") << ZZZZZ::Format_T5_PROGRAM_Edit(program).left(4692);
        // The opposite case: 4695 lies within the message sizes, 4693 to 4696, so the content
        // itself has to be checked.
        QTest::newRow("noise of a message's size") << QByteArray(4695, '\x11');
        QTest::newRow("9 bytes") << QByteArray(9, '\0');
    }
    void aDroppedFileThatIsNoProgramIsTold()
    {
        QFETCH(QByteArray, content);
        const QString path = TestSupport::makeTempDir(QStringLiteral("refused-drop")) + QStringLiteral("/p.rir5_prog");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        ScriptedQuestionBox box;
        ZZZZZ::setQuestionBox(&box);
        QStringList sentOut;
        // Declared after box and sentOut, so it runs before they are destroyed. Otherwise the
        // question box pointer and the send function would go on referring to locals that no
        // longer exist.
        const auto restore = qScopeGuard([keptSend = Services::sendSysex] {
            ZZZZZ::setQuestionBox(nullptr);
            Services::sendSysex = keptSend;
        });
        // Reports success, so that a message sent by mistake would be recorded and not hidden
        // behind a failed send.
        Services::sendSysex = [&sentOut](const QByteArray &m) {
            sentOut << QString::fromLatin1(m.toHex());
            return true;
        };
        const QByteArray editBefore = Declaration_Module::EVL_EDIT.GetData();
        EditACon *area = w->VOC()->EdP();
        QMimeData data;
        // The events keep only a pointer to this object, so it has to live until both have been
        // delivered.
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers synchronously: when the drop returns, the notice has been given and
        // can be checked without waiting.
        QApplication::sendEvent(area, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        QCOMPARE(box.notices().size(), 1);
        QVERIFY2(box.notices().first().contains(QLatin1String("holds no RIR-5 program")), qPrintable(box.notices().first()));
        QVERIFY2(box.notices().first().endsWith(QLatin1String("nothing was loaded.")), qPrintable(box.notices().first()));
        // The refusal is a notice only; nothing may be asked of the musician.
        QVERIFY(box.questions().isEmpty());
        QCOMPARE(Declaration_Module::EVL_EDIT.GetData(), editBefore);
        QVERIFY(sentOut.isEmpty());
    }

    void sidePanelsStretchTheirPicture()
    {
        Wood_Class::PictureFn saved = Wood_Class::picture();
        // The colours tell two things apart: the lower half shows which side was requested, and
        // the green upper half shows how the picture was fitted.
        Wood_Class::picture() = [](bool right) {
            QImage img(22, 740, QImage::Format_RGB32);
            img.fill(right ? Qt::red : Qt::blue);
            QPainter(&img).fillRect(0, 0, 22, 370, Qt::green); // top half green
            return img;
        };
        Wood_Class wood;
        wood.woodType = 5; // any non-zero type is the right panel
        // Half, natural and double height. The samples at h / 4 and 3 * h / 4 fall in different
        // halves only if the picture is stretched: cut off at 370, the lower sample at 277 would
        // still be green, and unstretched at 1480, the upper one at 370 would already be red.
        for (int h : {370, 740, 1480}) {
            wood.resize(22, h);
            const QImage shot = wood.grab().toImage();
            QCOMPARE(shot.pixelColor(10, h / 4), QColor(Qt::green));
            QCOMPARE(shot.pixelColor(10, 3 * h / 4), QColor(Qt::red));
        }
        // A shorter picture is stretched over the whole panel.
        Wood_Class::picture() = [](bool) {
            QImage img(22, 300, QImage::Format_RGB32);
            img.fill(Qt::blue);
            return img;
        };
        wood.resize(22, 700);
        // The last row of the panel, far below the 300 rows the picture has of its own.
        QCOMPARE(wood.grab().toImage().pixelColor(10, 699), QColor(Qt::blue));
        // The picture function is shared by all side panels, so the saved one goes back.
        Wood_Class::picture() = saved;
    }
};

RIR5_QTEST(EditorAreaTest)
#include "EditorArea_qtest.moc"
