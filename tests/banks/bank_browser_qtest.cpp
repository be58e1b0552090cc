// The bank browser under the program editor, in the running main window against the simulated
// instrument: the category and bank browser filled by its buttons, a row chosen with a real
// click, the bank strip scrolled by USER, FACTORY and the scroller, the list views, and a
// category renamed in the bank manager.
#include "BankManagerFixture.h"

#include "banks/ui/BankLista_cont.h"
#include "banks/ui/CatBankCont.h"
#include "banks/ui/PRBK_cont.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/VoicesCont.h"
#include "library/ui/List_Box_Class.h"
#include "widgets/HorScrollClass.h"

#include "core/ProgramLayout.h"
#include "support/QtTestMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

namespace {

// The columns of the tempo's ink in `band` of a picture (the marks' line of an expanded row, the
// right half): where the tempo's blue stands, first and last; {-1, -1} when nowhere.
std::pair<int, int> tempoInk(const QImage &picture, const QRect &row)
{
    std::pair<int, int> ink{-1, -1};
    for (int x = row.left() + row.width() / 2; x <= row.right() && x < picture.width(); ++x) {
        for (int y = row.top() + 30; y <= row.top() + 46 && y < picture.height(); ++y) {
            const QRgb c = picture.pixel(x, y);
            if (qBlue(c) > 160 && qRed(c) < 140 && qGreen(c) > 100 && qBlue(c) > qRed(c) + 60) {
                if (ink.first < 0)
                    ink.first = x;
                ink.second = x;
                break;
            }
        }
    }
    return ink;
}

} // namespace

using namespace BankManagerFixture;
using namespace LibraryTestUi;

class BankBrowserTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    SimInstrument *sim = nullptr;
    ScriptedQuestionBox box;
    ScriptedFileDialogs dialogs;

    PRBK_cont *prx() const { return PRBK_cont::instance(); }
    CatBankCont *pane() const { return prx()->CatBank(); }

