#pragma once
// The frame both bank windows (bank loader, Save-as-SysEx) stand on: a document window that exists
// once, closes itself (and is deleted) by its close box, Escape or its File menu's Quit, plays
// typed keys on the instrument, presses its default button on Return, and hands a press in its
// contents list to contentsMouseDown before the list sees it.
#include <QMainWindow>
#include <QPointer>

class List_BoxClass;
class MenuBar;
class QPushButton;

class BankWindow : public QMainWindow
{
    Q_OBJECT
public:
    BankWindow(const QString &title, MenuBar &bar);

    // A typed key: Home does nothing, Escape closes, Return presses the default button, any other
    // key goes to the computer-keyboard note player. True when the key was used.
    bool Event_KeyDown(const QString &text, int key);

    // The one window of a kind: the open one, or a new one, shown.
    template <class W>
    static W &single(QPointer<W> &slot)
    {
        if (!slot) {
            slot = new W;
            slot->show();
        }
        return *slot;
    }

protected:
    QWidget *content() const { return m_content; }
    void watchContents(List_BoxClass *list);
    void setDefaultButton(QPushButton *button) { m_default = button; }
    // A press in the contents list; true when it is taken (the list does not see it).
    virtual bool contentsMouseDown(int x, int y, bool contextual) = 0;

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_content = nullptr;
    List_BoxClass *m_watched = nullptr;
    QPushButton *m_default = nullptr;
};
