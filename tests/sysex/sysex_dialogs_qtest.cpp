// The question dialog, the pop-up menu of texts and the platform's open and save dialogs (the name
// they propose, the folder they open in), driven with real mouse and key events.
#include "sysex/FileDialogs.h"
#include "sysex/File_Manager.h"
#include "core/ZZZZZ.h"
#include "sysex/ui/QtFileDialogs.h"
#include "sysex/ui/DialogQuestionBox.h"
#include "sysex/ui/MesQ.h"
#include "sysex/ui/PopMenu.h"
#include "core/Declaration_Module.h"
#include "support/QtTestMain.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Runs `step` on the active modal dialog once it is shown.
void whenModalShown(std::function<void(QWidget *)> step)
{
    // The timer fires only when an event loop runs, so a test arms the step first and then makes
    // the blocking call; the dialog's own loop delivers it.
    QTimer::singleShot(0, [step] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            // No modal dialog is up yet, so the step is armed again for the next pass of the event
            // loop and runs once when one appears.
            whenModalShown(step);
            return;
        }
        step(w);
    });
}

// Runs `step` on the file dialog once it is shown.
void whenFileDialogShown(std::function<void(QFileDialog *)> step)
{
    // Polls every 20 ms and looks through the top-level widgets by type, so another window that
    // happens to be active cannot be taken for the file dialog.
    QTimer::singleShot(20, [step] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible()) {
                step(dialog);
                // Leaves before the re-arm below; otherwise the same step would also run on the
                // next file dialog a test opens.
                return;
            }
        whenFileDialogShown(step);
    });
}

// Runs `step` on the open pop-up menu. Menus are tracked by Qt as the active popup, not as a modal
// widget, so the modal helper would not find them.
void whenPopupShown(std::function<void(QMenu *)> step)
{
    QTimer::singleShot(10, [step] {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m) {
            whenPopupShown(step);
            return;
        }
        step(m);
    });
}

} // namespace

