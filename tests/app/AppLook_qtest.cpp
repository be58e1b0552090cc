// The editor's one dark look, with the application's own start-up look applied: a menu open in
// the main window and in the bank manager (one highlight, separators without a stray mark), the
// search completer, the Program Bank Names window, the exit question and the other question
// boxes, Qt's own file dialog, the about panel, and the details of the tool windows (check
// boxes, tab pages, an empty template list, button captions). Each leaves a screenshot for the
// eye.
#include "AppWiring.h"
#include "mainwindow/WindowFixture.h"

#include "banks/ui/PRBK_cont.h"
#include "banks/ui/P_BANK.h"
#include "core/Declarations.h"
#include "library/ui/AddToWin.h"
#include "library/ui/CurtContainer.h"
#include "library/ui/SNAP.h"
#include "midi/ui/MIDI_IO.h"
#include "phantom/ui/PhanSnd.h"
#include "templates/ui/Flt_Lib_Win.h"
#include "templates/ui/SeqGridCont.h"
#include "templates/ui/Seq_Lib_Win.h"
#include "prefs/ui/PrefWin.h"
#include "editor/P3_FunctionsModule.h"
#include "generator/ui/SndMutCont.h"
#include "globals/ui/GlbWarning.h"
#include "widgets/QvLBut.h"
#include "transfer/ui/WriteProgContainer.h"
#include "transfer/ui/writesnd.h"
#include "core/Services.h"
#include "library/ui/ProgSearch.h"
#include "library/ui/V_SearchCombo.h"
#include "playlists/ui/BankPreview.h"
#include "prefs/ui/IntroCon.h"
#include "support/TestSupport.h"
#include "sysex/ui/DialogQuestionBox.h"
#include "sysex/ui/QtFileDialogs.h"
#include "widgets/DarkPanelStyle.h"

#include "core/App.h"
#include "support/QtTestMain.h"
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int kDarkest = 90; // lightness below which a surface reads as the dark panel

void save(const QImage &shot, const QString &name)
{
    QVERIFY(shot.save(TestSupport::outputDir() + QStringLiteral("/look_%1.png").arg(name)));
}

QColor highlight()
{
    return DarkPanelStyle::palette().color(QPalette::Highlight);
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

// The share of a picture's pixels that are dark: a dark window is dark almost everywhere.
double darkShare(const QImage &shot)
{
    qint64 dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += shot.pixelColor(x, y).lightness() < kDarkest ? 1 : 0;
    return double(dark) / double(qMax(1, shot.width() * shot.height()));
}

// Runs `look` on the modal dialog once it is up, then closes it with `close`.
void whenModalShown(std::function<void(QWidget &)> look)
{
    QTimer::singleShot(0, [look] {
        QWidget *modal = nullptr;
        QTest::qWaitFor([&modal] {
            modal = QApplication::activeModalWidget();
            return modal && modal->isVisible();
        });
        if (!modal)
            return;
        if (!QTest::qWaitForWindowExposed(modal))
            qWarning("the modal window was not shown in time; it is looked at as it is");
        look(*modal);
    });
}

// Opens the bar's menu titled `title` with a click and points at its first command, so that
// the command is drawn highlighted.
QMenu *openMenu(QMenuBar *bar, const QString &title)
{
    QAction *t = nullptr;
    for (QAction *a : bar->actions())
        if (a->text().remove(QLatin1Char('&')) == title)
            t = a;
    if (!t)
        return nullptr;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(t).center());
    QMenu *menu = t->menu();
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return nullptr;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->isEnabled() && !a->menu()) {
            QTest::mouseMove(menu, menu->actionGeometry(a).center());
            if (!QTest::qWaitFor([menu, a] { return menu->activeAction() == a; }, 300))
                menu->setActiveAction(a);
            break;
        }
    }
    return menu;
}

// The pixel that shows the highlight of the menu's active command: inside the band, left of
// any text.
QColor highlightShown(QMenu *menu, const QImage &shot)
{
    const QRect r = menu->actionGeometry(menu->activeAction());
    return shot.pixelColor(r.left() + 3, r.center().y());
}

