// Every name the main window binds, chosen through the bar that carries it in the running window:
// the window holds a handler for it, that handler gives its command's answer (a false answer
// passes the choice on, a true one keeps it), an item array's member reaches its handler with its
// index, and titles, separators and the speech bank bar's own user-guide item reach no handler.
// Whatever would reach a later window, a file or the instrument is a fake that records the call.
#include "MenuBindingTable.h"
#include "support/TestSupport.h"
#include "WindowFixture.h"

#include "core/Services.h"
#include "mainwindow/ModPop.h"
#include "menus/MenuBar.h"
#include "menus/MenuEdit.h"
#include "menus/ui/Menus.h"
#include "sysex/FileDialogs.h"
#include "sysex/ScriptedQuestionBox.h"
#include "core/ZZZZZ.h"
#include "transfer/TransmitRun.h"
#include "support/QtTestMain.h"

#include <QApplication>
#include <QDialog>
#include <vector>

namespace {

using MenuBindingTable::Bar;

// Cancels every dialog and remembers what it was asked.
struct RecordingDialogs : FileDialogs
{
    QStringList asked;
    QString openFile(const QString &title, const QString &, const QString &suggested) override
    {
        asked << QStringLiteral("open ") + title + QLatin1Char('|') + suggested;
        return {};
    }
    QString saveFile(const QString &title, const QString &, const QString &suggested) override
    {
        asked << QStringLiteral("save ") + title + QLatin1Char('|') + suggested;
        return {};
    }
};

// The speech bank view's bar as far as the window's bindings go: its command names in their
// menus, and its user-guide item, which the view binds on itself.
MenuBar &speechBankBar()
{
    static const std::vector<MenuRow> rows = [] {
        std::vector<MenuRow> out;
        out.push_back({"", "BankMenu", "&Bank"});
        for (const MenuBindingTable::Row &r : MenuBindingTable::kRows) {
            if (r.bar == Bar::SpeechBank)
                out.push_back({"BankMenu", r.name, r.name});
        }
        out.push_back({"BankMenu", "Help_HelpOnLine", "User Guide"});
        return out;
    }();
    static MenuBar bar(QStringLiteral("SpeechBankBindings"), rows);
    return bar;
}

} // namespace

class MenuBindingTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;
    RecordingDialogs dialogs;
    ScriptedQuestionBox questions{QuestionBox::Cancel};
    QStringList opened;
    QList<int> transmitted;
    QTimer modalCloser;

    void install(Bar bar)
    {
        if (bar == Bar::Edit)
            w->installEditorMenus();
        else if (bar == Bar::Globals)
            w->installSpeechMenus(P3_FunctionsModule::kTypeGlobals);
        else
            Menus::setMenuBar(w, speechBankBar());
    }