private slots:
    void initTestCase()
    {
        loop = startMidi(this, sim);
        QVERIFY(loop);
        // As the application wires it: the editor container makes this browser.
        VoicesCont::hooks().makeBrowser = [](QWidget *c) { return new PRBK_cont(c); };
        VoicesCont::hooks().setBrowserBounds = [](QWidget *b, int l, int t, int w, int h) {
            static_cast<PRBK_cont *>(b)->set_PrxBounds(l, t, w, h);
        };
    }

    void init()
    {
        freshBankManager(box, dialogs);
        delete P_BANK::instance();
        EditX::Window &w = EditX::EditX();
        w.setContentSize(1254, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeBanks);
        QVERIFY(prx() && prx()->isVisible());
        loop->clearSent();
    }

    void cleanup() { closeBankManager(); }

    // CATEGORY, then a bank and a category: the rows and the status text; a row of F-5 chosen
    // with a real click selects it on the instrument, a second click on it sends nothing.
    void categoryAndBankBrowser()
    {
        QCOMPARE(pane()->Stat()->text(), QStringLiteral("-"));
        click(prx()->BUT_CT());
        QVERIFY(pane()->isVisible());
        QCOMPARE(pane()->pos(), QPoint(0, 26));
        QVERIFY(!prx()->BankHolder()->isVisible());
        QVERIFY(pane()->ButC(19)->isVisible() && pane()->ButC(20)->isHidden());
        QVERIFY(pane()->ButUNIS()->isHidden() && pane()->ButARP()->isHidden());
        QCOMPARE(pane()->ButB(31)->Caption, QStringLiteral("F-G"));

        click(pane()->ButB(2));
        QCOMPARE(pane()->Stat()->text(), QStringLiteral("Bank: U-3   (16)"));
        int bass = 0;
        for (int b = 0; b < 32; ++b)
            for (int p = 0; p < 16; ++p)
                bass += Declaration_Module::RA5_PROG(b, p).Cat() == 3 ? 1 : 0;
        click(pane()->ButC(3));
        QCOMPARE(pane()->ButC(3)->Caption, QStringLiteral("Bass"));
        QCOMPARE(pane()->Stat()->text(), QStringLiteral("Caregory: Bass   (%1)").arg(bass));
        QCOMPARE(pane()->PrCat()->rowCount(), bass);

        click(pane()->ButB(20));
        loop->clearSent();
        List_Box_Class *list = pane()->PrCat();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 3));
        QTRY_COMPARE(sent(*loop), (QStringList{"B0 20 14", "C0 03", "F0 10 5A 05 14 03 F7"}));
        QCOMPARE(Program_Module::Cur_SBn, qint64(20));
        QCOMPARE(Program_Module::Cur_SPr, qint64(3));
        loop->clearSent();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 3));
        QVERIFY(loop->sent().isEmpty());
        // The instrument's answer shows on the panel.
        QVL_PROGRAM answer;
        answer.SetData(sim->program(20, 3));
        QTRY_COMPARE(Declaration_Module::EVL_EDIT.trimName(), answer.trimName());
        prx()->grab().save(TestSupport::outputDir() + QStringLiteral("/bank_browser_categories.png"));
    }

    // USER, FACTORY and the scroller move the strip; the scroller brings it back from the
    // category browser.
    void strip()
    {
        click(prx()->BUT_FB());
        QCOMPARE(prx()->BankHolder()->pos(), QPoint(-3840, 26));
        QCOMPARE(prx()->HorScr()->Value, 16);
        QCOMPARE(prx()->HorScr()->Max, 31);
        click(prx()->BUT_CT());
        QVERIFY(prx()->BankHolder()->isHidden());
        prx()->HorScr()->SetPosition(5, true);
        QVERIFY(prx()->BankHolder()->isVisible());
        QVERIFY(pane()->isHidden());
        QCOMPARE(prx()->BankHolder()->x(), -1200);
        click(prx()->BUT_UB());
        QCOMPARE(prx()->BankHolder()->pos(), QPoint(0, 26));
        QCOMPARE(prx()->HorScr()->x() + prx()->HorScr()->width(), prx()->width());
    }

    // VIEW ▸ "Names only " gives every program list 20-pixel rows; a dismissed menu nothing.
    void listViews()
    {
        MenuAnswer dismissed;
        dismissed.arm(prx());
        click(prx()->BUT_LVIEW());
        QVERIFY(dismissed.shown);
        QCOMPARE(dismissed.texts, (QStringList{"Names only ", "Names and Categories", "Expanded"}));
        QCOMPARE(NewLibrary_Module::RowsHeight, qint64(48));
        MenuAnswer names;
        names.arm(prx(), QStringLiteral("Names only "));
        click(prx()->BUT_LVIEW());
        QCOMPARE(NewLibrary_Module::RowsHeight, qint64(20));
        QCOMPARE(pane()->PrCat()->rowHeight(), 20);
        P_BANK::Window &bank = P_BANK::P_BANK();
        QCOMPARE(bank.PrgGrid()->rowHeight(), 20);
        QCOMPARE(bank.LibGrid()->rowHeight(), 20);
        P_BANK::hooks().viewMode(0);
        QCOMPARE(pane()->PrCat()->rowHeight(), 48);
    }

    // A category's expanded rows show each program's tempo whole, inside the row, also where the
    // list's frame and scroll bar take room from its rows: "BPM 120", not "BPM 12".
    void categoryRowsShowTheTempoWhole()
    {
        constexpr int category = 7;
        for (int b = 6; b < 8; ++b)
            for (int p = 0; p < 16; ++p)
                Declaration_Module::RA5_PROG(b, p).SetCat(category); // more rows than the list shows
        for (int b = 0; b < 32; ++b)
            for (int p = 0; p < 16; ++p)
                if (Declaration_Module::RA5_PROG(b, p).Cat() == category)
                    Declaration_Module::RA5_PROG(b, p).setByte(ProgramLayout::Tempo, 120);
        List_Box_Class *list = pane()->PrCat();
        // A scroll bar as wide as some desktops draw it.
        list->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical { width: 30px; }"));
        click(prx()->BUT_CT());
        click(pane()->ButC(category));
        QCOMPARE(list->rowHeight(), 48);
        QVERIFY2(list->rowCount() * list->rowHeight() > list->height(), qPrintable(QString::number(list->height())));
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        const QImage shown = list->viewport()->grab().toImage();
        QVERIFY(shown.save(TestSupport::outputDir() + QStringLiteral("/bank_browser_category_rows.png")));

        // The same row painted where nothing can cut it: the whole text's ink.
        QImage roomy(600, 48, QImage::Format_RGB32);
        {
            QPainter g(&roomy);
            list->paintRowAt(g, 0, false, roomy.width(), roomy.height());
        }
        const auto whole = tempoInk(roomy, roomy.rect());
        QVERIFY(whole.first > 0);
        for (int row = 0; row < 3; ++row) {
            const QRect place = list->rowRect(row);
            QVERIFY(!list->isRowSelected(row));
            const auto ink = tempoInk(shown, place);
            QVERIFY2(ink.first > 0, qPrintable(QStringLiteral("row %1: no tempo").arg(row)));
            QCOMPARE(ink.second - ink.first, whole.second - whole.first);
            QVERIFY2(ink.second < place.right() && place.right() < list->viewport()->width(),
                     qPrintable(QStringLiteral("row %1 (%2 wide in a viewport %3 wide): ink to %4")
                                    .arg(row).arg(place.width()).arg(list->viewport()->width()).arg(ink.second)));
        }
    }

    // A category renamed in the bank manager names the browser's category button.
    void renamedCategoryNamesTheButton()
    {
        P_BANK::Window &bank = P_BANK::P_BANK();
        bank.CatToChange = 5;
        bank.CatText_Show();
        QTest::keyClicks(bank.CatText(), QStringLiteral("Wobble"));
        QTest::keyClick(bank.CatText(), Qt::Key_Return);
        QCOMPARE(pane()->ButC(5)->Caption, QStringLiteral("Wobble"));
    }
};

RIR5_QTEST(BankBrowserTest)
#include "bank_browser_qtest.moc"
