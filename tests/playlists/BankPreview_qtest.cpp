// The "Program Bank Names" window with real clicks: listings into the text area and Result, the
// clipboard taking the listing and not the user's edits, the category box changing the font
// only, the resize rule, and "Organize by Category" through the save dialog, including a write
// the folder refuses.
#include "core/Declaration_Module.h"
#include "core/QVL_PROGRAM.h"
#include "core/Services.h"
#include "playlists/ui/BankPreview.h"
#include "support/TestSupport.h"
#include "sysex/ScriptedFileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZZZZZ.h"
#include "support/QtTestMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Clicks through the bank-names window and checks its text area, the Result string, the clipboard
// and the exported file. Bank memory is filled once for all tests, while init() opens a fresh
// window and cleanup() closes it with OK. The scripted dialogs and question box stand in for the
// real ones, so an answer must be pushed before the click that asks for it. The refused export
// runs in a child process, which can report back only through its exit status.
class BankPreviewTest : public QObject
{
    Q_OBJECT

    BankPreview *w = nullptr;
    ScriptedFileDialogs dialogs;
    ScriptedQuestionBox box{QuestionBox::Ok};

    // The marker text keeps a file that cannot be opened apart from one that is empty.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase()
    {
        Services::resetToDefaults();
        Services::categoryName = [](int c) { return c == 3 ? QStringLiteral("Bass") : QStringLiteral("Pad"); };
        Declaration_Module::InitBankMemory();
        for (int b = 0; b < 32; ++b)
            for (int p = 0; p < 16; ++p) {
                Declaration_Module::RA5_PROG(b, p).SetNameA(QStringLiteral("Sound %1-%2").arg(b).arg(p));
                Declaration_Module::RA5_PROG(b, p).SetCat(p % 4);
            }
        // The first program gets a short name and category 3, so the first row of U-1 shows both
        // the padding and the "Bass" column.
        Declaration_Module::RA5_PROG(0, 0).SetNameA(QByteArray("ABC"));
        Declaration_Module::RA5_PROG(0, 0).SetCat(3);
        FileDialogsHost::set(&dialogs);
        ZZZZZ::setQuestionBox(&box);
    }

    void init()
    {
        BankPreview::open();
        w = BankPreview::instance();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }

    void cleanup()
    {
        // The window may already be gone, and then w no longer points to anything that can be
        // clicked.
        if (BankPreview::exists())
            QTest::mouseClick(w->oks(), Qt::LeftButton);
        QTRY_VERIFY(!BankPreview::exists()); // OK closes it; the next use makes a new one
    }

    void cleanupTestCase()
    {
        // Both hosts hold pointers to members of this test object, so they are cleared before it
        // is destroyed.
        FileDialogsHost::set(nullptr);
        ZZZZZ::setQuestionBox(nullptr);
    }

    void opensEmptyWithItsCaptions()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Program Bank Names"));
        QCOMPARE(w->size(), QSize(674, 431));
        QCOMPARE(w->BankBut(0)->text(), QStringLiteral("U-1"));
        QCOMPARE(w->BankBut(15)->text(), QStringLiteral("U-G"));
        QCOMPARE(w->QvLButU()->text(), QStringLiteral("All User Banks"));
        QCOMPARE(w->QvLButF()->text(), QStringLiteral("All Factory Banks"));
        QVERIFY(w->CheckB_num()->isChecked());
        QVERIFY(!w->CheckB_cat()->isChecked());
        QVERIFY(w->EditField1()->toPlainText().isEmpty());
        // Seeds the clipboard, so that an empty text afterwards proves the click replaced it and
        // did not simply do nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(w->scl(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    void listingGoesToTheTextAndTheClipboardTakesItNotTheEdits()
    {
        w->CheckB_cat()->click();
        QCOMPARE(w->EditField1()->font().family(), QStringLiteral("Courier"));
        QVERIFY(w->EditField1()->toPlainText().isEmpty()); // the box alone lists nothing
        QTest::mouseClick(w->BankBut(0), Qt::LeftButton);
        // Number, 20-character name field (3 letters and 17 blanks), four blanks, category.
        const QString expected = QStringLiteral("Bank U-1\n\n01 ABC") + QString(17, QLatin1Char(' ')) + QStringLiteral("    Bass\n");
        QVERIFY2(w->Result.startsWith(expected), qPrintable(w->Result.left(50)));
        QCOMPARE(w->EditField1()->toPlainText(), w->Result);
        QVERIFY(w->grab().save(TestSupport::outputDir() + QStringLiteral("/bank-names.png")));

        // Typing changes the text area but not Result. The copy is compared with Result, so it
        // must come from there.
        QTest::keyClicks(w->EditField1(), QStringLiteral("typed over"));
        QTest::mouseClick(w->scl(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), w->Result);

        // Switching the box back changes the font and must not list again, or the typed words
        // would be lost.
        w->CheckB_cat()->click();
        QCOMPARE(w->EditField1()->font().family(), QStringLiteral("System"));
        QVERIFY(w->EditField1()->toPlainText().contains(QStringLiteral("typed over")));
        QTest::mouseClick(w->QvLButU(), Qt::LeftButton);
        // Row numbers are on and categories off by now, so each of the 16 banks takes 396
        // characters.
        QCOMPARE(w->Result.size(), 6336);
        QTest::mouseClick(w->QvLButF(), Qt::LeftButton);
        QVERIFY(w->Result.startsWith(QStringLiteral("Bank F-1\n\n01 Sound 16-0")));
    }

