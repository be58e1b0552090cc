// The application's wiring in the running main window, offscreen, with real clicks and keys: the
// patch maker from the main bar, a snapshot renamed through the rename dialog, the bank manager's
// one open flag, and a phantom program renamed through the dialog's phantom mode.
#include "AppWiring.h"
#include "core/Services.h"
#include "mainwindow/WindowFixture.h"
#include "mainwindow/RenameDialogSteps.h"

#include "banks/ui/CatBankCont.h"
#include "banks/ui/PRBK_cont.h"
#include "banks/ui/P_BANK.h"
#include "editor/VoicesCont.h"
#include "playlists/ui/PlayListCont.h"
#include "sequencer/ui/SeqGP.h"
#include "core/Program_Module.h"
#include "midi/N_o_t_e_s.h"
#include "library/NewLibrary_Module.h"
#include "library/QSnapShots.h"
#include "library/ui/ListBox_Prog_Class.h"
#include "widgets/List_BoxClass.h"
#include "library/ui/SNAP.h"
#include "mainwindow/renwin.h"
#include "menus/MenuBar.h"
#include "menus/ui/Menus.h"
#include "patchmaker/ui/PatchMaker.h"
#include "phantom/FileH.h"
#include "phantom/ui/PhanSnd.h"
#include "phantom/ui/PhantomProgListClass.h"
#include "phantom/ui/Phantom_control.h"
#include "support/TestSupport.h"
#include "sysex/Program_Module_Receive.h"
#include "sysex/SysexHooks.h"
#include "sysex/ZUV_MIDI_Module.h"
#include "widgets/PopupMenu.h"
#include "support/PaintSpy.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace {

QVL_PROGRAM named(const QByteArray &name, int category = 0)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    p.SetNameA(name);
    p.SetCat(category);
    return p;
}

QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

int editBufferRequests(const LoopbackTransport &loop)
{
    return int(std::count(loop.sent().begin(), loop.sent().end(), QByteArray::fromHex("F0105A06F7")));
}

// Clicks the bar's title, then the item, as a user does.
bool clickItem(QMainWindow &w, const QString &title, const QString &text)
{
    QMenuBar *bar = w.menuBar();
    QAction *t = nullptr;
    for (QAction *a : bar->actions()) {
        if (a->text() == title)
            t = a;
    }
    if (!t)
        return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(t).center());
    QMenu *menu = t->menu();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return false;
    QAction *item = entry(menu, text);
    if (!item)
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}

} // namespace

class AppWiringTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;

    EditX::Window *w = nullptr;