// Every separator of a menu is one clean rule: its marked pixels lie on at most two adjacent
// rows, each one unbroken run over the same span, with nothing drawn apart from it (such as a
// caption at its left end).
void verifyCleanSeparators(QMenu *menu, const QImage &shot)
{
    const auto marks = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 6;
    };
    int separators = 0;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            continue;
        ++separators;
        // Inside the menu's frame; the ground taken just above the strip, where the command
        // before it (never the highlighted first one) shows the menu's background.
        const QRect r = menu->actionGeometry(a).adjusted(2, 0, -2, 0);
        const QColor blank = shot.pixelColor(r.center().x(), r.top() - 2);
        QList<int> rows;
        QList<QPair<int, int>> spans;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            int first = -1, last = -1, marked = 0;
            for (int x = r.left(); x <= r.right(); ++x) {
                if (!marks(shot.pixelColor(x, y), blank))
                    continue;
                if (first < 0)
                    first = x;
                last = x;
                ++marked;
            }
            if (marked == 0)
                continue;
            rows << y;
            spans << qMakePair(first, last);
            QVERIFY2(marked == last - first + 1,
                     qPrintable(QStringLiteral("%1: separator row %2 has %3 marked pixels between x %4 and %5")
                                    .arg(menu->title()).arg(y - r.top()).arg(marked).arg(first).arg(last)));
        }
        QVERIFY2(!rows.isEmpty() && rows.size() <= 2 && rows.last() - rows.first() == rows.size() - 1,
                 qPrintable(QStringLiteral("%1: the separator at %2 marks %3 rows")
                                .arg(menu->title()).arg(r.top()).arg(rows.size())));
        QVERIFY2(std::abs(spans.first().first - spans.last().first) <= 2
                     && std::abs(spans.first().second - spans.last().second) <= 2,
                 qPrintable(QStringLiteral("%1: the separator at %2 has marks apart from its rule (x %3..%4 and %5..%6)")
                                .arg(menu->title()).arg(r.top()).arg(spans.first().first).arg(spans.first().second)
                                .arg(spans.last().first).arg(spans.last().second)));
    }
    QVERIFY2(separators > 0, qPrintable(menu->title()));
}

// The pixels along the edge of r (in shot) that stand out from ground: their lightness differs
// by at least kEdgeContrast. Answers their share of the edge.
constexpr int kEdgeContrast = 40;
double edgeContrast(const QImage &shot, const QRect &r, const QColor &ground)
{
    int standing = 0, all = 0;
    const auto take = [&](int x, int y) {
        ++all;
        standing += std::abs(shot.pixelColor(x, y).lightness() - ground.lightness()) >= kEdgeContrast ? 1 : 0;
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        take(x, r.top());
        take(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        take(r.left(), y);
        take(r.right(), y);
    }
    return double(standing) / double(qMax(1, all));
}

// The face just left of r (or above it, at the window's left edge).
QColor groundBeside(const QImage &shot, const QRect &r)
{
    return r.left() >= 3 ? shot.pixelColor(r.left() - 3, r.center().y()) : shot.pixelColor(r.center().x(), r.top() - 3);
}

// Every shown check box's square has an edge that stands out from the face around it.
void verifyCheckBoxesStandOut(QWidget *window, const QImage &shot, const QString &name, QStringList &faults)
{
    for (QCheckBox *box : window->findChildren<QCheckBox *>()) {
        if (!box->isVisibleTo(window))
            continue;
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box)
                                 .translated(box->mapTo(window, QPoint(0, 0)));
        const QColor ground = groundBeside(shot, square);
        const double share = edgeContrast(shot, square, ground);
        if (share < 0.6)
            faults << QStringLiteral("%1: the check box square at (%2, %3) hardly stands out from %4 (%5 of its edge)")
                          .arg(name).arg(square.x()).arg(square.y()).arg(ground.name()).arg(share);
    }
}

// Every tab page shows the window's own background (taken just outside the tab widget).
void verifyTabPagesLikeTheWindow(QWidget *window, const QImage &shot, const QString &name, QStringList &faults)
{
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const QColor ground = shot.pixelColor(tabs->mapTo(window, QPoint(-3, -3)));
        QWidget *page = tabs->currentWidget();
        if (!page)
            continue;
        // A place of the page where no control of the window lies.
        QPoint free(-1, -1);
        for (int y = 4; y < page->height() - 4 && free.x() < 0; y += 4)
            for (int x = 4; x < page->width() - 4 && free.x() < 0; x += 4) {
                const QPoint at = page->mapTo(window, QPoint(x, y));
                if (window->childAt(at) == page)
                    free = at;
            }
        if (free.x() < 0) {
            faults << QStringLiteral("%1: no free place on the tab page").arg(name);
            continue;
        }
        const QColor shown = shot.pixelColor(free);
        if (!near(shown, ground))
            faults << QStringLiteral("%1: the tab page is %2, the window %3").arg(name, shown.name(), ground.name());
    }
}

