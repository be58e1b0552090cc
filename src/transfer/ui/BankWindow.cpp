/*
 * Routes keyboard and mouse input for the bank windows. Key presses go through Event_KeyDown,
 * whose result decides whether the event is accepted, and presses in the watched list go through
 * the event filter to the derived class. A derived window registers its list and default button
 * itself; until it does, both pointers are null and their branches are skipped.
 */
#include "transfer/ui/BankWindow.h"

#include "menus/ui/Menus.h"
#include "midi/Key_Play_Module.h"
#include "widgets/DarkPanelStyle.h"
#include "widgets/List_BoxClass.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

BankWindow::BankWindow(const QString &title, MenuBar &bar)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    DarkPanelStyle::apply(*this);
    Menus::setMenuBar(this, bar);
    m_content = new QWidget(this);
    setCentralWidget(m_content);
    // Quit in this window's File menu closes this window only.
    Menus::addHandler(this, QStringLiteral("FileQuit"), [this] {
        close();
        return true;
    });
}

void BankWindow::watchContents(List_BoxClass *list)
{
    m_watched = list;
    list->viewport()->installEventFilter(this);
}

bool BankWindow::Event_KeyDown(const QString &text, int key)
{
    // Code 1 is the character Ctrl+A types; like Home, it must not reach the note player.
    if (key == Qt::Key_Home || (!text.isEmpty() && text.at(0).unicode() == 1))
        return false;
    if (key == Qt::Key_Escape) {
        // Closing only schedules the deletion, so keyPressEvent can still finish with this window
        // after the return.
        close();
        return false;
    }
    // Without a default button, Return falls through to the note player with its own text.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_default) {
        m_default->click();
        return true;
    }
    return !text.isEmpty() && Key_Play_Module::PlayNoteON(text);
}

void BankWindow::keyPressEvent(QKeyEvent *event)
{
    if (!Event_KeyDown(event->text(), event->key()))
        event->ignore();
}

bool BankWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_watched && watched == m_watched->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        const QPoint p = press->position().toPoint();
        return contentsMouseDown(p.x(), p.y(), press->button() == Qt::RightButton);
    }
    return QMainWindow::eventFilter(watched, event);
}