// A test that opens a dialog or menu arms one of the helpers above and then makes the call that
// blocks until the answer. The step runs inside that call, which is why it may use the test's
// locals by reference.
class SysexDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Index order is not screen order: from left to right the buttons are 0, 2, 1, at x 43, 130
    // and 217, each 75 wide with gaps of 12. The focus chain has to follow the screen, not the
    // array.
    void layoutOfTheQuestionDialog()
    {
        MesQ d;
        QCOMPARE(d.size(), QSize(327, 88));
        QCOMPARE(d.cmdOK[0]->text(), QStringLiteral("&Cancel"));
        QCOMPARE(d.cmdOK[1]->text(), QStringLiteral("&OK"));
        QCOMPARE(d.cmdOK[2]->text(), QStringLiteral("&NO"));
        QCOMPARE(d.cmdOK[0]->geometry(), QRect(43, 59, 75, 20));
        QCOMPARE(d.cmdOK[2]->geometry(), QRect(130, 59, 75, 20));
        QCOMPARE(d.cmdOK[1]->geometry(), QRect(217, 59, 75, 20));
        // The default button is what lets Return answer OK, as the key tests below expect.
        QVERIFY(d.cmdOK[1]->isDefault());
        QCOMPARE(d.windowTitle(), QStringLiteral("Larkspire"));
        QCOMPARE(d.Label->font().pixelSize(), 12);
        QCOMPARE(d.cmdOK[2]->font().pixelSize(), 11);
        QCOMPARE(d.cmdOK[0]->nextInFocusChain(), d.cmdOK[2]);
        QCOMPARE(d.cmdOK[2]->nextInFocusChain(), d.cmdOK[1]);
    }

    // The answer is the button's index in cmdOK, not its place on the screen: OK stands rightmost
    // but answers 1.
    void buttonsAnswerTheirIndex_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << 0 << 0;
        QTest::newRow("ok") << 1 << 1;
        QTest::newRow("no") << 2 << 2;
    }
    void buttonsAnswerTheirIndex()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        MesQ d;
        whenModalShown([button](QWidget *w) {
            auto *dialog = qobject_cast<MesQ *>(w);
            QTest::mouseClick(dialog->cmdOK[button], Qt::LeftButton);
        });
        QCOMPARE(d.ask(QStringLiteral("Replace?"), true, true, true), answer);
        QCOMPARE(d.Label->text(), QStringLiteral("Replace?"));
    }

    void returnAnswersOkAndEscapeDoesNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("return") << int(Qt::Key_Return) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    }
    // Both rows end with answer 1, Return by the key itself and Escape by the click that follows,
    // so the answer alone cannot tell them apart. closedAtOnce records whether the key closed the
    // dialog.
    void returnAnswersOkAndEscapeDoesNothing()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        DialogQuestionBox box;
        ZZZZZ::setQuestionBox(&box);
        bool closedAtOnce = false;
        whenModalShown([key, &closedAtOnce](QWidget *w) {
            auto *dialog = qobject_cast<MesQ *>(w);
            // MOKBox gets false as its last argument, so the No button must not be shown.
            QVERIFY(!dialog->cmdOK[2]->isVisible());
            QTest::keyClick(w, Qt::Key(key));
            closedAtOnce = !w->isVisible();
            if (!closedAtOnce)
                dialog->cmdOK[1]->click(); // do not leave the question hanging
        });
        QCOMPARE(ZZZZZ::MOKBox(QStringLiteral("Data not received or received incomplete - request again?"), true, true,
                               false),
                 1);
        QCOMPARE(closedAtOnce, closes);
        QCOMPARE(Declaration_Module::OKSelect, qint64(1));
        // The box is a local of this test, so the pointer to it is taken back before it goes out
        // of scope.
        ZZZZZ::setQuestionBox(nullptr);
    }

    void escapeDoesNothingWithoutCancel()
    {
        MesQ d;
        whenModalShown([](QWidget *w) {
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(w->isVisible()); // still asking
            QTest::keyClick(w, Qt::Key_Return);
        });
        QCOMPARE(d.ask(QStringLiteral("Check connection."), false, true, false), 1);
    }

    void popMenuReturnsTheTextsIndex()
    {
        const QStringList items = {QStringLiteral("Copy"), QStringLiteral("-"), QString(), QStringLiteral("Paste")};
        std::unique_ptr<QMenu> built(Program_Module::buildPopMenu(items));
        // Four texts give three actions: "-" becomes a separator and the empty text is left out.
        // The test owns the built menu, hence the unique_ptr.
        const auto actions = built->actions();
        QCOMPARE(actions.size(), 3);
        QVERIFY(actions[1]->isSeparator());

        whenPopupShown([](QMenu *m) {
            // Paste is action 2 in the menu but text 3 in the list, because the empty text has no
            // action. The expected result of 3 shows that PopMenu answers with the index in the
            // list.
            QAction *paste = m->actions().at(2);
            QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(paste).center());
        });
        QCOMPARE(Program_Module::PopMenu(items, 100, 100), qint64(3));

        whenPopupShown([](QMenu *m) {
            QAction *copy = m->actions().at(0);
            QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(copy).center());
        });
        QCOMPARE(Program_Module::PopMenu(items, 100, 100), qint64(0));

        whenPopupShown([](QMenu *m) { QTest::keyClick(m, Qt::Key_Escape); });
        QCOMPARE(Program_Module::PopMenu(items, 100, 100), qint64(-1));

        // An empty list must answer -1, just like a cancelled menu.
        whenPopupShown([](QMenu *m) { QTest::keyClick(m, Qt::Key_Escape); });
        QCOMPARE(Program_Module::PopMenu({}, 100, 100), qint64(-1));
    }

    // The platform's own save dialog, used as a user uses it: once it shows the folder with its files
    // and the proposed name (with its extension), a name typed without one is saved with it.
    void realSaveDialogAddsTheExtension()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray savedHome = qgetenv("HOME");
        // HOME points to a temporary folder while the dialog runs, so the documents folder is
        // looked up there and not in the real home.
        qputenv("HOME", QFile::encodeName(home.path()));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        const QString folder = home.filePath(QStringLiteral("Documents"));
        // A program already in the folder: the dialog lists it once it has read the folder.
        QFile older(QDir(folder).filePath(QStringLiteral("older.rir5_prog")));
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.close();

        QtFileDialogs dialogs;
        FileDialogsHost::set(&dialogs);
        QVL_PROGRAM program;
        program.INITIALIZE();
        // A check that fails inside the step would leave only the step, with the dialog still open
        // and the save call blocked. The step therefore notes the fault and rejects the dialog,
        // and the test checks the note afterwards.
        QString proposed, fault;
        whenFileDialogShown([&](QFileDialog *dialog) {
            // These are the object names Qt gives the parts of its own widget-based file dialog; a
            // native dialog has no such children.
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QPushButton *save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
            if (edit == nullptr || list == nullptr || save == nullptr) {
                fault = QStringLiteral("no name field, file list or Save button in the dialog");
                dialog->reject();
                return;
            }
            // What a user waits for before typing: the folder shown, its files listed, the name proposed.
            const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
            auto ready = [&] {
                // Root and rows are read afresh on each poll, since the file model fills in while
                // the event loop runs.
                const QModelIndex root = list->rootIndex();
                QStringList listed;
                for (int row = 0; row < list->model()->rowCount(root); ++row)
                    listed << list->model()->index(row, 0, root).data().toString();
                // Both paths are made canonical because a temporary folder may be reached through
                // a symbolic link.
                return QFileInfo(dialog->directory().absolutePath()).canonicalFilePath() == canonicalFolder
                    && listed.contains(QStringLiteral("older.rir5_prog")) && !edit->text().isEmpty();
            };
            if (!QTest::qWaitFor(ready, 20000)) {
                fault = QStringLiteral("the dialog never showed the folder and its files");
                dialog->reject();
                return;
            }
            // Taken before the typing below replaces it.
            proposed = edit->text();
            // The name as a user gives it: typed over the proposed one, no extension, then Save.
            QTest::mouseClick(edit, Qt::LeftButton);
            // Selects the whole proposed name, so that the typed text replaces it instead of being
            // inserted into it.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QStringLiteral("myprog"));
            // A click on a disabled Save button does nothing and would leave the dialog open, so
            // the step waits until it is enabled.
            if (!QTest::qWaitFor([&] { return edit->text() == QStringLiteral("myprog") && save->isEnabled(); }, 20000)) {
                fault = QStringLiteral("the name field shows \"%1\" after typing").arg(edit->text());
                dialog->reject();
                return;
            }
            QTest::mouseClick(save, Qt::LeftButton);
        });
        const bool saved = File_Manager::Save_Single_Program_As(ZZZZZ::Format_T5_PROGRAM_Edit(program),
                                                                QStringLiteral("Init Pad"));
        // Host and HOME are put back before the checks, because a failing check returns from the
        // test at once.
        FileDialogsHost::set(nullptr);
        qputenv("HOME", savedHome);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(saved);
        QCOMPARE(proposed, QStringLiteral("Init Pad.rir5_prog"));
        // Exactly these two files: the name was saved with its extension, and nothing was left
        // under the bare "myprog".
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{QStringLiteral("myprog.rir5_prog"), QStringLiteral("older.rir5_prog")}));
        // The listing would look the same for an empty or cut-off file, so the size is checked
        // too.
        QCOMPARE(QFileInfo(QDir(folder).filePath(QStringLiteral("myprog.rir5_prog"))).size(), qint64(4693));
    }

    // The first dialog opens in the documents folder (the home folder where there is none), never
    // in the working folder; every later one, open or save, where the last file was chosen, and a
    // cancelled dialog changes nothing.
    void dialogsOpenInDocumentsThenWhereTheLastFileWasChosen_data()
    {
        QTest::addColumn<bool>("hasDocuments");
        QTest::newRow("documents folder") << true;
        QTest::newRow("no documents folder") << false;
    }
    void dialogsOpenInDocumentsThenWhereTheLastFileWasChosen()
    {
        QFETCH(bool, hasDocuments);
        // Two separate folders, so the place of the last chosen file cannot be confused with the
        // starting folder.
        QTemporaryDir home, elsewhere;
        QVERIFY(home.isValid() && elsewhere.isValid());
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        if (hasDocuments)
            QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        const QString first = hasDocuments ? home.filePath(QStringLiteral("Documents")) : home.path();
        const QString chosen = elsewhere.filePath(QStringLiteral("mine.rir5_bank"));
        // The file is made on disk first because the open dialog is going to choose it.
        QFile made(chosen);
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.close();

        QtFileDialogs dialogs;
        const QString filter = QStringLiteral("Banks (*.rir5_bank)");
        QStringList folders, names;
        // Notes where the dialog opened and what it proposes, then chooses `file` (none: cancels).
        auto answer = [&](const QString &file) {
            // `file` is copied, since the step runs after answer() has returned and the temporary
            // passed to it is gone; the two lists outlive the step.
            whenFileDialogShown([&folders, &names, file](QFileDialog *dialog) {
                folders << QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
                auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                names << (edit ? edit->text() : QString());
                if (file.isEmpty() || edit == nullptr) {
                    dialog->reject();
                    return;
                }
                // Typed whole, as a user may: the dialog's folder listing fills in later.
                edit->setText(file);
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            });
        };
        answer(QString());
        QVERIFY(dialogs.saveFile(QStringLiteral("Save Bank"), filter, QStringLiteral("Bank A.rir5_bank")).isEmpty());
        answer(chosen);
        QCOMPARE(dialogs.openFile(QStringLiteral("Load Bank"), filter, QString()), chosen);
        answer(QString());
        dialogs.saveFile(QStringLiteral("Save Bank"), filter, QStringLiteral("Bank B.rir5_bank"));
        qputenv("HOME", savedHome);

        const QString canonicalFirst = QFileInfo(first).canonicalFilePath();
        const QString canonicalElsewhere = QFileInfo(elsewhere.path()).canonicalFilePath();
        // The cancelled save opens in the first folder and changes nothing, so the open dialog
        // starts there too. Choosing a file in `elsewhere` moves the third dialog there.
        QCOMPARE(folders, (QStringList{canonicalFirst, canonicalFirst, canonicalElsewhere}));
        QCOMPARE(names.first(), QStringLiteral("Bank A.rir5_bank"));
        QCOMPARE(names.last(), QStringLiteral("Bank B.rir5_bank"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included below, after the
// class definition.
RIR5_QTEST(SysexDialogs)
#include "sysex_dialogs_qtest.moc"
