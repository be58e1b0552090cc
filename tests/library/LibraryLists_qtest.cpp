// The library's lists in a small host window: rows and views, send spots, heights, the context
// menus, the bank list's selection and audition, the browser list, the category boxes and the
// curtain; and a screenshot of the whole window for a reviewer.
#include "LibraryTestHost.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "library/ui/LibraryRows.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZZZZZ.h"
#include "support/QtTestMain.h"

#include <QPainter>
#include <QScopeGuard>
#include <malloc.h>
#include <QScrollBar>
#include <cstring>
#include <sys/mman.h>

using namespace LibraryTestUi;

class LibraryLists : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<LibraryTestHost> host;
    ScriptedQuestionBox box;
    QList<QByteArray> sent;

    static QByteArray record(const QByteArray &name, int category, bool arp = false, bool uni = false, int tempo = 100)
    {
        QVL_PROGRAM p;
        p.INITIALIZE();
        p.SetNameA(name);
        p.SetCat(category);
        p.setByte(183, arp ? 1 : 0);
        p.setByte(97, uni ? 1 : 0);
        p.setByte(157, tempo);
        return p.GetData();
    }
    static void fill(int category, int n)
    {
        for (int i = 0; i < n; ++i) {
            QByteArray r = record("Prog " + QByteArray::number(i), category, i % 2 == 0, i % 3 == 0, 90 + i);
            NewLibrary_Module::PLIB().AddItem(r, category);
        }
    }
    // The slots of the program requests (F0 10 5A 05 bank slot F7) that selections sent.
    QList<qint64> requestedSlots() const
    {
        QList<qint64> slotList;
        for (const QByteArray &m : sent) {
            if (m.size() == 7 && m.startsWith(QByteArray::fromHex("F0105A05")))
                slotList << qint64(quint8(m.at(5)));
        }
        return slotList;
    }
    int editDumps() const
    {
        int n = 0;
        for (const QByteArray &m : sent)
            n += m.size() == 4693 ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase() { loadCatalogue(); }
    void init()
    {
        resetModel(&box);
        NewLibrary_Module::RowsHeight = NewLibrary_Module::RowExpanded;
        Declaration_Module::LIVEEDIT = true;
        Program_Module::Cur_SBn = 0;
        Program_Module::Cur_SPr = 0;
        sent.clear();
        Services::sendSysex = [this](const QByteArray &m) { sent << m; return true; };
        Services::instrumentOnLine = [] { return true; };
        host = std::make_unique<LibraryTestHost>();
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    void cleanup()
    {
        host.reset();
        ZZZZZ::setQuestionBox(nullptr);
        Services::resetToDefaults();
        LibraryHooks::resetAll();
        NewLibrary_Module::RowsHeight = NewLibrary_Module::RowExpanded;
    }

    // A selected expanded row, 300 wide: blue fill, grey bottom line, the marks 118, 96 and 74
    // pixels left of the right edge on baseline 42.
    void expandedLibraryRow()
    {
        QByteArray r = record("Row", 2, true, true, 120);
        NewLibrary_Module::PLIB().AddItem(r, 2);
        QImage row(300, 48, QImage::Format_ARGB32_Premultiplied);
        QPainter g(&row);
        LibraryRows::f_ROW_BOX_exp(g, true, 2, 0, 300, 48);
        g.end();
        QCOMPARE(row.pixel(2, 2) & 0xFFFFFF, 0x0078D7u);
        QCOMPARE(row.pixel(150, 47) & 0xFFFFFF, 0x8F8F8Fu);
        QStringList found;
        for (const auto &t : LibraryRows::rowTexts(true, 2, 0, 300, 48))
            found << QStringLiteral("%1@%2,%3").arg(t.text).arg(t.x).arg(t.y);
        QCOMPARE(found, (QStringList{"1@6,15", "Row                 @50,15", "Lead@50,30", "ARP@182,42",
                                     "UNI@204,42", "BPM 120@226,42"}));
        // The other views: names only (no category, baseline 13), names and category at x 100.
        QCOMPARE(LibraryRows::rowTexts(false, 2, 0, 300, 20).size(), size_t(2));
        QCOMPARE(LibraryRows::rowTexts(false, 2, 0, 300, 20).front().y, 13);
        QCOMPARE(LibraryRows::rowTexts(false, 2, 0, 300, 30).back().x, 100);

        // The store's drag picture: two lines for several programs, the row itself for one.
        QVL_PROGRAM p;
        p.SetData(r);
        NewLibrary_Module::PLIB().drag_Add_Programs({p, p, p}, true);
        QCOMPARE(LibraryRows::get_DragPicture(4, 200, 32).size(), QSize(200, 48));
        NewLibrary_Module::PLIB().drag_Add_Program(p, true);
        QCOMPARE(LibraryRows::get_DragPicture(0, 300, 32).size(), QSize(300, 32));
    }

    void listHeightFollowsItsRows()
    {
        fill(0, 10);
        host->library->move(host->library->x(), 0);
        host->library->host().getParentHeight = [] { return qint64(620); }; // space 600
        host->library->fun_DisplayCat(0);
        QCOMPARE(host->library->height(), 484);
        QCOMPARE(host->library->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        host->library->setHeight();
        QCOMPARE(host->library->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        host->library->host().getParentHeight = [] { return qint64(504); }; // space 484
        host->library->setHeight();
        QCOMPARE(host->library->height(), 484);
        QCOMPARE(host->library->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        host->library->fun_DisplayCat(5); // empty: hidden
        QVERIFY(!host->library->isVisible());
        QVERIFY(host->library->notAsserted(0));
    }

    // Auto audition off: the send spot of a row sends it, beside the spot a click only selects.
    // Auto audition on: selecting sends, the spot adds nothing.
    void sendSpotsAndAudition()
    {
        fill(1, 4);
        host->library->fun_DisplayCat(1);
        ProgramRowList *list = host->library;
        const QRect row2 = list->rowRect(2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row2.topLeft() + QPoint(30, 20));
        QCOMPARE(host->library->listIndex(), 2);
        QCOMPARE(editDumps(), 0);
        const QRect row3 = list->rowRect(3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row3.topLeft() + QPoint(260, 15));
        QCOMPARE(host->library->listIndex(), 3);
        QCOMPARE(editDumps(), 1);
        QCOMPARE(Declaration_Module::EVL_EDIT.trimName(), QStringLiteral("Prog 3"));
        QVERIFY(!Declarations::GONOT);

        host->autoAudition = true;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row2.topLeft() + QPoint(260, 15));
        QCOMPARE(editDumps(), 2); // the selection sent it, the spot did not again
        Declarations::GONOT = true;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row3.topLeft() + QPoint(30, 20));
        QCOMPARE(editDumps(), 2);
        Declarations::GONOT = false;
    }

    // The selected rows come from the selection's ranges, in any order and overlapping: each
    // row once, ascending, and the first of them is the list's index.

    // The library list shown again after a change to the library: only the rows that came or went
    // are announced (never the whole list anew, which at 100,000 rows freezes the window), and the
    // view starts afresh as it always has: no selection, no current row, the scroll position kept.
    void redrawAfterAChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("scroll"); // -1: where it was
        QTest::newRow("one added") << 0 << 201 << -1;
        QTest::newRow("three pasted") << 1 << 203 << -1;
        QTest::newRow("one deleted") << 2 << 199 << -1;
        QTest::newRow("shown again unchanged") << 3 << 200 << -1;
        QTest::newRow("one moved, its new category shown") << 4 << 6 << 0;
    }
    void redrawAfterAChange()
    {
        QFETCH(int, change);
        QFETCH(int, rows);
        QFETCH(int, scroll);
        fill(0, 200);
        fill(1, 5);
        ListBox_ProgLib_Class *list = host->library;
        list->fun_DisplayCat(0);
        QTRY_VERIFY(list->verticalScrollBar()->maximum() > 100);
        list->verticalScrollBar()->setValue(100);
        const int before = list->verticalScrollBar()->value();
        QVERIFY(before > 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
        QCOMPARE(list->listIndex(), list->rowAtPoint(QPoint(30, 10)));
        QVERIFY(list->listIndex() > 0);

        QAbstractItemModel *model = list->model();
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
        const auto announced = [](const QSignalSpy &spy) {
            int n = 0;
            for (const QList<QVariant> &args : spy)
                n += args.at(2).toInt() - args.at(1).toInt() + 1;
            return n;
        };
        switch (change) {
        case 0:
            LibraryOps::fun_Add_Program(NewLibrary_Module::PLIB().getItem(0, 0), 0);
            break;
        case 1:
            LibraryOps::fun_CopyProgramsFromLib({0, 1, 2});
            LibraryOps::fun_Add_FromCopyToLib(0);
            break;
        case 2:
            LibraryOps::fun_DeleteSelected({150});
            break;
        case 3:
            LibraryOps::Select_CurCat(0);
            break;
        case 4:
            LibraryOps::fun_MoveFromCurCatToOtherCat({150}, 1);
            break;
        }
        QCOMPARE(list->count(), rows);
        QCOMPARE(int(NewLibrary_Module::PLIB().getCatSize(NewLibrary_Module::PLIB().Current_Cat)), rows);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(announced(inserted), qMax(rows - 200, 0));
        QCOMPARE(announced(removed), qMax(200 - rows, 0));
        QVERIFY(list->selectedRows().isEmpty());
        QCOMPARE(list->currentRow(), -1);
        QCoreApplication::processEvents();
        QCOMPARE(list->verticalScrollBar()->value(), scroll < 0 ? before : scroll);

        // The rows shown are the category's: a click selects the row under it, and its text is
        // the program's.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
        const int row = list->rowAtPoint(QPoint(30, 10));
        QVERIFY(row >= 0 && row < rows);
        QCOMPARE(list->listIndex(), row);
        QCOMPARE(list->get_Name(row),
                 NewLibrary_Module::PLIB().get_Name(NewLibrary_Module::PLIB().Current_Cat, row));
    }

    void selectedRowsFromRanges()
    {
        fill(0, 20);
        host->library->fun_DisplayCat(0);
        ProgramRowList *list = host->library;
        QItemSelectionModel *selection = list->selectionModel();
        const auto rows = [list](int top, int bottom) {
            return QItemSelection(list->model()->index(top, 0), list->model()->index(bottom, 0));
        };
        selection->select(rows(12, 14), QItemSelectionModel::Select);
        selection->select(rows(2, 5), QItemSelectionModel::Select);
        selection->select(rows(4, 8), QItemSelectionModel::Select);
        selection->select(rows(6, 6), QItemSelectionModel::Deselect);
        QCOMPARE(list->selectedRows(), (QList<qint64>{2, 3, 4, 5, 7, 8, 12, 13, 14}));
        QCOMPARE(list->listIndex(), 2);
        QVERIFY(list->isRowSelected(13) && !list->isRowSelected(6));
        list->setListIndex(-1);
        QVERIFY(list->selectedRows().isEmpty());
        QCOMPARE(list->listIndex(), -1);
    }

    // Rows 2, 5 and 9: the selection's first and last in every caption; "Select All" last.
    void libraryListMenu()
    {
        fill(0, 10);
        host->library->fun_DisplayCat(0);
        host->library->setListIndex(2);
        host->library->setRowSelected(5, true);
        host->library->setRowSelected(9, true);
        const QString n2 = NewLibrary_Module::PLIB().get_Name(0, 2), n9 = NewLibrary_Module::PLIB().get_Name(0, 9);
        MenuAnswer menu;
        menu.arm(this, QStringLiteral("Select All"));
        QTest::mouseClick(host->library->viewport(), Qt::RightButton, {}, rowCentre(host->library, 5));
        QVERIFY(menu.shown);
        QCOMPARE(menu.texts.first(), "Copy: 3  " + n2 + " ... 10  " + n9);
        QCOMPARE(menu.texts.mid(menu.texts.size() - 2), (QStringList{"-", "Select All"}));
        QCOMPARE(menu.texts.size(), 6); // no "Paste: " with an empty copy buffer
        QCOMPARE(host->library->selectedRows().size(), 10);

        MenuAnswer cut;
        cut.arm(this, "Cut: 1  " + NewLibrary_Module::PLIB().get_Name(0, 0) + " ... 10  " + n9);
        QTest::mouseClick(host->library->viewport(), Qt::RightButton, {}, rowCentre(host->library, 0));
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(0), 0);
        QCOMPARE(NewLibrary_Module::PLIB().COPY_COUNT(), 10);

        host->library->setEnabled(false); // a disabled list opens no menu
        MenuAnswer none;
        none.arm(this);
        host->library->PopUp(QPoint(5, 5));
        QVERIFY(!none.shown);
    }

    // Bank 0: one row offers Copy, Rename and Initialize with the 20-byte name; rows 1..3
    // offer Copy and Initialize with the range.
    void bankListMenu()
    {
        QList<QList<qint64>> selections;
        QList<QString> initTexts;
        LibraryHooks::initializeProgramsInBank = [&](qint64, const QString &, const QString &text,
                                                     const QList<qint64> &slotList) {
            initTexts << text;
            selections << slotList;
        };
        for (int s = 0; s < 16; ++s)
            Declaration_Module::RA5_PROG(0, s).SetNameA("Slot " + QByteArray::number(s));
        ListBox_Prog_Class *list = host->bankList;
        QCOMPARE(list->count(), 16);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 4));
        QCOMPARE(requestedSlots(), QList<qint64>{4});
        QCOMPARE(Program_Module::Cur_SPr, 4);
        const QString name4 = QStringLiteral("Slot 4").leftJustified(20);
        MenuAnswer one;
        one.arm(this);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rowCentre(list, 4));
        QCOMPARE(one.texts, (QStringList{"Copy: U-1 Prog 5  " + name4, "Rename: U-1 Prog 5  " + name4,
                                         "Initialize: U-1 Prog 5  " + name4}));

        list->setListindex(1);
        list->setRowSelected(2, true);
        list->setRowSelected(3, true);
        MenuAnswer range;
        range.arm(this, QStringLiteral("Initialize: U-1 02  Slot 1... to U-1 04  Slot 3"));
        list->PopUp(rowCentre(list, 2));
        QCOMPARE(range.texts, (QStringList{"Copy: U-1 02  Slot 1... to U-1 04  Slot 3",
                                           "Initialize: U-1 02  Slot 1... to U-1 04  Slot 3"}));
        QCOMPARE(selections, (QList<QList<qint64>>{{1, 2, 3}}));
        QCOMPARE(initTexts, QStringList{"U-1 Prog 2  . . . U-1 Prog 4 in the Bank?"});

        list->EXE_CopyFromBank();
        QCOMPARE(NewLibrary_Module::PLIB().Copy_RangeString(true), QStringLiteral("Slot 1 ... Slot 3"));
        list->setListindex(-1);
        list->EXE_CopyFromBank();
        QCOMPARE(NewLibrary_Module::PLIB().COPY_COUNT(), 0);
    }

    // A program-made selection acts on nothing; with "Use Loaded Data" on a user selection only
    // auditions (one edit-buffer dump, GONOT back to 0).
    void bankListSelectionAndAudition()
    {
        ListBox_Prog_Class *list = host->bankList;
        list->setListindex(5);
        QCOMPARE(list->listIndex(), 5);
        QVERIFY(requestedSlots().isEmpty());
        QVERIFY(!list->blocked);
        list->host().isAUTO = [] { return true; };
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 7));
        QVERIFY(requestedSlots().isEmpty());
        QCOMPARE(editDumps(), 1);
        QCOMPARE(Program_Module::Cur_SPr, 7);
        QVERIFY(!Declarations::GONOT);
    }

    void browserListPopulatesAndReports()
    {
        List_Box_Class list;
        QList<QString> events;
        list.host().get_BankNo = [&list](qint64 row) { return list.BANK.value(row); };
        list.host().get_ProgNo = [&list](qint64 row) { return list.PROG.value(row); };
        list.host().ACTION = [&](qint64 b, qint64 p) { events << QStringLiteral("action %1 %2").arg(b).arg(p); };
        list.host().Pop_Cat = [&](qint64 b, qint64 p, int, int) { events << QStringLiteral("cat %1 %2").arg(b).arg(p); };
        list.host().Pop_Menu = [&](qint64 b, qint64 p, int, int) { events << QStringLiteral("menu %1 %2").arg(b).arg(p); };
        Declaration_Module::RA5_PROG(3, 2).setByte(183, 1);
        Declaration_Module::RA5_PROG(20, 5).setByte(183, 1);
        Declaration_Module::RA5_PROG(32, 1).setByte(183, 1);
        Declaration_Module::RA5_PROG(7, 7).setByte(179, 40);
        list.Populate_Arp();
        QCOMPARE(list.count(), 2);
        QCOMPARE((QList<qint64>{list.BANK[0], list.PROG[0], list.BANK[1], list.PROG[1]}), (QList<qint64>{3, 2, 20, 5}));
        list.Populate_Cat(0);
        QVERIFY(list.PROG.mid(0, list.count()).contains(7));
        QCOMPARE(Declaration_Module::RA5_PROG(7, 7).byteAt(179), 0);
        list.Populate_Bank(3);
        list.resize(300, 800);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setListindex(5);
        QVERIFY(events.isEmpty());
        const QRect r = list.rowRect(6);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.topLeft() + QPoint(300 - 60, 30));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.topLeft() + QPoint(300 - 70, 30));
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, r.topLeft() + QPoint(290, 40));
        QCOMPARE(events, (QStringList{"action 3 6", "cat 3 6", "menu 3 6"}));
        list.Change_View(7);
        QCOMPARE(list.rowHeight(), 32);
    }

    // The rows of a program list hold nothing of their own: a list of 100,000 rows (a category
    // of 410 MB of programs) takes less than a hundredth of its programs' bytes, so a switch to
    // another category has nothing to let go of row by row.
    void rowsHoldNothing()
    {
        ListBox_ProgLib_Class list;
        list.resize(300, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCoreApplication::processEvents();
        const size_t before = mallinfo2().uordblks;
        list.setRowCount(100000);
        QCoreApplication::processEvents();
        const qint64 held = qint64(mallinfo2().uordblks) - qint64(before);
        QCOMPARE(list.count(), 100000);
        QVERIFY2(held < 100000LL * 4096 / 100, qPrintable(QStringLiteral("%1 bytes held").arg(held)));
        list.setRowCount(12);
        QCOMPARE(list.count(), 12);
    }

    // The last rows of a category of 100,000 programs, in the three views: each six-digit number
    // ends before its name begins (the names of the whole list move right by what the longest
    // number needs), while a list whose numbers fit keeps its names at x 50. Saved as
    // library_rows_100000.png. The programs are a library file's bytes, which the library shares:
    // pages of a mapping of their own that stay untouched but for the rows named here.
    void sixDigitRowNumbersStandClearOfTheNames()
    {
        constexpr qsizetype Programs = 100000, Item = 4096;
        const QByteArray open = Library_Class::openMarker(), close = Library_Class::closeMarker();
        const qsizetype size = open.size() + Programs * Item + close.size();
        void *mapped = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        QVERIFY(mapped != MAP_FAILED);
        // Where the system has large pages, a read of untouched ones costs one step per 2 MB.
        madvise(mapped, size_t(size), MADV_HUGEPAGE);
        const auto unmap = qScopeGuard([&] {
            NewLibrary_Module::resetLibrary();
            host->DISPLAY_CATS();
            munmap(mapped, size_t(size));
        });
        char *bytes = static_cast<char *>(mapped);
        std::memcpy(bytes, open.constData(), size_t(open.size()));
        for (qsizetype i = Programs - 40; i < Programs; ++i) {
            const QByteArray name = ("C01 " + QByteArray::number(i).rightJustified(6, '0')).leftJustified(20, ' ');
            std::memcpy(bytes + open.size() + i * Item + 159, name.constData(), 20);
        }
        std::memcpy(bytes + size - close.size(), close.constData(), size_t(close.size()));
        QVERIFY(NewLibrary_Module::PLIB().file_Load(QByteArray::fromRawData(bytes, size)));
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(0), Programs);
        NewLibrary_Module::PLIB().Current_Cat = 0;
        host->DISPLAY_CATS();

        ListBox_ProgLib_Class *list = host->library;
        QList<QImage> views;
        for (const int height : {48, 32, 20}) {
            NewLibrary_Module::RowsHeight = height;
            list->setRowHeight(height);
            list->scrollToBottom();
            QCoreApplication::processEvents();
            const QImage shot = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            views << shot;
            // The number's ink (yellow: much more red than blue) and the name's (white), on the
            // number's line of the last rows.
            for (int row = int(Programs) - 3; row < int(Programs); ++row) {
                const QRect r = list->rowRect(row);
                QVERIFY2(r.bottom() < shot.height(), qPrintable(QStringLiteral("row %1 not shown").arg(row + 1)));
                int numberEnds = -1, nameStarts = shot.width();
                for (int y = r.top() + 2; y < r.top() + (height == 20 ? 16 : 18); ++y) {
                    for (int x = 0; x < 160; ++x) {
                        const QRgb p = shot.pixel(x, y);
                        if (qRed(p) > 0x80 && qRed(p) - qBlue(p) > 0x50)
                            numberEnds = qMax(numberEnds, x);
                        else if (qBlue(p) > 0x80 && qRed(p) > 0x80 && qGreen(p) > 0x80)
                            nameStarts = qMin(nameStarts, x);
                    }
                }
                QVERIFY2(numberEnds > 0 && nameStarts < shot.width(), qPrintable(QStringLiteral("row %1: no ink").arg(row + 1)));
                QVERIFY2(numberEnds < nameStarts,
                         qPrintable(QStringLiteral("%1-pixel rows, row %2: the number ends at x %3, the name starts at x %4")
                                        .arg(height).arg(row + 1).arg(numberEnds).arg(nameStarts)));
            }
        }
        QImage picture(views[0].width() * 3 + 20, views[0].height(), QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        QPainter g(&picture);
        for (int i = 0; i < 3; ++i)
            g.drawImage((views[0].width() + 10) * i, 0, views[i]);
        g.end();
        QVERIFY(picture.save(TestSupport::outputDir() + QStringLiteral("/library_rows_100000.png")));

        // A list of 12 rows keeps its names where they always stood.
        NewLibrary_Module::RowsHeight = NewLibrary_Module::RowExpanded;
        fill(5, 12);
        QCOMPARE(LibraryRows::rowTexts(false, 5, 11, 300, 48).at(1).x, 50);
        QVERIFY(LibraryRows::rowTexts(false, 0, Programs - 1, 300, 48).at(1).x > 50);
    }

    void categoryBoxes()
    {
        fill(3, 12);
        NewLibrary_Module::PLIB().Current_Cat = 3;
        host->DISPLAY_CATS();
        CatBox_Class *b3 = host->boxes[3];
        CatBox_Class *b4 = host->boxes[4];
        b3->DrawLab();
        b4->DrawLab();
        QCOMPARE(b3->BackG.pixel(50, 10) & 0xFFFFFF, 0x0078D7u);
        QCOMPARE(b3->BackG.pixel(0, 0) & 0xFFFFFF, 0x000000u);
        QCOMPARE(b4->BackG.pixel(50, 10) & 0xFFFFFF, 0x000000u);
        QCOMPARE(b4->BackG.pixel(0, 0) & 0xFFFFFF, 0x2C2C2Cu);
        QCOMPARE(CatBox_Class::countX(50), 165);
        QCOMPARE(CatBox_Class::countX(41), 170);

        QStringList order;
        b4->host().MouseDown_Name = [&] { order << "name"; };
        b4->host().MouseDown_NUM = [&] { order << "num"; };
        b4->host().PopUp_Name = [&](int x, int) { order << QStringLiteral("popname %1").arg(x); };
        b4->host().PopUp_Num = [&](int x, int) { order << QStringLiteral("popnum %1").arg(x); };
        QTest::mouseClick(b4, Qt::LeftButton, {}, QPoint(169, 5));
        QTest::mouseClick(b4, Qt::LeftButton, {}, QPoint(170, 5));
        QTest::mouseClick(b4, Qt::RightButton, {}, QPoint(20, 5));
        QCOMPARE(order, (QStringList{"name", "num", "num", "popname 20", "popnum 20"}));

        // A plain click on a name makes its category current and the host shows it.
        QTest::mouseClick(host->boxes[5], Qt::LeftButton, {}, QPoint(40, 5));
        QCOMPARE(NewLibrary_Module::PLIB().Current_Cat, 5);

        CatBox_Class bare(0); // a host that answers nothing: box 0 drawn as the current one
        bare.DrawLab();
        QCOMPARE(bare.BackG.pixel(50, 10) & 0xFFFFFF, 0x0078D7u);
        QCOMPARE(bare.BackG.pixel(190, 10) & 0xFFFFFF, 0x000000u);

        // A count of six digits or more shows whole in its strip: its ink starts within the
        // strip and ends before the box's edge (a cut count runs into the edge). Saved as
        // category_counts.png.
        const QStringList counts = {QStringLiteral("(12)"), QStringLiteral("(100001)"), QStringLiteral("(1000000)")};
        QImage shot(CatBox_Class::BoxWidth, 20 * int(counts.size()), QImage::Format_ARGB32_Premultiplied);
        for (const QString &count : counts) {
            CatBox_Class box(2);
            box.host().getNumOfItems = [count] { return count; };
            box.host().GetCaption = [] { return QStringLiteral("Lead"); };
            box.DrawLab();
            QPainter(&shot).drawImage(0, 20 * int(counts.indexOf(count)), box.BackG);
            int left = CatBox_Class::BoxWidth, right = -1; // of the ink right of the name
            for (int x = CatBox_Class::NameWidth - 30; x < box.BackG.width(); ++x) {
                for (int y = 0; y < box.BackG.height(); ++y) {
                    if (qRed(box.BackG.pixel(x, y)) > 0x60) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                    }
                }
            }
            QVERIFY2(left >= CatBox_Class::NameWidth, qPrintable(QStringLiteral("%1 starts at %2").arg(count).arg(left)));
            QVERIFY2(right >= left && right <= CatBox_Class::BoxWidth - 2,
                     qPrintable(QStringLiteral("%1 ends at %2").arg(count).arg(right)));
        }
        QVERIFY(shot.save(TestSupport::outputDir() + QStringLiteral("/category_counts.png")));
    }

    void curtainDimsAndUndims()
    {
        Bank_Module::make_COURTAIN(10, 10);
        host->dim(true);
        QVERIFY(host->curtain->isVisible());
        QVERIFY(!host->gridA->isEnabled());
        host->curtain->repaint();
        QCOMPARE(Bank_Module::COURTBCK.size(), QSize(470, 640));
        QCOMPARE(qAlpha(Bank_Module::COURTBCK.pixel(5, 5)), 0x80);
        QTest::mousePress(host->curtain, Qt::RightButton, {}, QPoint(50, 50));
        QVERIFY(host->curtain->isVisible());
        QTest::mouseRelease(host->curtain, Qt::RightButton, {}, QPoint(900, 5));
        QVERIFY(!host->curtain->isVisible());
        QVERIFY(host->gridA->isEnabled());

        Bank_Module::make_COURTAIN(1000, 200); // the height falls short: both sizes renewed
        host->dim(true);
        host->curtain->resize(800, 300);
        host->curtain->repaint();
        QCOMPARE(Bank_Module::COURTBCK.size(), QSize(800, 300));
    }

    // The whole window: two bank grids, the bank list, the category boxes, the library list,
    // in expanded rows with send spots, one row selected in each list, and the curtain.
    void screenshot()
    {
        for (int s = 0; s < 16; ++s) {
            QVL_PROGRAM &p = Declaration_Module::RA5_PROG(1, s);
            p.SetNameA("Bank 2 sound " + QByteArray::number(s + 1));
            p.setByte(183, s % 2);
            Declaration_Module::RA5_PROG(18, s).SetNameA("Factory " + QByteArray::number(s + 1));
        }
        fill(1, 9);
        NewLibrary_Module::PLIB().Current_Cat = 1;
        host->DISPLAY_CATS();
        host->library->setListIndex(2);
        host->gridA->setListindex(3);
        host->bankList->setListindex(1);
        QImage shot = host->grab().toImage();
        QVERIFY(shot.save(TestSupport::outputDir() + QStringLiteral("/library_lists.png")));
        QCOMPARE(shot.pixel(host->gridA->x() + 190, host->gridA->y() + 3 * 48 + 5) & 0xFFFFFF, 0x0078D7u);

        NewLibrary_Module::RowsHeight = NewLibrary_Module::RowNamesOnly;
        host->library->setRowHeight(20);
        host->gridB->Change_View(1);
        host->dim(true);
        QVERIFY(host->grab().toImage().save(TestSupport::outputDir() + QStringLiteral("/library_lists_dimmed.png")));
    }
};

RIR5_QTEST(LibraryLists)
#include "LibraryLists_qtest.moc"