private slots:
    void initTestCase()
    {
        // The start reads every store: in a folder of this test's own, not the shared test home,
        // where another test may just have left a damaged store (whose message would wait here).
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("app-wiring")).toLocal8Bit());
        AppWiring::connectAll();
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        FileH::makePhC();
        w = &WindowFixture::freshWindow();
        w->Event_Open();
    }

    void init()
    {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        loop->clearSent();
    }

    // A window that comes to the front asks for the edit buffer a moment later. Receive Current
    // Program (Ctrl+R) or Write Program (Ctrl+W) pressed in that moment sends the edit-buffer
    // request itself: the window's own request, due after the key, is not sent again. In the main
    // window and in the sequencer window. The activation's request is held back until after the
    // key, as a quick user's key press beats it.
    void aCommandsRequestRightAfterActivationIsTheOnlyOne()
    {
        struct Case
        {
            const char *what;
            Qt::Key key;
        };
        const Case cases[] = {{"Receive Current Program", Qt::Key_R}, {"Write Program", Qt::Key_W}};
        SeqGP::showSequencer(0);
        QTRY_VERIFY(SeqGP::existing() && SeqGP::existing()->isActiveWindow());
        SeqGP::Window *seq = SeqGP::existing();
        QWidget *other = seq;
        for (QMainWindow *target : {static_cast<QMainWindow *>(w), static_cast<QMainWindow *>(seq)}) {
            QTimer *activationRequest = target == w ? w->Timer1() : seq->TimerPrgReq();
            const int interval = activationRequest->interval();
            for (const Case &c : cases) {
                other->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(other));
                QTRY_VERIFY(!w->Timer1()->isActive() && !seq->TimerPrgReq()->isActive());
                loop->clearSent();
                activationRequest->setInterval(3600 * 1000);
                target->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(target));
                QVERIFY(activationRequest->isActive());
                QTest::keyClick(target, c.key, Qt::ControlModifier);
                QTRY_COMPARE(editBufferRequests(*loop), 1);
                activationRequest->start(0);
                QTRY_VERIFY(!activationRequest->isActive());
                QVERIFY2(editBufferRequests(*loop) == 1, c.what);
                activationRequest->setInterval(interval);
                ZUV_MIDI_Module::clearFollowUps();
                ZUV_MIDI_Module::followUpTimer()->stop();
                for (QWidget *d : QApplication::topLevelWidgets()) {
                    if (d->isVisible() && d != w && d != seq)
                        d->close();
                }
            }
            other = w;
        }
        seq->close();
        QTRY_VERIFY(!SeqGP::existing());
    }

    // The main window and the sequencer window both serve Receive Current Program, Transmit
    // Current Program and the sequencer's commands under the same names, and both take Ctrl+W
    // (Write Program). With both open and the window's own activation request spent, one key press
    // in the focused window runs that window's command once: one message goes out. And no name of
    // either bar reaches the other window's handler.
    void aSharedCommandRunsOnceFromTheFocusedWindow()
    {
        SeqGP::showSequencer(0);
        QTRY_VERIFY(SeqGP::existing() && SeqGP::existing()->isActiveWindow());
        SeqGP::Window *seq = SeqGP::existing();
        const bool wasOnLine = N_o_t_e_s::ON_LINE;
        N_o_t_e_s::ON_LINE = true; // the instrument has answered: Transmit sends
        struct Case
        {
            const char *what;
            Qt::Key key;
            const char *sentStart; // the hex the one message starts with
            int sentSize;
        };
        const Case cases[] = {
            {"Receive Current Program", Qt::Key_R, "F0105A06F7", 5},
            {"Transmit Current Program", Qt::Key_T, "F0105A03", 4693},
            {"Write Program", Qt::Key_W, "F0105A06F7", 5},
        };
        for (QMainWindow *target : {static_cast<QMainWindow *>(w), static_cast<QMainWindow *>(seq)}) {
            QMainWindow *other = target == w ? static_cast<QMainWindow *>(seq) : static_cast<QMainWindow *>(w);
            for (const QMainWindow *bar : {target, other}) {
                for (const MenuItem *item : Menus::menuBar(bar)->items()) {
                    if (!item->isCommand())
                        continue;
                    for (const QObject *owner : Menus::handlerOwners(target, item->Name())) {
                        const auto *widget = qobject_cast<const QWidget *>(owner);
                        QVERIFY2(!owner || (widget && widget->window() == target),
                                 qPrintable(item->Name() + QStringLiteral(" reaches another window's handler")));
                    }
                }
            }
            target->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(target));
            for (const Case &c : cases) {
                QTRY_VERIFY(!w->Timer1()->isActive() && !seq->TimerPrgReq()->isActive());
                loop->clearSent();
                QTest::keyClick(target, c.key, Qt::ControlModifier);
                const QString what = QStringLiteral("%1 in the %2 window: %3")
                                         .arg(QLatin1String(c.what), target == w ? QStringLiteral("main") : QStringLiteral("sequencer"))
                                         .arg(loop->sent().size());
                QTRY_VERIFY2(loop->sent().size() == 1, qPrintable(what));
                QVERIFY2(loop->sent().first().startsWith(QByteArray::fromHex(c.sentStart))
                             && loop->sent().first().size() == c.sentSize,
                         qPrintable(what));
                ZUV_MIDI_Module::clearFollowUps();
                ZUV_MIDI_Module::followUpTimer()->stop();
                for (QWidget *d : QApplication::topLevelWidgets()) {
                    if (d->isVisible() && d != w && d != seq)
                        d->close();
                }
            }
        }
        N_o_t_e_s::ON_LINE = wasOnLine;
        seq->close();
        QTRY_VERIFY(!SeqGP::existing());
    }

    // The bank browser's play-list panel stays hidden and is made by the first play-list dump,
    // which it then shows (a dump before the window is built finds no panel).
    void aPlayListDumpMakesAndFillsTheBrowsersHiddenPanel()
    {
        auto *browser = qobject_cast<PRBK_cont *>(w->VOC()->PRX());
        QVERIFY(browser && browser->CatBank());
        QVERIFY(!browser->CatBank()->madePlayListC());
        QByteArray m = QByteArray::fromHex("F0105A5C");
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 40; ++i)
                m.append(char((j + i) % 32)).append(char(i % 16));
        }
        m.append(char(0xF7));
        QCOMPARE(m.size(), 325); // as the instrument sends them
        Program_Module::MIDIExclRec(m);
        PlayListCont *panel = browser->CatBank()->madePlayListC();
        QVERIFY(panel);
        QCOMPARE(browser->CatBank()->PlayListC(), panel);
        QVERIFY(!panel->isVisible());
        QVERIFY2(panel->Stat()->text().endsWith(QStringLiteral("(40)")), qPrintable(panel->Stat()->text()));
        QVERIFY(loop->sent().isEmpty());
    }

    // Sound Generators › Patch Maker by mouse opens the patch maker; choosing it again brings
    // the same window to the front.
    void thePatchMakerOpensFromTheMainBar()
    {
        QVERIFY(!PatchMaker::instance());
        QVERIFY(clickItem(*w, QStringLiteral("Sound Generators"), QStringLiteral("Patch Maker")));
        QTRY_VERIFY(PatchMaker::instance() && PatchMaker::instance()->isVisible());
        PatchMaker *first = PatchMaker::instance();
        QCOMPARE(first->windowTitle(), QStringLiteral("Patch Maker"));
        QTRY_VERIFY(first->isActiveWindow());
        loop->clearSent(); // what earlier steps handed over has gone out by now
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(Menus::choose(w, *Menus::item(w, QStringLiteral("SoundGeneratorsPatchMaker"))));
        QCOMPARE(PatchMaker::instance(), first);
        QTRY_VERIFY(first->isActiveWindow());
        QVERIFY(loop->sent().isEmpty());
        first->close();
        QTRY_VERIFY(!PatchMaker::instance());
    }

    // The snapshot window's contextual Rename opens the rename dialog in its snapshot mode; OK
    // renames that snapshot (name and category), rewrites its row and sends nothing.
    void aSnapshotIsRenamedInTheRenameDialog()
    {
        QSnapShots::clear();
        QSnapShots::AddSnapShot(named("Snap One"));
        QSnapShots::AddSnapShot(named("Snap Two", 3));
        SNAP *snap = SNAP::instance();
        QVERIFY(QTest::qWaitForWindowExposed(snap));
        List_BoxClass *grid = snap->SnGrid();
        QCOMPARE(grid->rowCount(), 2);
        PopupMenu::setRunner([](const QList<PopupEntry> &entries, const QPoint &) {
            for (const PopupEntry &e : entries) {
                if (e.text.startsWith(QLatin1String("Rename")))
                    return e.tag;
            }
            return PopupMenu::NoChoice;
        });
        QString mode;
        int index = -1;
        bool categoryShown = false;
        whenRenameShown([&](renwin &d) {
            mode = d.Typex;
            index = d.ProgX;
            categoryShown = d.Categ->isVisible();
            d.EText->clear();
            QTest::keyClicks(d.EText, QStringLiteral("Glass Choir"));
            QTest::mouseClick(d.PushButton2, Qt::LeftButton);
        });
        const QPoint cell = grid->visualItemRect(grid->item(1, SNAP::ColProgram)).center();
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell);
        PopupMenu::setRunner({});
        QCOMPARE(mode, QStringLiteral("SN"));
        QCOMPARE(index, 1);
        QVERIFY(categoryShown);
        QCOMPARE(QSnapShots::SnapPrg[1].trimName(), QStringLiteral("Glass Choir"));
        QCOMPARE(QSnapShots::SnapPrg[1].Cat(), 3);
        QCOMPARE(QSnapShots::SnapPrg[0].trimName(), QStringLiteral("Snap One"));
        QCOMPARE(grid->Cell(1, SNAP::ColProgram).trimmed(), QStringLiteral("Glass Choir"));
        QVERIFY(loop->sent().isEmpty());
        snap->close();
    }

    // One flag tells the library whether the bank manager is open: before its first opening a
    // bank refresh builds no window; from the bar on, the flag is set and stays set while the
    // window is only hidden, and a refresh of any bank repaints its list.
    void theBankManagerHasOneOpenFlag()
    {
        QVERIFY(!P_BANK::instance());
        QVERIFY(!NewLibrary_Module::Win_Lib_prg);
        Services::updateProgramBanks(int(Program_Module::Cur_SBn));
        QVERIFY(!P_BANK::instance());

        QTest::keyClick(w, Qt::Key_L, Qt::ControlModifier);
        QTRY_VERIFY(P_BANK::instance() && P_BANK::instance()->isVisible());
        P_BANK::Window *manager = P_BANK::instance();
        QVERIFY(NewLibrary_Module::Win_Lib_prg);
        manager->close();
        QTRY_VERIFY(!manager->isVisible());
        QCOMPARE(P_BANK::instance(), manager);
        QVERIFY(NewLibrary_Module::Win_Lib_prg);

        manager->ShowMe();
        QTRY_VERIFY(manager->isVisible());
        QWidget *list = manager->PrgGrid()->viewport();
        QTest::qWait(50);
        TestSupport::PaintSpy counter(list);
        Services::updateProgramBanks(int((Program_Module::Cur_SBn + 5) % 32));
        QTRY_VERIFY(counter.paints > 0);
        list->removeEventFilter(&counter);
        manager->close();
    }

    // The phantom window's rename command opens the rename dialog in its phantom mode on the
    // selected program: OK renames it, keeps its category and stores it back into its bank.
    void aPhantomProgramIsRenamedInTheRenameDialog()
    {
        PhantomClass &phc = FileH::PhC();
        QByteArray bank;
        for (int s = 0; s < 16; ++s)
            bank += named("Phantom " + QByteArray::number(s), 4).Data();
        phc.add_Bank(bank, QStringLiteral("Pads"));
        phc.phan_BANK = phc.DATA.size() - 1;
        PhanSnd::showWindow();
        PhanSnd::Window *phantom = PhanSnd::instance();
        QVERIFY(phantom && QTest::qWaitForWindowExposed(phantom));
        QVERIFY(phc.ACTIVE);
        PhantomProgListClass *list = phantom->PCON->Combo_Prog;
        const QPoint cell = list->visualRect(list->model()->index(2, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(list->ListIndex(), 2);
        QString mode, shown;
        bool categoryShown = true;
        whenRenameShown([&](renwin &d) {
            mode = d.Typex;
            categoryShown = d.Categ->isVisible();
            shown = d.EText->text();
            d.EText->clear();
            QTest::keyClicks(d.EText, QStringLiteral("Dark Strings"));
            QTest::keyClick(d.EText, Qt::Key_Return);
        });
        phc.menu_EditRename();
        QCOMPARE(mode, QStringLiteral("PHAN"));
        QCOMPARE(shown, QStringLiteral("Phantom 2"));
        QVERIFY(!categoryShown);
        QCOMPARE(phc.PHAN_P[2].trimName(), QStringLiteral("Dark Strings"));
        QCOMPARE(phc.PHAN_P[2].Cat(), 4);
        const QByteArray stored = phc.get_prgData(int(phc.phan_BANK), 2);
        QCOMPARE(QString::fromLatin1(stored.mid(159, 20)).trimmed(), QStringLiteral("Dark Strings"));
        QCOMPARE(list->Cell(2, 1).trimmed(), QStringLiteral("Dark Strings"));
        phantom->close();
    }
};

RIR5_QTEST(AppWiringTest)
#include "AppWiring_qtest.moc"
