// The sound generator pane in the main window, end to end: real clicks in the Program Genetics
// view, the edit-buffer dumps on a loopback port to the simulated instrument, the offspring and
// top-offspring lists with their drags, the pane's sizing and labels, "From Kids", and Ctrl+Q
// with the focus in the pane writing the pane's settings file.
#include "PaneFixture.h"

#include "banks/ui/QvlGridCont.h"
#include "core/App.h"
#include "core/DataStore.h"
#include "core/Declarations.h"
#include "core/GeneratParClass.h"
#include "core/Miscellenous.h"
#include "core/Services.h"
#include "generator/ui/GenFilters_cont.h"
#include "generator/ui/SndMutCont.h"
#include "library/LibraryTestHost.h"
#include "menus/MenuItem.h"
#include "menus/ui/Menus.h"
#include "performance/ui/PadControl.h"
#include "support/TestSupport.h"
#include "core/ZUV_Zip.h"
#include "widgets/ArrowButton.h"
#include "widgets/HorScrollClass.h"
#include "widgets/LedCheckClass.h"
#include "widgets/PaneScroller.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QCheckBox>
#include <QFile>

using namespace LibraryTestUi;

namespace {

QVL_PROGRAM patterned(int seed, const QByteArray &name)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    for (int i = 0; i < 150; ++i)
        if (i < 159 || i > 178)
            p.setByte(i, (seed * 7 + i * 3) % 100);
    p.SetNameA(name);
    return p;
}

} // namespace

class GeneratorPaneTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    SimInstrument *sim = nullptr;
    EditX::Window *w = nullptr;
    QStringList told;
    int clickX = 0;

    SndMutCont *pane() const { return w->SndMut(); }
    // The window's SysEx sends leave from the event loop, the plain messages after them wait.
    QByteArray sent() const { return WindowFixture::sentOnceTold(loop); }
    void clearSent() const { WindowFixture::clearOnceTold(loop); }

    // A click on a picker row; each click lands at another x so that two clicks never make a
    // double click.
    void clickRow(QvlGridCont *grid, int row)
    {
        clickX = (clickX + 37) % 150;
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(10 + clickX, row * grid->RowHeight + grid->RowHeight / 2));
    }
    void clickButton(QWidget *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }
    void clickListRow(ProgramRowList *list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
    }
    QStringList column(bool top, int col) const
    {
        QStringList out;
        const int rows = top ? pane()->Top_List()->count() : pane()->List_Kids()->count();
        for (int r = 0; r < rows; ++r)
            out << (top ? SndMutCont::topCell(r, col) : SndMutCont::kidCell(r, col));
        return out;
    }

