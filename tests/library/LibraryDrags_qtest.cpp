// Programs dragged between the lists of a small host window, against the simulated instrument:
// drags start by a real press and move, the held drag is delivered by the test.
#include "LibraryTestHost.h"

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/Program_Module.h"
#include "core/Services.h"
#include "library/drag_Class_Prg.h"
#include "params/ModelSelect.h"
#include "params/Ror_2_Module.h"
#include "siminstrument/SimInstrument.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedQuestionBox.h"
#include "sysex/SysexHooks.h"
#include "core/ZUV_Zip.h"
#include "core/ZZZZZ.h"
#include "support/QtTestMain.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace LibraryTestUi;

class LibraryDrags : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<SimInstrument> sim;
    std::unique_ptr<LibraryTestHost> host;
    HeldDrag held;
    ScriptedQuestionBox box;
    QStringList asked;
    bool answerYes = true;

    static QVL_PROGRAM named(const QByteArray &name, int category = 0)
    {
        QVL_PROGRAM p;
        p.INITIALIZE();
        p.SetNameA(name);
        p.SetCat(category);
        return p;
    }
    static void name(int bank, int slot, const QByteArray &text)
    {
        Declaration_Module::RA5_PROG(bank, slot).SetNameA(text);
    }
    // The bank and slot a program dump names, and the name of the program it carries.
    static QString dumpText(const QByteArray &m)
    {
        QVL_PROGRAM p;
        p.SetData(ZUV_Zip::UnPackData(m));
        return QStringLiteral("%1 %2 %3").arg(int(m.at(4))).arg(int(m.at(5))).arg(p.trimName());
    }
    // Library category 3 holds `programs` and is shown; grid A shows bank 0, whose slots 15 and
    // 16 are "Fourteen" and "Fifteen".
    void libraryBesideBankZero(std::initializer_list<const char *> programs)
    {
        for (const char *n : programs)
            NewLibrary_Module::PLIB().drag_Add_Program(named(n), false);
        NewLibrary_Module::PLIB().drag_ToLib(3);
        host->library->fun_DisplayCat(3);
        host->gridA->routeAsBankGrid(0);
        host->gridA->Populate_Bank(0);
        name(0, 14, "Fourteen");
        name(0, 15, "Fifteen");
    }
    QStringList sentDumps() const
    {
        QStringList out;
        for (const QByteArray &m : sim->received())
            if (m.size() == ZUV_Zip::kProgramDumpSize)
                out << dumpText(m);
        return out;
    }