private slots:
    void initTestCase()
    {
        // The start reads every store: in a folder of this test's own, not the shared test home,
        // where another test may just have left a damaged store (whose message would wait here).
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("menu-binding")).toLocal8Bit());
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
        FileDialogsHost::set(&dialogs);
        ZZZZZ::setQuestionBox(&questions);
        // The windows of later subsystems, each a fake that records its opening.
        ModPop::Hooks &h = ModPop::hooks();
        auto record = [this](const char *what) { return [this, what] { opened << QLatin1String(what); }; };
        h.showBankManager = record("bank manager");
        h.showSnapshots = record("snapshots");
        h.showPhantomBanks = record("phantom banks");
        h.addSnapshot = record("add snapshot");
        h.showPiano = record("piano");
        h.showPad = record("pad");
        h.showSequencerTemplates = record("sequencer templates");
        h.showFilterTemplates = record("filter templates");
        h.showSysexSaver = record("sysex saver");
        h.showSearch = record("search");
        h.showPatchMaker = record("patch maker");
        h.showBankNames = record("bank names");
        TransmitRun::presenter() = [this](TransmitRun &run) {
            transmitted = run.bank_Source;
            run.PushClose_Action();
        };
        // A dialog the handlers open modally is answered with its cancel.
        connect(&modalCloser, &QTimer::timeout, this, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
        modalCloser.start(20);
        w = &WindowFixture::freshWindow();
        w->Event_Open();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    void cleanupTestCase()
    {
        modalCloser.stop();
        FileDialogsHost::set(nullptr);
        ZZZZZ::setQuestionBox(nullptr);
        TransmitRun::presenter() = nullptr;
        ModPop::hooks() = ModPop::Hooks();
        w->installEditorMenus();
    }

    void everyNameHasTheWindowsHandlerWithItsAnswer_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(MenuBindingTable::kRows.size()); ++i)
            QTest::newRow(MenuBindingTable::kRows[size_t(i)].name) << i;
    }

    void everyNameHasTheWindowsHandlerWithItsAnswer()
    {
        QFETCH(int, row);
        const MenuBindingTable::Row &r = MenuBindingTable::kRows[size_t(row)];
        const QString name = QLatin1String(r.name);
        install(r.bar);
        MenuItem *item = r.index < 0 ? Menus::item(w, name) : Menus::item(w, name, r.index);
        QVERIFY(item);
        // Nothing but the window (and what it holds) serves the name here.
        QVERIFY(Menus::isEnabledIn(w, *item));
        // An application-level handler after the window's shows whether the choice was passed on.
        int passedOn = 0;
        Menus::addIndexHandler(nullptr, name, [&passedOn](int) {
            ++passedOn;
            return false;
        });
        opened.clear();
        const bool answer = Menus::choose(w, *item);
        Menus::removeHandlers(nullptr);
        if (!w->isVisible())
            w->show(); // a quit that was not confirmed leaves it; a hidden window is shown again
        install(Bar::Edit);
        QCOMPARE(answer, r.handled);
        QCOMPARE(passedOn, r.handled ? 0 : 1);
    }

    // The chosen member's index reaches the handler, and each window command reaches its window.
    void indexesAndWindowOpeningsReachTheirTargets()
    {
        w->installEditorMenus();
        transmitted.clear();
        QVERIFY(Menus::choose(w, *Menus::item(w, QStringLiteral("TransmitBankProgramBank"), 6)));
        QCOMPARE(transmitted, QList<int>{6});
        QVERIFY(Menus::choose(w, *Menus::item(w, QStringLiteral("TransmitBankProgramBank"), 15)));
        QCOMPARE(transmitted, QList<int>{15});
        dialogs.asked.clear();
        QVERIFY(Menus::choose(w, *Menus::item(w, QStringLiteral("SaveProgramBankFrom"), 6)));
        QVERIFY2(dialogs.asked.size() == 1 && dialogs.asked.first().contains(QStringLiteral("|RIR-5 Bank U-7")),
                 qPrintable(dialogs.asked.join(QLatin1Char('/'))));
        const std::pair<const char *, const char *> windows[] = {
            {"FileRIR5BankManagerLibrarian", "bank manager"}, {"FilePhantomBanks", "phantom banks"},
            {"SnapShotViewSnapShots", "snapshots"},          {"SnapShotAddSnapshot", "add snapshot"},
            {"OptionsVPiano", "piano"},                      {"OptionsXYPad", "pad"},
            {"FileSequencerTemplates", "sequencer templates"}, {"FileFilterTemplates", "filter templates"},
            {"FileSaveAppendedBanksasSysExFile", "sysex saver"}, {"EditSearch", "search"},
            {"SoundGeneratorsPatchMaker", "patch maker"},    {"FileProgramBankNames", "bank names"},
        };
        for (const auto &[name, window] : windows) {
            opened.clear();
            Menus::choose(w, *Menus::item(w, QLatin1String(name)));
            QCOMPARE(opened, QStringList{QLatin1String(window)});
        }
    }

    void titlesSeparatorsAndTheBarsOwnItemReachNoHandler()
    {
        for (const char *name : MenuBindingTable::kUnbound) {
            const bool speech = QLatin1String(name) == QLatin1String("Help_HelpOnLine");
            install(speech ? Bar::SpeechBank : Bar::Edit);
            MenuItem *item = Menus::item(w, QLatin1String(name));
            QVERIFY2(item, name);
            QVERIFY2(!Menus::isEnabledIn(w, *item), name);
            QVERIFY2(!Menus::choose(w, *item), name);
        }
        install(Bar::Edit);
    }
};

RIR5_QTEST(MenuBindingTest)
#include "MenuBinding_qtest.moc"