// A drawn button's caption keeps clear of the button's ends: the pixels its caption changes
// (against the same button drawn without one) lie at least kCaptionRoom pixels inside.
constexpr int kCaptionRoom = 4;
void verifyCaptionsClearOfTheEnds(QWidget *window, const QString &name, QStringList &faults)
{
    for (QvLBut *b : window->findChildren<QvLBut *>()) {
        if (!b->isVisibleTo(window) || b->Caption.isEmpty() || b->Style != QvLBut::StyleSilver18)
            continue;
        const QImage face = b->grab().toImage();
        const QString caption = b->Caption;
        b->Caption.clear();
        const QImage bare = b->grab().toImage();
        b->Caption = caption;
        b->update();
        int first = face.width(), last = -1;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                if (face.pixel(x, y) != bare.pixel(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        if (last < 0 || first < kCaptionRoom || last > face.width() - 1 - kCaptionRoom)
            faults << QStringLiteral("%1: \"%2\" spans x %3..%4 of %5").arg(name, b->Caption).arg(first).arg(last).arg(face.width());
    }
}

} // namespace

class AppLookTest : public QObject
{
    Q_OBJECT

    LoopbackTransport *loop = nullptr;
    EditX::Window *w = nullptr;

private slots:
    void initTestCase()
    {
        // The stores this test reads and writes: in a folder of its own, not the shared test home,
        // where another test may just have left a damaged store (whose message would wait here).
        qputenv("XDG_CONFIG_HOME", TestSupport::makeTempDir(QStringLiteral("app-look")).toLocal8Bit());
        // As the editor starts: the look first, then the wiring and the window.
        DarkPanelStyle::applyToApplication();
        AppWiring::connectAll();
        Declarations::MACX = true; // as every start sets it
        loop = WindowFixture::startLoopbackMidi();
        QVERIFY(loop);
    }

    void init()
    {
        if (!w)
            return;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    // The main window as the editor starts it (made and opened, then shown): the program
    // editor above the bank browser, whose curtain lies over all of it, also after a resize.
    void theCurtainCoversTheBrowserFromTheStart()
    {
        w = &WindowFixture::freshWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        PRBK_cont *browser = PRBK_cont::instance();
        QVERIFY(browser && browser->isVisible());
        QVERIFY(Bank_Module::DIMMER_PRX);
        save(w->grab().toImage(), QStringLiteral("start_editor_view"));
        QVERIFY(browser->COURTAIN()->isVisible());
        QCOMPARE(browser->COURTAIN()->geometry(), browser->rect());
        w->setContentSize(1074, 670);
        QTRY_COMPARE(w->content()->size(), QSize(1074, 670));
        QCOMPARE(browser->COURTAIN()->geometry(), browser->rect());
    }

    // A menu of the main window and one of the bank manager: dark, with the one highlight of
    // the application, and separators drawn as clean rules.
    void menusShareOneLook()
    {
        QMenu *main = openMenu(w->menuBar(), QStringLiteral("File"));
        QVERIFY(main);
        const QImage mainShot = main->grab().toImage();
        save(mainShot, QStringLiteral("menu_main_window"));
        const QColor mainHighlight = highlightShown(main, mainShot);
        verifyCleanSeparators(main, mainShot);
        QVERIFY2(darkShare(mainShot) > 0.6, qPrintable(QString::number(darkShare(mainShot))));
        main->close();

        P_BANK::Window &bank = P_BANK::P_BANK();
        bank.ShowMe();
        QTRY_VERIFY(bank.isVisible());
        bank.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bank));
        QMenu *manager = openMenu(bank.menuBar(), QStringLiteral("File"));
        QVERIFY(manager);
        const QImage managerShot = manager->grab().toImage();
        save(managerShot, QStringLiteral("menu_bank_manager"));
        const QColor managerHighlight = highlightShown(manager, managerShot);
        verifyCleanSeparators(manager, managerShot);
        manager->close();
        save(bank.grab().toImage(), QStringLiteral("bank_manager"));
        bank.close();

        QVERIFY2(near(mainHighlight, highlight()), qPrintable(mainHighlight.name()));
        QVERIFY2(near(managerHighlight, highlight()), qPrintable(managerHighlight.name()));
    }

    // The search's completion list drops down dark, its match on the highlight.
    void theCompleterIsDark()
    {
        ProgSearch *search = ProgSearch::instance();
        search->show();
        QVERIFY(QTest::qWaitForWindowExposed(search));
        V_SearchCombo *combo = search->SearchBox_prg();
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("b"));
        QAbstractItemView *popup = combo->completer()->popup();
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Down);
        const QImage shot = popup->grab().toImage();
        save(shot, QStringLiteral("search_completer"));
        save(search->grab().toImage(), QStringLiteral("search_window"));
        const QColor field = shot.pixelColor(shot.width() - 24, shot.height() - 4);
        QVERIFY2(field.lightness() < kDarkest, qPrintable(field.name()));
        QVERIFY2(near(popup->palette().color(QPalette::Highlight), highlight()),
                 qPrintable(popup->palette().color(QPalette::Highlight).name()));
        popup->hide();
        search->close();
    }

    // "Program Bank Names": the window and its text area dark, the listing light on it.
    void theBankNamesWindowIsDark()
    {
        BankPreview::open();
        BankPreview *names = BankPreview::instance();
        QVERIFY(QTest::qWaitForWindowExposed(names));
        QTest::mouseClick(names->QvLButU(), Qt::LeftButton);
        QVERIFY(!names->Result.isEmpty());
        const QImage shot = names->grab().toImage();
        save(shot, QStringLiteral("bank_names"));
        QPlainTextEdit *text = names->EditField1();
        const QImage field = text->viewport()->grab().toImage();
        QVERIFY2(darkShare(field) > 0.7, qPrintable(QString::number(darkShare(field))));
        QVERIFY2(text->palette().color(QPalette::Text).lightness() > 160,
                 qPrintable(text->palette().color(QPalette::Text).name()));
        QVERIFY2(darkShare(shot) > 0.6, qPrintable(QString::number(darkShare(shot))));
        names->close();
    }

    // The exit question (a plain system box with Yes and No) and the editor's own question box
    // come up in the dark palette.
    void questionBoxesAreDark()
    {
        QImage exitShot, askShot;
        QString exitText;
        whenModalShown([&](QWidget &box) {
            exitShot = box.grab().toImage();
            if (auto *m = qobject_cast<QMessageBox *>(&box)) {
                exitText = m->text();
                m->button(QMessageBox::No)->click();
            }
        });
        QVERIFY(!Services::askYesNo(QStringLiteral("Are you sure you want to exit?")));
        QCOMPARE(exitText, QStringLiteral("Are you sure you want to exit?"));
        save(exitShot, QStringLiteral("exit_question"));
        QVERIFY2(darkShare(exitShot) > 0.6, qPrintable(QString::number(darkShare(exitShot))));

        whenModalShown([&](QWidget &box) {
            askShot = box.grab().toImage();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        DialogQuestionBox questions(w);
        QCOMPARE(questions.ask(QStringLiteral("Replace the bank?"), true, true, true), 1);
        save(askShot, QStringLiteral("question_box"));
        QVERIFY2(darkShare(askShot) > 0.6, qPrintable(QString::number(darkShare(askShot))));
    }

    // A notice's sign is the style's own drawing, never the desktop's icon theme (whose files are
    // read from disk while the window waits), and its button carries its word alone: over a theme
    // whose every picture is magenta, no box shows magenta, and each shows its sign.
    void aBoxDrawsItsOwnSign()
    {
        QTemporaryDir themes;
        QVERIFY(themes.isValid());
        const QString theme = themes.path() + QStringLiteral("/magenta");
        QVERIFY(QDir().mkpath(theme + QStringLiteral("/32x32")));
        QFile index(theme + QStringLiteral("/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=magenta\nDirectories=32x32\n\n[32x32]\nSize=32\nType=Fixed\n");
        index.close();
        QImage magenta(32, 32, QImage::Format_ARGB32);
        magenta.fill(Qt::magenta);
        for (const char *name : {"dialog-information", "dialog-warning", "dialog-error", "dialog-question",
                                 "dialog-ok", "dialog-ok-apply", "dialog-cancel", "dialog-yes", "dialog-no"})
            QVERIFY(magenta.save(theme + QStringLiteral("/32x32/%1.png").arg(QLatin1String(name))));
        const QStringList searchPaths = QIcon::themeSearchPaths();
        const QString themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("magenta"));
        // The theme is there to be found.
        QVERIFY(!QIcon::fromTheme(QStringLiteral("dialog-information")).isNull());

        const struct {
            QMessageBox::Icon sign;
            const char *name;
        } boxes[] = {
            {QMessageBox::Information, "information"},
            {QMessageBox::Warning, "warning"},
            {QMessageBox::Critical, "critical"},
            {QMessageBox::Question, "question"},
        };
        QStringList faults;
        for (const auto &b : boxes) {
            QMessageBox box(b.sign, QString(), QStringLiteral("The MIDI port RIR5:SOUND has gone."),
                            QMessageBox::Ok | QMessageBox::Cancel, w);
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            const QImage sign = box.iconPixmap().toImage();
            int magentaPixels = 0, drawn = 0;
            for (int y = 0; y < sign.height(); ++y) {
                for (int x = 0; x < sign.width(); ++x) {
                    const QColor c = sign.pixelColor(x, y);
                    magentaPixels += near(c, Qt::magenta) ? 1 : 0;
                    drawn += c.alpha() > 200 ? 1 : 0;
                }
            }
            if (magentaPixels != 0 || drawn < sign.width() * sign.height() / 3)
                faults << QStringLiteral("%1: %2 magenta, %3 drawn of %4").arg(QLatin1String(b.name)).arg(magentaPixels)
                              .arg(drawn).arg(sign.width() * sign.height());
            for (QMessageBox::StandardButton button : {QMessageBox::Ok, QMessageBox::Cancel}) {
                if (!box.button(button)->icon().isNull())
                    faults << QStringLiteral("%1: a button with a picture").arg(QLatin1String(b.name));
            }
            save(box.grab().toImage(), QStringLiteral("box_%1").arg(QLatin1String(b.name)));
            box.close();
        }
        QIcon::setThemeName(themeName);
        QIcon::setThemeSearchPaths(searchPaths);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The open dialog is Qt's own, in the dark palette.
    void theFileDialogIsQtsOwnAndDark()
    {
        QImage shot;
        bool qtsOwn = false;
        whenModalShown([&](QWidget &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            qtsOwn = files != nullptr;
            QTest::qWait(100);
            shot = dialog.grab().toImage();
            if (files)
                files->reject();
            else
                dialog.close();
        });
        QtFileDialogs dialogs(w);
        QVERIFY(dialogs.openFile(QStringLiteral("Load Program Bank"), QStringLiteral("Banks (*.syx)"), QString()).isEmpty());
        QVERIFY(qtsOwn);
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        save(shot, QStringLiteral("file_dialog"));
        QVERIFY2(darkShare(shot) > 0.6, qPrintable(QString::number(darkShare(shot))));
    }

    // The tool windows that follow the dark appearance (write dialog, add to library,
    // snapshots, phantom banks, MIDI set-up, filter templates) are dark throughout.
    void toolWindowsAreDark()
    {
        const auto look = [](QWidget *window, const QString &name) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QImage shot = window->grab().toImage();
            save(shot, name);
            QVERIFY2(darkShare(shot) > 0.6, qPrintable(name + QStringLiteral(" %1").arg(darkShare(shot))));
            window->close();
        };
        // The program category of the write dialog stands out from the dark face.
        QLabel *category = writesnd::writesnd().WriteProg->Categ;
        const int contrast = category->palette().color(QPalette::WindowText).lightness()
                             - writesnd::writesnd().palette().color(QPalette::Window).lightness();
        QVERIFY2(contrast >= 80, qPrintable(category->palette().color(QPalette::WindowText).name()));
        look(&writesnd::writesnd(), QStringLiteral("write_dialog"));
        look(AddToWin::instance(), QStringLiteral("add_to_library"));
        look(SNAP::instance(), QStringLiteral("snapshots"));
        look(&PhanSnd::PhanSnd(), QStringLiteral("phantom_banks"));
        look(MIDI_IO::instance(), QStringLiteral("midi_setup"));
        look(Flt_Lib_Win::Flt_Lib_Win(), QStringLiteral("filter_templates"));
    }

    // What the eye catches on the tool windows: each check box's square stands out from the
    // face around it, each tab page has its window's background, an empty template list keeps
    // the list's frame, and the silver buttons' captions keep clear of their ends.
    void toolWindowDetails()
    {
        // The template windows are looked at with empty stores, whatever an earlier test left in
        // the test home (a damaged store would stop the window's start on its message).
        for (const char *store : {"rir5seqlib.ini", "rir5fltlib.ini"})
            QFile::remove(App::path_Preferences() + QLatin1String(store));
        QStringList faults;
        const auto look = [&faults](QWidget *window, const QString &name) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            if (auto *templates = qobject_cast<TemplateWindow *>(window)) {
                templates->grid()->SeqTemp_Reset();
                templates->face()->repaint();
            }
            const QImage shot = window->grab().toImage();
            save(shot, name);
            verifyCheckBoxesStandOut(window, shot, name, faults);
            verifyTabPagesLikeTheWindow(window, shot, name, faults);
            verifyCaptionsClearOfTheEnds(window, name, faults);
            // A template window with no template shows its list empty, framed like the list.
            if (auto *templates = qobject_cast<TemplateWindow *>(window); templates && templates->grid()->isHidden()) {
                const SeqGridCont *grid = templates->grid();
                const QRect list = QRect(grid->mapTo(window, QPoint(0, 0)),
                                         QSize(grid->width() - SeqGridCont::StripWidth, grid->height()));
                const QColor ground = groundBeside(shot, list);
                const double share = edgeContrast(shot, list, ground);
                if (share < 0.9)
                    faults << QStringLiteral("%1: the empty list at (%2, %3) has no frame on %4 (%5 of its edge)")
                                  .arg(name).arg(list.x()).arg(list.y()).arg(ground.name()).arg(share);
            }
            window->close();
        };
        look(Seq_Lib_Win::Seq_Lib_Win(), QStringLiteral("sequencer_templates"));
        look(Flt_Lib_Win::Flt_Lib_Win(), QStringLiteral("filter_templates_empty"));
        look(PrefWin::openWindow(), QStringLiteral("preferences"));
        look(&writesnd::writesnd(), QStringLiteral("write_dialog_details"));
        look(AddToWin::instance(), QStringLiteral("add_to_library_details"));
        look(MIDI_IO::instance(), QStringLiteral("midi_setup_details"));
        look(BankPreview::instance(), QStringLiteral("bank_names_details"));
        look(GlbWarning::instance(), QStringLiteral("globals_notice_details"));
        // The one check box of the main window, on the Program Genetics pane.
        QVERIFY(w);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeGenerator);
        QVERIFY(w->SndMut() && w->SndMut()->isVisible());
        const QImage genetics = w->grab().toImage();
        save(genetics, QStringLiteral("program_genetics_details"));
        verifyCheckBoxesStandOut(w, genetics, QStringLiteral("program_genetics"), faults);
        P3_FunctionsModule::OrganizeEdit(P3_FunctionsModule::kTypeEditor);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The about panel over the main window, for the eye.
    void theAboutPanel()
    {
        Splach_Support::ShowAbout();
        auto *panel = qobject_cast<IntroCon *>(w->IntroPanel());
        QVERIFY(panel && panel->isVisible());
        save(w->grab().toImage(), QStringLiteral("about_panel"));
        panel->HideMe();
    }

    // A menu bar too narrow for its menus shows the double arrow that opens the rest, drawn in
    // the text colour on the dark bar.
    void aNarrowMenuBarShowsItsArrows()
    {
        QWidget host;
        DarkPanelStyle::apply(host);
        auto *bar = new QMenuBar(&host);
        for (const char *title : {"File", "Edit", "Program", "Banks", "Tools", "Window", "Help"})
            bar->addMenu(QString::fromLatin1(title));
        host.resize(140, bar->sizeHint().height());
        bar->resize(host.size());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto *arrows = bar->findChild<QToolButton *>();
        QVERIFY(arrows);
        QTRY_VERIFY(arrows->isVisible());
        QVERIFY(!arrows->icon().isNull());
        const QImage shot = host.grab().toImage();
        save(shot, QStringLiteral("menu_bar_arrows"));
        const QImage button = shot.copy(arrows->geometry());
        int light = 0;
        for (int y = 0; y < button.height(); ++y) {
            for (int x = 0; x < button.width(); ++x)
                light += QColor(button.pixel(x, y)).lightness() > 150 ? 1 : 0;
        }
        QVERIFY2(light >= 6, qPrintable(QString::number(light)));
    }
};

RIR5_QTEST(AppLookTest)
#include "AppLook_qtest.moc"