private slots:
    void initTestCase()
    {
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        sim = PaneFixture::connectInstrument(loop, this);
        Declaration_Module::LIVEEDIT = true; // as after start-up
        for (int b = 0; b < 32; ++b)
            for (int s = 0; s < 16; ++s)
                Declaration_Module::RA5_PROG(b, s) =
                    patterned(b * 16 + s, QStringLiteral("Prog %1-%2").arg(b).arg(s).toLatin1());
    }

    void init()
    {
        QFile::remove(App::path_Preferences() + QStringLiteral("soundGenT5.prfn"));
        w = &PaneFixture::freshWindow();
        QTRY_COMPARE(w->content()->size(), QSize(1254, 800));
        told.clear();
        Services::tellUser = [this](const QString &t) { told << t; };
        Declaration_Module::TopKidsCount = 0;
        for (auto &k : Declaration_Module::MW_Kid)
            k = QVL_PROGRAM();
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGenerator);
        QVERIFY(pane()->isVisible());
        clearSent();
        sim->clearReceived();
    }

    void cleanup() { ProgramDrag::setRunner(nullptr); }

    // Breeding with and without parents, auditions of a parent and of a child, and the keys.
    void walkthrough()
    {
        QCOMPARE(Declaration_Module::Win_GENE, qint64(1));
        QCOMPARE(pane()->PrGM()->Rows, 16);
        QCOMPARE(pane()->PrGM()->Row, -1);
        QVERIFY(!pane()->AButton()->isVisible());

        clickButton(pane()->ButGen(0));
        QCOMPARE(told, QStringList{QStringLiteral("Please select Parent 1 and 2!")});
        QCOMPARE(pane()->List_Kids()->count(), 0);
        QVERIFY(sent().isEmpty());

        // Mommy's "U-1 01" with Auto Audition on: one edit-buffer dump, no NRPN.
        QVERIFY(pane()->AutoA()->isChecked());
        QCOMPARE(pane()->PrGM()->GetCaption(0, 0), QStringLiteral("U-1 01"));
        clickRow(pane()->PrGM(), 0);
        QVERIFY2(PaneFixture::isOneEditDump(sent()), qPrintable(TestSupport::hex(sent().left(8))));
        QTRY_COMPARE(sim->editBuffer(), Declaration_Module::RA5_PROG(0, 0).Data());
        clickRow(pane()->PrGD(), 5);
        clearSent();

        clickButton(pane()->ButGen(3));
        QStringList numbers;
        for (int i = 1; i <= 99; ++i)
            numbers << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        numbers << QStringLiteral("100");
        QCOMPARE(column(false, 0), numbers);
        QCOMPARE(pane()->List_Kids()->listIndex(), -1);
        QVERIFY(pane()->AButton()->isVisible());
        QVERIFY(sent().isEmpty());
        QCOMPARE(SndMutCont::kidCell(4, 1), Declaration_Module::MW_Kid[4].nameText());

        // Kids row "05": one dump; the edit program and the instrument hold child 05.
        clickListRow(pane()->List_Kids(), 4);
        QVERIFY(PaneFixture::isOneEditDump(sent()));
        QCOMPARE(Declaration_Module::EVL_EDIT.Data(), Declaration_Module::MW_Kid[4].Data());
        QTRY_COMPARE(sim->editBuffer(), Declaration_Module::MW_Kid[4].Data());
        QCOMPARE(pane()->kdrow, 4);
        clearSent();
        clickListRow(pane()->List_Kids(), 4);
        QVERIFY(sent().isEmpty());
        QTest::keyClick(pane()->List_Kids(), Qt::Key_Down);
        QVERIFY(PaneFixture::isOneEditDump(sent()));
        QTRY_COMPARE(sim->editBuffer(), Declaration_Module::MW_Kid[5].Data());

        // Auto Audition off: a choice only moves kdrow.
        pane()->AutoA()->setChecked(false);
        clearSent();
        clickListRow(pane()->List_Kids(), 9);
        QCOMPARE(pane()->kdrow, 9);
        QVERIFY(sent().isEmpty());
    }

    // The arrow, "Clear", and drops on "Top Offspring".
    void topOffspring()
    {
        clickRow(pane()->PrGM(), 1);
        clickRow(pane()->PrGD(), 2);
        clickButton(pane()->ButGen(0));
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(pane()->AButton(), Qt::LeftButton, {}, QPoint(14, 40));
        QCOMPARE(column(true, 0), (QStringList{"001", "002", "003"}));
        QCOMPARE(Declaration_Module::TopKidsCount, qint64(3));
        QCOMPARE(Declaration_Module::TopKids[2].Data(), Declaration_Module::MW_Kid[0].Data());
        clickButton(pane()->BUT_CT());
        QCOMPARE(pane()->Top_List()->count(), 0);
        QTest::mouseClick(pane()->AButton(), Qt::LeftButton, {}, QPoint(14, 40));
        QCOMPARE(column(true, 0), QStringList{"001"});

        // Five Kids rows dropped: five rows numbered on, copies of those kids.
        HeldDrag held;
        ProgramDrag::setRunner(&held);
        auto *kids = pane()->List_Kids();
        kids->clearSelection();
        for (int r : {10, 11, 12, 13, 14})
            kids->setRowSelected(r, true);
        QVERIFY(Miscellenous::DRAG_P().drag_row_KIDS(kids->selectedRows(), 10));
        auto *top = pane()->Top_List();
        deliver(top->viewport(), std::unique_ptr<QMimeData>(ProgramDrag::makeMimeData(drag_Class_Prg::TagKid)).get(), {QPoint(20, 10)});
        QCOMPARE(column(true, 0), (QStringList{"001", "002", "003", "004", "005", "006"}));
        QCOMPARE(Declaration_Module::TopKids[5].Data(), Declaration_Module::MW_Kid[14].Data());

        // Top rows on Top, and foreign text without a live drag: nothing added.
        top->setRowSelected(0, true);
        QVERIFY(Miscellenous::DRAG_P().drag_row_TOPKIDS(top->selectedRows(), 0));
        deliver(top->viewport(), std::unique_ptr<QMimeData>(ProgramDrag::makeMimeData(drag_Class_Prg::TagTop)).get(), {QPoint(20, 10)});
        QMimeData text;
        text.setText(QStringLiteral("drag kid  prg"));
        deliver(top->viewport(), &text, {QPoint(20, 10)});
        deliver(top->viewport(), std::unique_ptr<QMimeData>(ProgramDrag::makeMimeData(drag_Class_Prg::TagKid)).get(), {QPoint(20, 10)});
        QCOMPARE(top->count(), 6);
        QCOMPARE(Declaration_Module::TopKidsCount, qint64(6));
    }

    // Past the store's first 20,001 places the keepers are still kept and listed.
    void topOffspringStoreGrows()
    {
        const size_t places = Declaration_Module::TopKids.size();
        Declaration_Module::TopKidsCount = qint64(places) - 1;
        const QVL_PROGRAM p = patterned(3, "Keeper");
        pane()->AddToTopOf(p);
        pane()->AddToTopOf(p);
        QCOMPARE(Declaration_Module::TopKidsCount, qint64(places) + 1);
        QCOMPARE(Declaration_Module::TopKids[places].trimName(), QStringLiteral("Keeper"));
        QVERIFY(!pane()->AddToTopOf(QVL_PROGRAM()));
        QCOMPARE(Declaration_Module::TopKidsCount, qint64(places) + 1);
    }

    void setSizeFitsListsAndExclusions_data()
    {
        // The lists and the exclusion panel follow the pane's height, never lower than the
        // design's; a pane lower than that scrolls up and down.
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("lists");
        QTest::addColumn<int>("gft");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("800") << 800 << 464 << 780 << false;
        QTest::newRow("600") << 600 << 264 << 580 << false;
        QTest::newRow("346 keeps the design's layout") << 346 << 264 << 580 << true;
        QTest::newRow("100 too") << 100 << 264 << 580 << true;
    }
    void setSizeFitsListsAndExclusions()
    {
        QFETCH(int, height);
        QFETCH(int, lists);
        QFETCH(int, gft);
        QFETCH(bool, scrolls);
        pane()->setBounds(pane()->x(), pane()->y(), pane()->width(), 600);
        const QRect pad = pane()->PadC()->geometry();
        pane()->setBounds(pane()->x(), pane()->y(), pane()->width() + 50, height);
        QCOMPARE(pane()->height(), height);
        QCOMPARE(pane()->List_Kids()->height(), lists);
        QCOMPARE(pane()->Top_List()->height(), lists);
        QCOMPARE(pane()->GFT()->height(), gft);
        QCOMPARE(pane()->PadC()->geometry(), pad);
        const PaneScroller *scroller = pane()->findChild<PaneScroller *>();
        QVERIFY(scroller);
        QCOMPARE(!scroller->verticalBar()->isHidden(), scrolls);
    }

    // The five labels in 0xF7F7F7 at their places, and a picture for review.
    void labelsAndScreenshot()
    {
        pane()->setBounds(pane()->x(), pane()->y(), pane()->width(), 600);
        const QImage shot = pane()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(shot.save(TestSupport::outputDir() + QStringLiteral("/generator-pane.png")));
        const QPoint starts[] = {{14, 151}, {297, 151}, {14, 311}, {297, 311}, {443, 15}};
        for (const QPoint &s : starts) {
            bool lit = false;
            for (int dx = 0; dx < 12 && !lit; ++dx)
                for (int dy = -9; dy <= 0 && !lit; ++dy)
                    lit = shot.pixel(s + QPoint(dx, dy)) == qRgb(0xF7, 0xF7, 0xF7)
                          || (qRed(shot.pixel(s + QPoint(dx, dy))) > 0xC0
                              && qGray(shot.pixel(s + QPoint(dx, dy))) == qRed(shot.pixel(s + QPoint(dx, dy))));
            QVERIFY2(lit, qPrintable(QStringLiteral("no label at %1,%2").arg(s.x()).arg(s.y())));
        }
    }

    // "From Kids": nothing before breeding; afterwards " 01" .. " 16" naming kids 01..16, and
    // breeding from row " 04" on both sides takes bank 32, slot 3 (identical parents: every
    // Mix child is that program).
    void fromKids()
    {
        QvlGridCont *m = pane()->PrGM();
        clickButton(pane()->BUT_M(5));
        clickButton(pane()->BUT_M(ParentSources::FromKids));
        QCOMPARE(m->GetCaption(0, 0), QStringLiteral("U-6 01"));
        clickRow(m, 0);
        clickRow(pane()->PrGD(), 1);
        clickButton(pane()->ButGen(3));
        clickButton(pane()->BUT_M(ParentSources::FromKids));
        clickButton(pane()->BUT_D(ParentSources::FromKids));
        QCOMPARE(m->Rows, 16);
        QCOMPARE(m->Row, -1);
        for (int r = 0; r < 16; ++r) {
            QCOMPARE(m->GetCaption(r, 0), QStringLiteral(" %1").arg(r + 1, 2, 10, QLatin1Char('0')));
            QCOMPARE(m->GetCaption(r, 1), Declaration_Module::MW_Kid[size_t(r)].nameText());
        }
        const QByteArray kid04 = Declaration_Module::MW_Kid[3].Data();
        clickRow(m, 3);
        clickRow(pane()->PrGD(), 3);
        clickButton(pane()->ButGen(0));
        for (int k : {0, 50, 99})
            QCOMPARE(Declaration_Module::MW_Kid[size_t(k)].Data(), kid04);
    }

    // Quit with the focus in the pane: "No" leaves the pane showing; "Yes" writes the
    // generator's settings with the exclusions set in this visit.
    void quitFromThePane()
    {
        EditX::hooks().quitApp = [] { return Miscellenous::QuitApp(); };
        bool yes = false;
        QStringList asked;
        Services::askYesNo = [&](const QString &q) {
            asked << q;
            return yes;
        };
        for (auto *store : {&Services::killMidi, &Services::saveAllData, &Services::saveLibrary,
                            &Services::writeProgramSettings, &Services::savePhantomBanks})
            *store = [] { return true; };
        LedCheckClass *led = pane()->GFT()->EXCLF(1);
        QVERIFY(led);
        QTest::mouseClick(led, Qt::LeftButton, {}, QPoint(5, 5));
        const QByteArray filter = pane()->GFT()->GEN_OBJ->GF_FILTER;
        QApplication::setActiveWindow(w);
        QTRY_VERIFY(w->isActiveWindow());
        pane()->PrGM()->setFocus();
        QTRY_VERIFY(pane()->PrGM()->hasFocus());
        // The menu's Quit with the focus in the pane (the offscreen platform binds no key to it).
        MenuItem *item = Menus::item(w, QStringLiteral("FileQuit"));
        QVERIFY(item);
        QAction *quit = Menus::action(*item);
        QVERIFY(quit);
        quit->trigger();
        QCOMPARE(asked.size(), 1);
        QVERIFY(pane()->isVisible());
        yes = true;
        quit->trigger();
        const DataStore::Reading file = DataStore::readFile(DataStore::path(QStringLiteral("soundGenT5.prfn")));
        QVERIFY(file.outcome == DataStore::Outcome::Read);
        QCOMPARE(file.bytes.size(), 2100);
        QCOMPARE(file.bytes.left(filter.size()), filter);
        Miscellenous::QUITED = false;
    }
};

RIR5_QTEST(GeneratorPaneTest)
#include "GeneratorPane_qtest.moc"
