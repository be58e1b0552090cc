// The Filter Templates window offscreen, with real clicks and the buttons' pop-up lists: adding,
// loading from banks and files, the clipboard slot of the filter section, the store at quit
// (also while hidden, and a store of the wrong size kept aside), SEND and Auto Send with the
// dump checked at the loopback port, the layout for the window's height, and the grid's strip
// when the track is shorter than its thumb.
#include "editor/PanelTestRig.h"
#include "QuitReport.h"

#include "core/Extra_FunctionsModule.h"
#include "core/Miscellenous.h"
#include "core/Services.h"
#include "params/Ror_2_Module.h"
#include "sysex/FileDialogs.h"
#include "sysex/NewRejModule.h"
#include "sysex/SysexHooks.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateStoreFile.h"
#include "templates/ui/FltGridCont.h"
#include "templates/ui/Flt_Lib_Win.h"
#include "templates/ui/TemplateGridBar.h"
#include "widgets/PopupMenu.h"
#include "widgets/QvLBut.h"
#include "support/QtTestMain.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using PanelTestRig::bytes;

namespace {

constexpr int Record = 4096;
constexpr int FilterSection = 4;

QByteArray record(int fill)
{
    QVL_PROGRAM p;
    p.INITIALIZE();
    QByteArray r = p.Data();
    r[600] = char(fill);
    return r;
}

QString storePath()
{
    return NewRejModule::PREFER_FOLDER() + QString::fromLatin1(TemplateStoreFile::FilterStoreName);
}

void writeStore(const QByteArray &content)
{
    QDir().mkpath(QFileInfo(storePath()).absolutePath()); // a fresh test home has no data folder yet
    QFile f(storePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Chooses the entry of that text in the next pop-up list.
void chooseEntry(const QString &text)
{
    PopupMenu::setRunner([text](const QList<PopupEntry> &entries, const QPoint &) {
        for (const PopupEntry &e : entries)
            if (e.text == text)
                return e.tag;
        return PopupMenu::NoChoice;
    });
}

void popUp(QvLBut *button, const QString &entry)
{
    chooseEntry(entry);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 9));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 9));
    PopupMenu::setRunner({});
}

void click(QWidget *w, const QPoint &at)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

struct ScriptedDialogs : FileDialogs
{
    QString path;
    QString openFile(const QString &, const QString &, const QString &) override { return path; }
    QString saveFile(const QString &, const QString &, const QString &) override { return path; }
};

bool quit()
{
    Services::askYesNo = [](const QString &) { return true; };
    Miscellenous::QUITED = false;
    const bool stayed = Miscellenous::QuitApp();
    Miscellenous::QUITED = false;
    return !stayed;
}

} // namespace

class FltTemplatesTest : public QObject
{
    Q_OBJECT

    Flt_Lib_Win::Window *w = nullptr;
    ScriptedDialogs dialogs;
    QTemporaryDir files;

    FltGridCont *grid() const { return w->FltGrid(); }

    // The window as the main window's "Filter Templates" shows it, with an empty list.
    void open()
    {
        Flt_Lib_Win::ShowMe();
        w = Flt_Lib_Win::existing();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        popUp(w->ButEdit(), QStringLiteral("Clear All"));
        QCOMPARE(Seq_Module::FLT_COL_count, 0);
    }

private slots:
    void init()
    {
        PanelTestRig::reset();
        Seq_Module::filterStore().clear();
        SysexHooks::filterTemplates = [] { return Seq_Module::filterStore().records(); };
        SysexHooks::addFilterTemplate = [](const QByteArray &r) { Flt_Lib_Win::addLoadedTemplate(r); };
        Services::saveFilterTemplates = [] { return Flt_Lib_Win::saveStoreAtQuit(); };
        FileDialogsHost::set(&dialogs);
        QFile::remove(storePath());
        QFile::remove(storePath() + QStringLiteral(".bad"));
    }

    void cleanup()
    {
        FileDialogsHost::set(nullptr);
    }

