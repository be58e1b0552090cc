// The bank list panel in the running main window against the simulated instrument: the bank
// memory loaded through the real start-up, the two layouts and the captions, a row chosen with a
// real click, the category pop-up, programs dragged between grids, dropped files, the exchange
// timer, and the curtain that dims the browser.
#include "BankManagerFixture.h"

#include "banks/Bank_ModuleExchange.h"
#include "banks/ui/BankLista_cont.h"
#include "banks/ui/PRBK_cont.h"
#include "core/App.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/VoicesCont.h"
#include "library/ui/BankListViews.h"
#include "library/ui/CurtContainer.h"
#include "library/ui/NewLibrary_Lists.h"
#include "mainwindow/ModPop.h"
#include "prefs/Preferences_Module.h"
#include "sysex/SysexHooks.h"
#include "widgets/PopupMenu.h"
#include "support/QtTestMain.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdlib>

using namespace BankManagerFixture;
using namespace LibraryTestUi;

namespace {

constexpr int kStoreSize = 2097152;

// As the application wires the panel (src/app/BanksWiring.cpp).
void wireBankPanel()
{
    VoicesCont::hooks().makeBrowser = [](QWidget *c) { return new PRBK_cont(c); };
    VoicesCont::hooks().setBrowserBounds = [](QWidget *b, int l, int t, int w, int h) {
        static_cast<PRBK_cont *>(b)->set_PrxBounds(l, t, w, h);
    };
    BankListViews::hosts().bankGrid = [](int bank) -> List_Box_Class * {
        return PRBK_cont::instance() ? PRBK_cont::instance()->BankHolder()->PgGrid(bank) : nullptr;
    };
    Bank_Module::armExchangeTimer() = [] {
        if (PRBK_cont::instance())
            PRBK_cont::instance()->BankHolder()->TimerEX()->start();
    };
    auto dim = [](bool on) {
        if (PRBK_cont::instance())
            PRBK_cont::instance()->setDimmed(on);
    };
    Bank_Module::set_PRX_DIMMER = dim;
    PanelHooks::setBankPanelDimmer = dim;
    PanelHooks::bankPanelDimmed = [] { return Bank_Module::DIMMER_PRX; };
    BankLista_cont::hooks().progBankMenu = [](const QString &name, int bank, int program) {
        ModPop::ProgBankMenu(name, bank, program);
    };
}

// A store naming program (b, p) "B<b>P<p>".
QByteArray namedStore()
{
    QByteArray all;
    for (int b = 0; b < 32; ++b)
        for (int p = 0; p < 16; ++p)
            all += named(QByteArray("B") + QByteArray::number(b) + "P" + QByteArray::number(p)).GetData();
    return all;
}

QString rowText(int bank, int row, int which)
{
    auto texts = Declaration_Module::RA5_PROG(bank, row).rowTexts(QVL_PROGRAM::RowKind::Expanded, false, bank, row,
                                                                   BankLista_cont::kGridWidth,
                                                                   BankLista_cont::kExpandedInset);
    return int(texts.size()) > which ? texts[size_t(which)].text.trimmed() : QString();
}

double brightness(QRgb c)
{
    return (qRed(c) + qGreen(c) + qBlue(c)) / 3.0;
}

} // namespace

class BankListTest : public QObject
{
    Q_OBJECT

    QTemporaryDir config;
    LoopbackTransport *loop = nullptr;
    SimInstrument *sim = nullptr;
    ScriptedQuestionBox box;
    ScriptedFileDialogs dialogs;
    HeldDrag held;
    QStringList told;
    std::function<void(const QString &)> savedTell;
    std::function<void(const QByteArray &, const QString &, int)> savedLoader;

    PRBK_cont *prx() const { return PRBK_cont::instance(); }
    BankLista_cont *panel() const { return prx()->BankHolder(); }
    List_Box_Class *grid(int bank) const { return panel()->PgGrid(bank); }
    QString storePath() const { return App::path_Preferences() + QStringLiteral("RIR5_all_data.dat"); }

    // The press that starts a drag also chooses the row: the instrument's dump of it comes back
    // into that slot of the bank memory. True once it has.
    bool answered(int bank, int slot) const
    {
        return QTest::qWaitFor(
            [&] { return Declaration_Module::RA5_PROG(bank, slot).GetData() == sim->program(bank, slot); }, 10000);
    }