private slots:
    void initTestCase() { loadCatalogue(); }
    void init()
    {
        resetModel(&box);
        sim = std::make_unique<SimInstrument>();
        Services::sendSysex = [this](const QByteArray &m) { sim->receive(m); return true; };
        Services::instrumentOnLine = [] { return true; };
        asked.clear();
        answerYes = true;
        Services::askYesNo = [this](const QString &q) {
            asked << q;
            return answerYes;
        };
        ProgramDrag::setRunner(&held);
        held.mime.reset();
        held.started = 0;
        host = std::make_unique<LibraryTestHost>();
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    void cleanup()
    {
        host.reset();
        ProgramDrag::setRunner(nullptr);
        ZZZZZ::setQuestionBox(nullptr);
        Services::resetToDefaults();
        LibraryHooks::resetAll();
    }

    // One program from bank 1 slot 4 onto bank 18 slot 9: the two programs change places, the
    // target's dump first, and the target grid ends with no row selected.
    void exchangeBetweenTwoGrids()
    {
        name(1, 4, "Old U-2 05");
        name(18, 9, "Old F-3 10");
        pressAndMove(host->gridA, 4);
        QCOMPARE(held.started, 1);
        QCOMPARE(ProgramDrag::tagOf(held.mime.get()), drag_Class_Prg::TagPrx);
        deliver(host->gridB->viewport(), held.mime.get(),
                {rowCentre(host->gridB, 2), rowCentre(host->gridB, 9)});
        QCOMPARE(sim->received().size(), 2);
        QCOMPARE(sim->received().at(0).left(6), QByteArray::fromHex("F0105A021209"));
        QCOMPARE(sim->received().at(1).left(6), QByteArray::fromHex("F0105A020104"));
        QCOMPARE(sentDumps(), (QStringList{"18 9 Old U-2 05", "1 4 Old F-3 10"}));
        QCOMPARE(sim->received().at(0).back(), char(0xF7));
        QCOMPARE(Declaration_Module::RA5_PROG(18, 9).trimName(), QStringLiteral("Old U-2 05"));
        QCOMPARE(host->gridB->listIndex(), -1);
        QCOMPARE(Miscellenous::DRAG_P().DRAG_COUNT(), 0);
        QVERIFY(asked.isEmpty());
    }

    // Three library programs on slot 14 of bank 0: one question naming slots 15 and 16; Yes
    // writes two of them, No nothing.
    void libraryProgramsReplaceBankSlots()
    {
        libraryBesideBankZero({"Lib A", "Lib B", "Lib C"});
        for (bool yes : {false, true}) {
            answerYes = yes;
            sim->clearReceived();
            host->library->selectAll();
            pressAndMove(host->library, 1);
            QCOMPARE(ProgramDrag::tagOf(held.mime.get()), drag_Class_Prg::TagLib);
            QCOMPARE(Miscellenous::DRAG_P().DRAG_COUNT(), 3);
            QCOMPARE(held.picture.size(), QSize(160, 48));
            held.picture.save(TestSupport::outputDir() + QStringLiteral("/library_drag_picture.png"));
            deliver(host->gridA->viewport(), held.mime.get(), {rowCentre(host->gridA, 14)});
            QCOMPARE(asked.last(), QStringLiteral("Replace Presets: U-1 Prog 15 Fourteen... to  U-1 Prog 16 Fifteen?"));
            if (!yes) {
                QVERIFY(sim->received().isEmpty());
                QCOMPARE(Declaration_Module::RA5_PROG(0, 14).trimName(), QStringLiteral("Fourteen"));
            }
        }
        QCOMPARE(sentDumps(), (QStringList{"0 14 Lib A", "0 15 Lib B"}));
        QCOMPARE(asked.size(), 2);
    }

    // Off line, or an output that refuses the first dump: the exchange between two grids and
    // the library programs dropped on bank slots each stop at once, are told once, and leave
    // every slot as it was.
    void dropsThatCannotBeWrittenChangeNoSlot_data()
    {
        QTest::addColumn<bool>("onLine");
        QTest::newRow("off line") << false;
        QTest::newRow("output refuses") << true;
    }
    void dropsThatCannotBeWrittenChangeNoSlot()
    {
        QFETCH(bool, onLine);
        int attempts = 0;
        Services::instrumentOnLine = [onLine] { return onLine; };
        Services::sendSysex = [&](const QByteArray &) {
            ++attempts;
            return false;
        };
        name(1, 4, "Old U-2 05");
        name(18, 9, "Old F-3 10");
        box.clear();
        pressAndMove(host->gridA, 4);
        deliver(host->gridB->viewport(), held.mime.get(), {rowCentre(host->gridB, 2), rowCentre(host->gridB, 9)});
        QCOMPARE(Declaration_Module::RA5_PROG(1, 4).trimName(), QStringLiteral("Old U-2 05"));
        QCOMPARE(Declaration_Module::RA5_PROG(18, 9).trimName(), QStringLiteral("Old F-3 10"));
        QCOMPARE(box.notices().size(), 1);
        QVERIFY2(box.notices().first().startsWith(QStringLiteral("F-3 10 was not written")), qPrintable(box.notices().first()));

        libraryBesideBankZero({"Lib A", "Lib B"});
        box.clear();
        host->library->selectAll();
        pressAndMove(host->library, 1);
        deliver(host->gridA->viewport(), held.mime.get(), {rowCentre(host->gridA, 14)});
        QCOMPARE(Declaration_Module::RA5_PROG(0, 14).trimName(), QStringLiteral("Fourteen"));
        QCOMPARE(Declaration_Module::RA5_PROG(0, 15).trimName(), QStringLiteral("Fifteen"));
        QCOMPARE(box.notices().size(), 1);
        QVERIFY2(box.notices().first().startsWith(QStringLiteral("U-1 15 was not written")), qPrintable(box.notices().first()));
        QVERIFY2(box.notices().first().endsWith(QStringLiteral("The program after it was not sent.")),
                 qPrintable(box.notices().first()));
        QCOMPARE(attempts, onLine ? 2 : 0);   // one per drop: each stopped at its first dump
    }

    // Foreign text, and a program drag delivered after its drag was abandoned, do nothing.
    void onlyLiveProgramDragsCount()
    {
        pressAndMove(host->gridA, 2);
        std::unique_ptr<QMimeData> stale(held.mime.release());
        Miscellenous::DRAG_P().dragEnded(); // released over nothing
        QMimeData foreign;
        foreign.setText(QStringLiteral("drag prx prg"));
        deliver(host->gridB->viewport(), &foreign, {rowCentre(host->gridB, 9)});
        deliver(host->gridB->viewport(), stale.get(), {rowCentre(host->gridB, 9)});
        deliver(host->library->viewport(), stale.get(), {QPoint(5, 5)});
        QVERIFY(sim->received().isEmpty());
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(0), 0);
    }

    // A bank program on the library list is appended to the current category (no question),
    // carrying that category; the bank program keeps its own.
    void bankProgramAppendsToTheLibrary()
    {
        name(1, 7, "To library");
        Declaration_Module::RA5_PROG(1, 7).SetCat(2);
        host->library->fun_DisplayCat(5);
        pressAndMove(host->gridA, 7);
        deliver(host->library->viewport(), held.mime.get(), {QPoint(10, 10)});
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(5), 1);
        QCOMPARE(NewLibrary_Module::PLIB().get_Cat(5, 0), 5);
        QCOMPARE(Declaration_Module::RA5_PROG(1, 7).Cat(), 2);
        QCOMPARE(host->library->count(), 1); // the host showed the category again
        QVERIFY(sim->received().isEmpty());
    }

    // Two library items exchange places; a drop below the last row exchanges nothing.
    void exchangeWithinTheLibrary()
    {
        for (const char *n : {"First", "Second", "Third"})
            NewLibrary_Module::PLIB().drag_Add_Program(named(n), false);
        NewLibrary_Module::PLIB().drag_ToLib(4);
        host->library->fun_DisplayCat(4);
        host->library->setListIndex(0);
        pressAndMove(host->library, 0);
        deliver(host->library->viewport(), held.mime.get(), {rowCentre(host->library, 2)});
        QCOMPARE(NewLibrary_Module::PLIB().get_Name(4, 0).trimmed(), QStringLiteral("Third"));
        QCOMPARE(NewLibrary_Module::PLIB().get_Name(4, 2).trimmed(), QStringLiteral("First"));

        host->library->setListIndex(1);
        pressAndMove(host->library, 1);
        deliver(host->library->viewport(), held.mime.get(), {QPoint(10, host->library->viewport()->height() - 2)});
        QCOMPARE(NewLibrary_Module::PLIB().get_Name(4, 1).trimmed(), QStringLiteral("Second"));
    }

    // A library selection dropped on a category box moves there; a bank program is added.
    void dropsOnCategoryBoxes()
    {
        for (const char *n : {"One", "Two"})
            NewLibrary_Module::PLIB().drag_Add_Program(named(n), false);
        NewLibrary_Module::PLIB().drag_ToLib(1);
        host->library->fun_DisplayCat(1);
        host->library->setListIndex(1);
        pressAndMove(host->library, 1);
        CatBox_Class *box7 = host->boxes[7];
        deliver(box7, held.mime.get(), {QPoint(20, 10)});
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(7), 1);
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(1), 1);
        QCOMPARE(NewLibrary_Module::PLIB().Current_Cat, 7);

        pressAndMove(host->gridA, 3);
        deliver(host->boxes[9], held.mime.get(), {QPoint(20, 10)});
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(9), 1);
        QCOMPARE(NewLibrary_Module::PLIB().get_Cat(9, 0), 9);
        QCOMPARE(host->hint->text(), QStringLiteral("Drag to Arp"));
    }

    // A library file dropped on the library list is imported; other files are not taken.
    void libraryFileDroppedOnTheList()
    {
        Library_Class source;
        QByteArray item = named("From file", 6).GetData();
        source.AddItem(item, 6);
        const QString dir = QDir::tempPath() + QStringLiteral("/rir5-library-drop");
        QDir().mkpath(dir);
        const QString lib = dir + QStringLiteral("/mine.rir5_lib");
        const QString other = dir + QStringLiteral("/mine.syx");
        for (const QString &path : {lib, other}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(source.file_LibCollect());
        }
        QMimeData otherFile;
        otherFile.setUrls({QUrl::fromLocalFile(other)});
        deliver(host->library->viewport(), &otherFile, {QPoint(10, 10)});
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(6), 0);
        QMimeData libFile;
        libFile.setUrls({QUrl::fromLocalFile(lib)});
        deliver(host->library->viewport(), &libFile, {QPoint(10, 10)});
        QCOMPARE(NewLibrary_Module::PLIB().getCatSize(6), 1);
        QDir(dir).removeRecursively();
    }
};

RIR5_QTEST(LibraryDrags)
#include "LibraryDrags_qtest.moc"