    void textAreaKeepsItsBottomMargin()
    {
        const struct { int w, h; } sizes[] = {{674, 431}, {900, 700}, {64, 385}};
        for (const auto &s : sizes) {
            w->resize(s.w, s.h);
            // The text area starts at 82 and leaves 20 below it: a window height of 431 gives 329,
            // and 700 gives 598. The OK button stays where it is, even when the window is too
            // narrow to show it.
            QCOMPARE(w->EditField1()->height(), w->height() - 82 - 20);
            QCOMPARE(w->oks()->pos(), QPoint(601, 343));
        }
        QCOMPARE(w->minimumSize(), QSize(64, 385));
    }

    void organizeByCategorySavesTheRegroupedFile()
    {
        const QString folder = TestSupport::makeTempDir(QStringLiteral("bynames"));
        const QString path = folder + QStringLiteral("/by category.syx");
        // The pushed path is the answer the save dialog gives to the next click.
        dialogs.push(path);
        QTest::mouseClick(w->QvLButX(), Qt::LeftButton);
        QCOMPARE(dialogs.shown().size(), 1);
        QCOMPARE(dialogs.shown().first().suggested, QString());
        const QByteArray file = readFile(path);
        QCOMPARE(file.size(), 1201920);
        // The first dump is numbered bank 0, program 0, whichever program the sort put there.
        QCOMPARE(file.left(6), QByteArray::fromHex("F0105A020000"));
        dialogs.clear();

        dialogs.push(QString()); // cancel: nothing written
        // Removes the first export, so that a file at this path could only come from the cancelled
        // one.
        QFile::remove(path);
        QTest::mouseClick(w->QvLButX(), Qt::LeftButton);
        QVERIFY(!QFile::exists(path));
        dialogs.clear();
    }

    // As root a read-only folder does not stop a write, so the export runs in a child process
    // that gives up its privileges first.
    void refusedWriteIsToldAndTheOldFileIsKept()
    {
        const QString folder = TestSupport::makeTempDir(QStringLiteral("readonly"));
        const QString path = folder + QStringLiteral("/old.syx");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("an earlier export");
        }
        // Without write permission the folder takes no new entries, though a file already in it
        // could still be written to by its owner.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        box.clear();
        // Pushed before the fork, so the child has the answer in its copy of the dialogs. The
        // parent's copy stays unused and is cleared later.
        dialogs.push(path);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The group has to change first: once the user is no longer root, setgid would be
            // refused. Exit code 10 keeps this failure apart from a missing message, which gives
            // 1.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(10);
            w->QvLButX_Action();
            // The notice lands in the child's copy of box, which the parent cannot see, so it is
            // judged here and passed on as the exit code. _exit leaves without running the
            // destructors and exit handlers copied from the parent.
            const bool told = box.notices().size() == 1 && box.notices().first().contains(QStringLiteral("Could not save"));
            ::_exit(told ? 0 : 1);
        }
        int status = 0;
        // Waits for the child before the folder gets its permissions back; otherwise the export
        // might find it writable.
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        dialogs.clear();
        // A child that was ended by a signal has no valid exit code, so this is checked before the
        // code is read.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(readFile(path), QByteArray("an earlier export"));
    }
};

RIR5_QTEST(BankPreviewTest)
#include "BankPreview_qtest.moc"
