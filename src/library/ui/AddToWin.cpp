/*
 * Shows a small window in which a program's name and category can be edited before the program
 * goes into the library. setUp() loads the program into ATL and its category into categX, a press
 * on either category label opens the category choice, and OK writes both edits into ATL and passes
 * the record on. Cancel closes the window without using them. The window deletes itself on
 * closing, and g_dialog then becomes null, so instance() builds a new one the next time.
 */
#include "library/ui/AddToWin.h"

#include "core/Services.h"
#include "library/LibraryHooks.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"
#include "library/ui/BankListViews.h"
#include "library/ui/ListBox_ProgLib_Class.h"
#include "core/ZZZZZ.h"
#include "widgets/DarkPanelStyle.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {
// A QPointer and not a plain pointer, because Qt deletes the window on close and a plain pointer
// would be left dangling.
QPointer<AddToWin> g_dialog;
const QColor kCategoryBlue(0, 0, 64);
constexpr int kLabelPixels = 12;
constexpr int kButtonPixels = 11;

} // namespace

AddToWin *AddToWin::instance()
{
    if (!g_dialog) {
        g_dialog = new AddToWin;
        g_dialog->show();
    }
    return g_dialog;
}

// Unlike instance(), this creates nothing and gives null when there is no window.
AddToWin *AddToWin::existing()
{
    return g_dialog;
}

// CustomizeWindowHint turns off the default title bar buttons, and no close button is asked for
// here.
AddToWin::AddToWin(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(Width, Height);
    DarkPanelStyle::apply(*this);
    QFont label = font();
    label.setPixelSize(kLabelPixels);
    QFont buttons = font();
    buttons.setPixelSize(kButtonPixels);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setGeometry(71, 83, 69, 22);
    m_cancel->setFont(buttons);
    m_cancel->setAutoDefault(false);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(152, 83, 69, 22);
    m_ok->setFont(buttons);
    m_ok->setDefault(true);
    m_heading = new QLabel(QStringLiteral("Add To Librarian:"), this);
    m_heading->setGeometry(42, 8, 209, 20);
    m_heading->setFont(label);
    m_text = new QLineEdit(this);
    m_text->setGeometry(42, 29, 209, 23);
    m_text->setFont(label);
    m_categ = new QLabel(QStringLiteral("Category"), this);
    m_categ->setGeometry(163, 55, 108, 20);
    QFont bold = label;
    bold.setBold(true);
    m_categ->setFont(bold);
    // The form's dark blue reads on a light window only; in dark mode the default text colour.
    if (!DarkPanelStyle::isDark(*this)) {
        QPalette pal = m_categ->palette();
        pal.setColor(QPalette::WindowText, kCategoryBlue);
        m_categ->setPalette(pal);
    }
    m_categ1 = new QLabel(QStringLiteral("Program Category:"), this);
    m_categ1->setGeometry(40, 55, 111, 20);
    m_categ1->setFont(label);
    // QLabel has no clicked signal, so presses on both labels are caught in eventFilter().
    m_categ->installEventFilter(this);
    m_categ1->installEventFilter(this);
    connect(m_ok, &QPushButton::clicked, this, &AddToWin::PushButton2_Action);
    connect(m_cancel, &QPushButton::clicked, this, &AddToWin::PushButton1_Action);
    // Default buttons react to Enter inside a QDialog; this is a plain QWidget, so Enter in the
    // name field is connected to OK directly.
    connect(m_text, &QLineEdit::returnPressed, this, &AddToWin::PushButton2_Action);
}

// Resets everything the window shows, so one window can serve several programs in turn; a later
// call replaces edits that were not confirmed.
void AddToWin::setUp(const QVL_PROGRAM &program, const QString &heading)
{
    ATL = QVL_PROGRAM();
    ATL.SetData(program.Data());
    TypeX = 0;
    m_heading->setText(heading);
    // The program's own category is the starting value, and OK uses it when the user picks no
    // other.
    categX = ATL.Cat();
    m_text->setText(ATL.nameText().trimmed());
    m_categ->setText(ATL.Category());
    m_categ->show();
    // Shown and centred on the main screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(Width / 2, Height / 2));
    show();
    raise();
    m_text->setFocus();
}

void AddToWin::AddToLib(const QVL_PROGRAM &program)
{
    setUp(program, QStringLiteral("Add To Librarian:"));
}

void AddToWin::AddToSnap(const QVL_PROGRAM &program)
{
    setUp(program, QStringLiteral("Add Program Snap Shot:"));
}

void AddToWin::PopCatAP()
{
    const qint64 chosen = LibraryHooks::popCategory();
    // A result outside the named categories changes nothing. A valid one goes to categX and the
    // label, and ATL takes it when OK is pressed.
    if (chosen < 0 || chosen >= Library_Class::NamedCategories)
        return;
    categX = chosen;
    m_categ->setText(NewLibrary_Module::PLIB().Cat_Label[int(categX)]);
}

void AddToWin::PushButton2_Action()
{
    // Name and category have to be set before Data() is read, or the stored record would carry the
    // old ones.
    ATL.SetNameA(m_text->text());
    ATL.SetCat(int(categX));
    QByteArray image = ATL.Data();
    const qint64 category = categX;
    if (TypeX == 0) {
        // With speech on, the speech window's library list takes the program; otherwise the bank
        // manager's list does, if the hook that opens it is set. Without a list, the record goes
        // straight to the store, provided it has the full program size.
        ListBox_ProgLib_Class *list = BankListViews::speechOn() ? BankListViews::speechLibGrid() : nullptr;
        if (!BankListViews::speechOn() && BankListViews::hosts().openBankManagerLibrary)
            list = BankListViews::hosts().openBankManagerLibrary();
        if (list) {
            list->fun_Add_Program(image, category);
        } else if (image.size() == QVL_PROGRAM::Size) {
            // The bank manager has not been opened in this run: the store takes the program directly.
            Library_Class &lib = NewLibrary_Module::PLIB();
            lib.AddItem(image, category);
            // Made current before the notification, so lists that refresh on it can already show
            // the category that received the program.
            lib.Current_Cat = category;
            LibraryHooks::libraryChanged();
            ZZZZZ::Notice(QStringLiteral("Added to the library in \"") + lib.Cat_Label[int(category)]
                          + QStringLiteral("\"."));
        }
    }
    close();
}

void AddToWin::PushButton1_Action()
{
    close();
}

// Any mouse button counts, and the event still goes on to the base class after the choice is made.
bool AddToWin::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_categ || watched == m_categ1) && event->type() == QEvent::MouseButtonPress)
        PopCatAP();
    return QWidget::eventFilter(watched, event);
}

void AddToWin::keyPressEvent(QKeyEvent *event)
{
    // Escape presses nothing: only OK and Cancel end the dialog.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event keeps Qt from passing the key on to a parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