    void showBanks(int first)
    {
        // Asked again in the bank view, the command goes back to the editor.
        auto *voc = qobject_cast<VoicesCont *>(prx()->parentWidget());
        if (!voc || voc->V_Mode() != 1 || !prx()->isVisible())
            P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        prx()->setBanks(first);
        QVERIFY(prx()->isVisible() && panel()->isVisible());
    }

    // The browser with its curtain against the same browser with the curtain lifted for a
    // moment (the grids stay disabled): every pixel at half strength.
    void verifyEveryPixelDimmed(const QString &shotName)
    {
        CurtContainer *curtain = prx()->COURTAIN();
        QVERIFY(!curtain->isHidden());
        const QImage dimmed = prx()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        curtain->hide();
        const QImage plain = prx()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        curtain->show();
        dimmed.save(TestSupport::outputDir() + QStringLiteral("/%1.png").arg(shotName));
        QCOMPARE(dimmed.size(), prx()->size());
        QCOMPARE(plain.size(), dimmed.size());
        const auto half = [](int plainChannel, int dimmedChannel) {
            return std::abs(plainChannel * 127 / 255 - dimmedChannel) <= 2;
        };
        int bright = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb p = plain.pixel(x, y), d = dimmed.pixel(x, y);
                if (half(qRed(p), qRed(d)) && half(qGreen(p), qGreen(d)) && half(qBlue(p), qBlue(d)))
                    continue;
                if (bright++ == 0)
                    first = QPoint(x, y);
            }
        QVERIFY2(bright == 0, qPrintable(QStringLiteral("%1 pixels of %2 x %3 not dimmed, the first at (%4, %5)")
                                             .arg(bright).arg(plain.width()).arg(plain.height())
                                             .arg(first.x()).arg(first.y())));
    }