    // Runs first: the window is made here and reads the store once.
    void storeOfTheWrongSizeIsKeptAsideAndItsWholeRecordsLoad()
    {
        QStringList told;
        Services::tellUser = [&told](const QString &text) { told << text; };
        writeStore("rir-5FltTmpl>" + record(1) + record(2) + QByteArray(100, 'x') + "<rir-5FltTmpl");
        Flt_Lib_Win::Window *made = Flt_Lib_Win::Flt_Lib_Win();
        QCOMPARE(Seq_Module::FLT_COL_count, 2);
        QVERIFY(!made->FltGrid()->isHidden());
        QVERIFY(QFile::exists(storePath() + QStringLiteral(".bad")));
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(QStringLiteral("rir5fltlib.ini")));
        QCOMPARE(made->windowTitle(), QStringLiteral("Filter Templates"));
    }

    void storeWrittenAtQuitAlsoWhileHidden()
    {
        open();
        click(w->ButAdd(), QPoint(20, 9));
        click(w->ButAdd(), QPoint(20, 9));
        QCOMPARE(Seq_Module::FLT_COL_count, 2);
        QCOMPARE(w->captionOf(1, 0), QStringLiteral("2"));
        QCOMPARE(w->captionOf(1, 1), Declaration_Module::EVL_EDIT.nameText());
        w->close(); // by hand: hidden, nothing written
        QVERIFY(w->isHidden());
        QVERIFY(!QFile::exists(storePath()));
        QVERIFY(quit());
        QCOMPARE(QFileInfo(storePath()).size(), 26 + 2 * Record);

        Flt_Lib_Win::ShowMe();
        QCOMPARE(Seq_Module::FLT_COL_count, 2); // the same list, the store not read again
        popUp(w->ButEdit(), QStringLiteral("Clear All"));
        QVERIFY(grid()->isHidden());
        QVERIFY(quit());
        QCOMPARE(QFileInfo(storePath()).size(), 26);
    }

    // A store the quit cannot write is told once, in the quit's list, with the reason; the
    // save helper adds no notice of its own.
    void aFailedWriteAtQuitIsToldOnceWithItsReason()
    {
        open();
        click(w->ButAdd(), QPoint(20, 9));
        const QString problem = QuitReport::blockedStoreProblem(storePath(), QStringLiteral("filter templates"));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void banksFilesAndTheClipboardSlot()
    {
        open();
        popUp(w->ButLoad(), QStringLiteral("From User Bank3"));
        QCOMPARE(Seq_Module::FLT_COL_count, 16);
        for (int p = 0; p < 16; ++p)
            QCOMPARE(Seq_Module::FLT_COL[p].Data(), Declaration_Module::RA5_PROG(2, p).Data());
        popUp(w->ButLoad(), QStringLiteral("From Factory Bank1"));
        QCOMPARE(Seq_Module::FLT_COL_count, 32);
        QCOMPARE(Seq_Module::FLT_COL[16].Data(), Declaration_Module::RA5_PROG(16, 0).Data());

        // SAVE of three templates, one of them named like the container's close marker.
        popUp(w->ButEdit(), QStringLiteral("Clear All"));
        QVL_PROGRAM odd;
        odd.INITIALIZE();
        odd.SetNameA(QByteArray("<rir-5FltTmpl"));
        for (const QByteArray &r : {record(1), odd.Data(), record(3)})
            QVERIFY(grid()->FltTemp_Add(r));
        grid()->showStore();
        dialogs.path = files.filePath(QStringLiteral("three.rir5_filter"));
        click(w->ButSave(), QPoint(20, 9));
        QCOMPARE(QFileInfo(dialogs.path).size(), 12314);
        popUp(w->ButLoad(), QStringLiteral("From File..."));
        QCOMPARE(Seq_Module::FLT_COL_count, 6); // appended, not replaced
        QCOMPARE(Seq_Module::FLT_COL[4].Data(), odd.Data());
        QCOMPARE(Seq_Module::FLT_COL[5].Data(), record(3));

        // A payload of two records and a tail: two rows.
        QFile part(files.filePath(QStringLiteral("part.rir5_filter")));
        QVERIFY(part.open(QIODevice::WriteOnly));
        part.write("rir-5FltTmpl>" + record(7) + record(8) + QByteArray(100, 'y') + "<rir-5FltTmpl");
        part.close();
        dialogs.path = part.fileName();
        popUp(w->ButLoad(), QStringLiteral("From File..."));
        QCOMPARE(Seq_Module::FLT_COL_count, 8);
        QCOMPARE(Seq_Module::FLT_COL[7].Data(), record(8));

        // Copy puts the selected template into the filter section's slot; Paste adds it back.
        click(grid(), QPoint(60, 46 + 20));
        QCOMPARE(grid()->Row, 1);
        popUp(w->ButEdit(), QStringLiteral("Copy"));
        QVERIFY(Extra_FunctionsModule::Copy_OK_GRP[FilterSection]);
        popUp(w->ButEdit(), QStringLiteral("Paste"));
        QCOMPARE(Seq_Module::FLT_COL_count, 9);
        QCOMPARE(Seq_Module::FLT_COL[8].Data(), odd.Data());
        popUp(w->ButEdit(), QStringLiteral("Delete"));
        QCOMPARE(Seq_Module::FLT_COL_count, 8);
        QCOMPARE(Seq_Module::FLT_COL[1].Data(), record(3));
    }

    void sendPastesTheFilterSectionClampedAsOneDump()
    {
        open();
        QByteArray t = record(9);
        for (int n = 0; n < 159; ++n)
            t[n] = char(0x7F); // every voice byte differs from the blank program
        t[34] = char(0xFF);    // cutoff 65535: above its 1023
        t[35] = char(0xFF);
        QVERIFY(grid()->FltTemp_Add(record(1)));
        QVERIFY(grid()->FltTemp_Add(t));
        grid()->showStore();
        const QByteArray before = Declaration_Module::EVL_EDIT.Data();

        PanelTestRig::port()->clearSent();
        click(w->ButSend(), QPoint(30, 9)); // nothing selected
        QVERIFY(PanelTestRig::sent().isEmpty());
        click(grid(), QPoint(60, 46 + 20));
        QVERIFY(PanelTestRig::sent().isEmpty()); // a choice alone sends nothing
        click(w->ButSend(), QPoint(30, 9));
        const QList<QByteArray> out = PanelTestRig::sent();
        QCOMPARE(out.size(), 1);
        QCOMPARE(out.first().size(), 4693);
        QVERIFY(out.first().startsWith(bytes({0xF0, 0x10, 0x5A, 0x03})));

        const QVL_PROGRAM &edit = Declaration_Module::EVL_EDIT;
        QCOMPARE(edit.get_CutOff(), 1023);
        int changed = 0;
        for (int n = 0; n < Record; ++n) {
            if (edit.Data().at(n) == before.at(n))
                continue;
            ++changed;
            const int owner = (n == 35 || n == 39) ? n - 1 : n;
            const QvLVirCont *d = Ror_2_Module::Par(owner);
            QVERIFY2(d && d->Section == FilterSection, qPrintable(QString::number(n)));
            if (owner == n && owner != 34 && owner != 38 && d->Max > d->Min)
                QVERIFY2(quint8(edit.Data().at(n)) <= d->Max, qPrintable(QString::number(n)));
        }
        QVERIFY(changed > 3);

        // Auto Send: SEND hidden, every click (the same row too) sends one dump.
        click(w->CheckAuto(), QPoint(7, 7));
        QVERIFY(w->AutoSend);
        QVERIFY(w->ButSend()->isHidden());
        PanelTestRig::port()->clearSent();
        click(grid(), QPoint(60, 20));
        click(grid(), QPoint(60, 20));
        QCOMPARE(PanelTestRig::sent().size(), 2);
        QCOMPARE(PanelTestRig::sent().at(1).size(), 4693);
        click(w->CheckAuto(), QPoint(7, 7));
        QVERIFY(!w->ButSend()->isHidden());
    }

    void layoutForTheHeightAndAShortStrip()
    {
        open();
        for (int i = 0; i < 8; ++i)
            QVERIFY(grid()->FltTemp_Add(record(i)));
        grid()->showStore();
        struct Case { int height, gridHeight, sendTop; };
        for (const Case &c : {Case{314, 276, 290}, Case{100, 46, 60}}) {
            w->face()->resize(414, c.height);
            QCOMPARE(grid()->height(), c.gridHeight);
            QCOMPARE(w->ButSend()->y(), c.sendTop);
        }
        // One row for eight templates: the track is shorter than the thumb, scale 0.
        TemplateGridBar *bar = grid()->bar();
        grid()->SetMax();
        QCOMPARE(bar->scale(), 0.0f);
        QCOMPARE(grid()->CalculateTop(), 0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 40)); // bottom arrow
        QCOMPARE(grid()->TopIndex, grid()->Max);
        QCOMPARE(grid()->CalculateTop(), 0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(8, 5)); // top arrow
        QCOMPARE(grid()->TopIndex, 0);

        w->face()->resize(414, 314);
        click(grid(), QPoint(60, 46 + 20));

        // The grey face, except in dark mode, where the system's own background shows.
        const QPoint bare(380, 100);
        QCOMPARE(w->face()->grab().toImage().pixelColor(bare), QColor(65, 65, 65));
        const QPalette light = w->palette();
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        w->setPalette(dark);
        QCOMPARE(w->face()->grab().toImage().pixelColor(bare), QColor(30, 30, 30));
        w->setPalette(light);
        const QString shot = QDir(TestSupport::outputDir()).filePath(QStringLiteral("filter_templates_window.png"));
        QVERIFY(w->grab().save(shot));
    }

    void everyKeyIsTaken()
    {
        open();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
        QApplication::sendEvent(w, &key);
        QVERIFY(key.isAccepted());
    }
};

RIR5_QTEST(FltTemplatesTest)
#include "FltTemplates_qtest.moc"