private slots:
    void initTestCase()
    {
        // The stores of this test stay in a folder of its own.
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        Declarations::MACX = true; // as every start sets it
        loop = startMidi(this, sim);
        QVERIFY(loop);
        wireBankPanel();
    }

    void init()
    {
        freshBankManager(box, dialogs);
        delete P_BANK::instance();
        wireBankPanel();
        NewLibrary_Module::Change_List_View_Mode(0);
        Preferences_Module::ED_Bank_Mode = 0;
        EditX::Window &w = EditX::EditX();
        w.setContentSize(1254, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        showBanks(0);
        told.clear();
        savedTell = Services::tellUser;
        savedLoader = SysexHooks::loadBanksToBanks;
        Services::tellUser = [this](const QString &t) { told << t; };
        ProgramDrag::setRunner(&held);
        loop->clearSent();
    }

    void cleanup()
    {
        PopupMenu::setRunner({});
        SysexHooks::loadBanksToBanks = savedLoader;
        Services::tellUser = savedTell;
        closeBankManager();
    }

    // Both layouts of a panel 416 high: the first layout measures from the grids' creation top.
    void layout_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("firstHeight");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("lowerTop");
        QTest::newRow("one row") << 0 << 390 << 392 << 20;
        QTest::newRow("two rows") << 1 << 175 << 176 << 216;
    }
    void layout()
    {
        QFETCH(int, mode);
        QFETCH(int, firstHeight);
        QFETCH(int, height);
        QFETCH(int, lowerTop);
        Preferences_Module::ED_Bank_Mode = mode;
        // As the browser places it, then opens it.
        QWidget browser;
        auto *p = new BankLista_cont(&browser);
        p->setGeometry(2, 14, 9000, 416);
        p->Event_Open();
        QCOMPARE(p->PgGrid(0)->height(), firstHeight);
        p->show();
        browser.show();
        p->resize(9000, 500);
        p->resize(9000, 416);
        for (int k = 0; k < 32; ++k) {
            const bool lower = mode == 1 && k >= 16;
            QCOMPARE(p->PgGrid(k)->geometry(),
                     QRect(240 * (lower ? k - 16 : k), lower ? lowerTop : 20, 230, height));
        }
        // A negative mode changes nothing.
        p->setGridMode(-1);
        QCOMPARE(Preferences_Module::ED_Bank_Mode, mode);
    }

    // "USER 1" at grid 0's left + 4 with its baseline at 18, light grey, darker while dimmed.
    void captions()
    {
        for (const bool dimmed : {false, true}) {
            Bank_Module::DIMMER_PRX = dimmed;
            const QImage img = panel()->grab(QRect(0, 0, 120, 20)).toImage();
            const QRgb want = dimmed ? 0x939393 : 0xD7D7D7;
            int left = 1000, bottom = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if ((img.pixel(x, y) & 0xFFFFFF) == want) {
                        left = qMin(left, x);
                        bottom = qMax(bottom, y);
                    }
            QVERIFY2(bottom >= 0, "caption colour not found");
            QVERIFY(left >= 4 && left <= 6);
            QCOMPARE(bottom, 17); // the last row of ink sits on the baseline at 18
        }
        Bank_Module::DIMMER_PRX = false;
    }

    // A real click on row 3 of grid 20 with row 5 of grid 2 selected: the instrument switches,
    // grid 2 loses its row; the same click again sends nothing.
    void choosingARow()
    {
        showBanks(0);
        QTest::mouseClick(grid(2)->viewport(), Qt::LeftButton, {}, rowCentre(grid(2), 5));
        QCOMPARE(grid(2)->listIndex(), 5);
        QTRY_VERIFY(sent(*loop).contains(QStringLiteral("F0 10 5A 05 02 05 F7"))); // its request has left
        loop->clearSent();
        QTest::mouseClick(grid(20)->viewport(), Qt::LeftButton, {}, rowCentre(grid(20), 3));
        QTRY_COMPARE(sent(*loop), (QStringList{"B0 20 14", "C0 03", "F0 10 5A 05 14 03 F7"}));
        QCOMPARE(grid(2)->listIndex(), -1);
        QCOMPARE(grid(20)->listIndex(), 3);
        QCOMPARE(Program_Module::Cur_SBn, qint64(20));
        QCOMPARE(Program_Module::Cur_SPr, qint64(3));
        loop->clearSent();
        QTest::mouseClick(grid(20)->viewport(), Qt::LeftButton, {}, rowCentre(grid(20), 3));
        QVERIFY(loop->sent().isEmpty());
    }

    // The category pop-up opens only right of width − 70 and below 20 within the row's cell; a
    // choice writes the slot with its new category.
    void categoryPopup()
    {
        List_Box_Class *g = grid(1);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rowCentre(g, 6) - QPoint(80, 0));
        QTRY_VERIFY(sent(*loop).contains(QStringLiteral("F0 10 5A 05 01 06 F7"))); // its request has left
        loop->clearSent();
        QList<PopupEntry> shown;
        int menus = 0;
        PopupMenu::setRunner([&](const QList<PopupEntry> &entries, const QPoint &) {
            ++menus;
            shown = entries;
            return entries.at(2).tag;
        });
        const QPoint cell = g->rowRect(6).topLeft();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell + QPoint(161, 21));
        QCOMPARE(menus, 1);
        QCOMPARE(shown.size(), 16);
        QTRY_COMPARE(loop->sent().size(), 1);
        const QByteArray dump = loop->sent().first();
        QCOMPARE(dump.size(), 4695);
        QCOMPARE(TestSupport::hex(dump.left(6)), QStringLiteral("F0 10 5A 02 01 06"));
        QCOMPARE(int(ZUV_Zip::UnPackData(dump).at(179)), 2);
        QTRY_COMPARE(Declaration_Module::RA5_PROG(1, 6).Cat(), 2);
        for (const QPoint at : {QPoint(160, 30), QPoint(170, 20)})
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell + at);
        QCOMPARE(menus, 1);
    }

    // A right click on a slot opens the slot menu titled with that slot's program; its
    // "Initialize " writes the blank program into that slot of the instrument and the bank memory.
    void slotMenu()
    {
        List_Box_Class *g = grid(9);
        // Chosen first, so the instrument's answer to the choice is in the slot before the menu.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rowCentre(g, 4));
        QVERIFY(answered(9, 4));
        const QString name = Declaration_Module::RA5_PROG(9, 4).trimName();
        QList<PopupEntry> shown;
        int menus = 0;
        PopupMenu::setRunner([&](const QList<PopupEntry> &entries, const QPoint &) {
            ++menus;
            shown = entries;
            return 7;
        });
        loop->clearSent();
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, rowCentre(g, 4));
        QCOMPARE(menus, 1);
        QCOMPARE(shown.first().text, QStringLiteral("Copy ") + name);
        QCOMPARE(shown.last().text, QStringLiteral("Initialize "));
        QVL_PROGRAM blank;
        blank.INITIALIZE();
        QTRY_COMPARE(Declaration_Module::RA5_PROG(9, 4).GetData(), blank.GetData());
        int writes = 0;
        for (const QByteArray &m : loop->sent()) {
            if (m.size() == 4695 && TestSupport::hex(m.left(6)) == QStringLiteral("F0 10 5A 02 09 04")) {
                ++writes;
                QCOMPARE(ZUV_Zip::UnPackData(m).left(blank.GetData().size()), blank.GetData());
            }
        }
        QCOMPARE(writes, 1);
    }

    // Row 2 of grid 3 dragged onto row 7 of grid 20: both slots written, swapped in the bank
    // memory, no row left selected in grid 20.
    void dragBetweenGrids()
    {
        Declaration_Module::RA5_PROG(3, 2).SetNameA(QByteArray("Three Two"));
        Declaration_Module::RA5_PROG(20, 7).SetNameA(QByteArray("Twenty Seven"));
        pressAndMove(grid(3), 2);
        QCOMPARE(held.started, 1);
        QCOMPARE(held.picture.size(), QSize(160, 48));
        QVERIFY(answered(3, 2));
        Declaration_Module::RA5_PROG(3, 2).SetNameA(QByteArray("Three Two"));
        loop->clearSent();
        deliver(grid(20)->viewport(), held.mime.get(), {rowCentre(grid(20), 6), rowCentre(grid(20), 7)});
        QTRY_COMPARE(sentDumps(*loop), (QStringList{"20 7 Three Two", "3 2 Twenty Seven"}));
        QTRY_COMPARE(Declaration_Module::RA5_PROG(3, 2).trimName(), QStringLiteral("Twenty Seven"));
        QTRY_COMPARE(Declaration_Module::RA5_PROG(20, 7).trimName(), QStringLiteral("Three Two"));
        QCOMPARE(grid(20)->listIndex(), -1);
    }

    // Released below the last row after coming down through the grid: the target is row 15. On
    // its own slot, or foreign text: nothing is sent or changed.
    void dropTargets()
    {
        NewLibrary_Module::Change_List_View_Mode(1); // 16 rows of 20 leave room below them
        Declaration_Module::RA5_PROG(3, 2).SetNameA(QByteArray("Three Two"));
        Declaration_Module::RA5_PROG(20, 15).SetNameA(QByteArray("Twenty Fifteen"));
        List_Box_Class *target = grid(20);
        QVERIFY(target->viewport()->height() > 16 * 20 + 10);
        pressAndMove(grid(3), 2);
        QVERIFY(answered(3, 2));
        Declaration_Module::RA5_PROG(3, 2).SetNameA(QByteArray("Three Two"));
        loop->clearSent();
        deliver(target->viewport(), held.mime.get(),
                {rowCentre(target, 14), rowCentre(target, 15), QPoint(20, 16 * 20 + 8)});
        QTRY_COMPARE(sentDumps(*loop), (QStringList{"20 15 Three Two", "3 2 Twenty Fifteen"}));

        pressAndMove(grid(3), 2);
        QVERIFY(answered(3, 2));
        const QByteArray before = Declaration_Module::AllBankBytes();
        loop->clearSent();
        deliver(grid(3)->viewport(), held.mime.get(), {rowCentre(grid(3), 2)});
        QMimeData foreign;
        foreign.setText(QStringLiteral("drag prx prg"));
        deliver(target->viewport(), &foreign, {rowCentre(target, 9)});
        QVERIFY(loop->sent().isEmpty());
        QCOMPARE(Declaration_Module::AllBankBytes(), before);
    }

    // Dropped all-banks files: the first one goes to the bank loader; other types are refused.
    void droppedFiles()
    {
        QStringList paths;
        QByteArray loaded;
        SysexHooks::loadBanksToBanks = [&](const QByteArray &data, const QString &, int) { loaded = data; };
        QTemporaryDir dir;
        const QByteArray first = namedStore(), second = QByteArray(kStoreSize, '\0');
        for (const auto &[name, bytes] : {std::pair{"first.rir5", first}, std::pair{"second.rir5", second},
                                          std::pair{"one.rir5_prog", second}}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            paths << f.fileName();
        }
        QMimeData program;
        program.setUrls({QUrl::fromLocalFile(paths[2])});
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &program, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel(), &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel(), &drop);
        QCOMPARE(loaded.size(), kStoreSize);
        QCOMPARE(loaded, first);
    }

    // An exchange of the pickers arms the panel's timer: EXCH_ENA for 500 ms.
    void exchangeTimer()
    {
        Bank_Module::resetExchange();
        Bank_Module::Exchange_SetSource_A(4, 1);
        Bank_Module::Exchange_SetSource_B(5, 2);
        Bank_Module::Exchange_Execute();
        QVERIFY(Bank_Module::EXCH_ENA);
        QVERIFY(panel()->TimerEX()->isActive());
        QCOMPARE(panel()->TimerEX()->interval(), 500);
        QTRY_VERIFY_WITH_TIMEOUT(!Bank_Module::EXCH_ENA, 2000);
        QVERIFY(!panel()->TimerEX()->isActive());
    }

    // The editor view dims the browser: grids disabled, the curtain over it all at half
    // strength; a click on the curtain lifts it and keeps the editor view.
    void dimming()
    {
        prx()->setGeometry(0, 300, 900, 400);
        const QPoint probe = prx()->BUT_UB()->geometry().center();
        const double light = brightness(prx()->grab().toImage().pixel(probe));
        VoicesCont *voc = qobject_cast<VoicesCont *>(prx()->parentWidget());
        QVERIFY(voc);
        voc->Show_Voice();
        QVERIFY(Bank_Module::DIMMER_PRX);
        for (int i = 0; i < 32; ++i)
            QVERIFY(!grid(i)->isEnabled());
        CurtContainer *curtain = prx()->COURTAIN();
        QVERIFY(!curtain->isHidden());
        QCOMPARE(curtain->geometry(), QRect(QPoint(0, 0), prx()->size()));
        const QImage dimmedShot = prx()->grab().toImage();
        const double dark = brightness(dimmedShot.pixel(probe));
        QVERIFY2(dark > light * 0.35 && dark < light * 0.65, qPrintable(QStringLiteral("%1 -> %2").arg(light).arg(dark)));
        dimmedShot.save(TestSupport::outputDir() + QStringLiteral("/bank_list_dimmed.png"));

        prx()->show();
        curtain->show();
        QTest::mouseClick(curtain, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!Bank_Module::DIMMER_PRX);
        for (int i = 0; i < 32; ++i)
            QVERIFY(grid(i)->isEnabled());
        QVERIFY(curtain->isHidden());
        QCOMPARE(curtain->size(), QSize(2, 2));
        QCOMPARE(voc->V_Mode(), 0);
    }

    // The curtain darkens every pixel of the browser: when the browser is dimmed while it is
    // hidden and gets its size as it is shown (the start, the return from a bank reception),
    // and after every later resize.
    void curtainCoversTheWholeBrowser()
    {
        auto *voc = qobject_cast<VoicesCont *>(prx()->parentWidget());
        QVERIFY(voc);
        voc->Show_Bank();
        prx()->setGeometry(0, 300, 600, 200);
        prx()->hide();
        voc->Show_Voice();
        prx()->set_PrxBounds(0, 300, 1000, 420);
        prx()->show();
        verifyEveryPixelDimmed(QStringLiteral("bank_list_curtain_shown"));
        prx()->set_PrxBounds(0, 260, 1100, 460);
        verifyEveryPixelDimmed(QStringLiteral("bank_list_curtain_resized"));
        voc->Show_Bank();
    }

    // Activating the main window gives the browser the keyboard focus; keys stop there.
    void focusOnActivation()
    {
        EditX::Window &w = EditX::EditX();
        showBanks(0);
        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(QApplication::focusWidget() != &w);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus == prx() || prx()->isAncestorOf(focus), focus ? focus->metaObject()->className() : "none");
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier);
        QApplication::sendEvent(panel(), &key);
        QVERIFY(key.isAccepted());
    }

    // The bank view with a row chosen, for the eye.
    void screenshot()
    {
        showBanks(0);
        QTest::mouseClick(grid(2)->viewport(), Qt::LeftButton, {}, rowCentre(grid(2), 1));
        prx()->grab().save(TestSupport::outputDir() + QStringLiteral("/bank_list.png"));
        Preferences_Module::ED_Bank_Mode = 1;
        panel()->setGridMode(1);
        NewLibrary_Module::Change_List_View_Mode(1);
        prx()->grab().save(TestSupport::outputDir() + QStringLiteral("/bank_list_two_rows.png"));
        panel()->setGridMode(0);
    }

    // Last, as it runs the application's start: loading through the real start-up: the factory banks twice without a store, a full store
    // as it stands, a store cut short kept aside with one message and its whole programs used
    // (the factory's in the slots it no longer reaches); once per start.
    void startLoadsTheBankMemory_data()
    {
        QTest::addColumn<int>("storeSize");
        QTest::newRow("no store") << -1;
        QTest::newRow("full store") << kStoreSize;
        QTest::newRow("one byte short") << kStoreSize - 1;
    }
    void startLoadsTheBankMemory()
    {
        QFETCH(int, storeSize);
        QDir().mkpath(App::path_Preferences());
        QFile::remove(storePath());
        QFile::remove(storePath() + QStringLiteral(".bad"));
        const QByteArray store = namedStore().left(storeSize);
        if (storeSize >= 0) {
            QFile f(storePath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(store);
        }
        App::Event_Open();
        Declaration_Module::RA5_PROG(7, 4).SetNameA(QByteArray("Before the window"));
        WindowFixture::freshWindow();
        if (storeSize == kStoreSize) {
            QCOMPARE(rowText(7, 4, 0), QStringLiteral("U-8 05"));
            QCOMPARE(rowText(7, 4, 1), QStringLiteral("B7P4"));
            QCOMPARE(rowText(25, 0, 0), QStringLiteral("F-A 01"));
            QCOMPARE(rowText(25, 0, 1), QStringLiteral("B25P0"));
            QVERIFY(told.isEmpty());
        } else if (storeSize == kStoreSize - 1) {
            QCOMPARE(rowText(7, 4, 1), QStringLiteral("B7P4"));
            QCOMPARE(rowText(31, 14, 1), QStringLiteral("B31P14"));
            QVERIFY(rowText(31, 15, 1) != QStringLiteral("B31P15")); // not whole: the factory's
            QTRY_COMPARE(Declaration_Module::RA5_PROG(31, 15).Data().size(), QVL_PROGRAM::Size);
        } else {
            for (int i = 0; i < 16; ++i)
                for (int r = 0; r < 16; ++r)
                    QCOMPARE(rowText(i, r, 1), rowText(i + 16, r, 1));
            QVERIFY(rowText(7, 4, 1) != QStringLiteral("B7P4"));
            QVERIFY(!rowText(7, 4, 1).isEmpty());
            // Every slot holds a whole program.
            QTRY_COMPARE(Declaration_Module::RA5_PROG(31, 15).Data().size(), QVL_PROGRAM::Size);
        }
        if (storeSize == kStoreSize - 1) {
            QCOMPARE(QFileInfo(storePath()).size(), qint64(kStoreSize - 1)); // there until the quit writes
            QFile bad(storePath() + QStringLiteral(".bad"));
            QVERIFY(bad.open(QIODevice::ReadOnly));
            QCOMPARE(bad.size(), qint64(kStoreSize - 1));
            QCOMPARE(told.size(), 1);
        } else if (storeSize < 0) {
            QVERIFY(told.isEmpty());
        }
        // A second main window of the same start loads nothing.
        Declaration_Module::RA5_PROG(3, 3).SetNameA(QByteArray("Kept"));
        WindowFixture::freshWindow();
        QTRY_COMPARE(Declaration_Module::RA5_PROG(3, 3).trimName(), QStringLiteral("Kept"));
        QCOMPARE(told.size(), storeSize == kStoreSize - 1 ? 1 : 0);
        QFile::remove(storePath());
        QFile::remove(storePath() + QStringLiteral(".bad"));
    }
};

RIR5_QTEST(BankListTest)
#include "bank_list_qtest.moc"
