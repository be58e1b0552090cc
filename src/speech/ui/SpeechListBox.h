#pragma once
// The one list box of every speech list: one column of text rows, one selected row or none.
// - A change of the selected row is reported at once (Event_Change), also when code sets it
//   and when the rows are removed.
// - A key goes first to the host (keyDown; true = handled). Unhandled, the list moves its
//   selection on Up, Down, Home, End and the page keys and lets Tab move the focus; every other
//   key (letters, Left, Right) passes to the host widget, so letters reach the note player.
//   There is no type-ahead.
// - Losing the focus to another control of the window raises lostFocus; deactivating the
//   window does not.
// - The wheel goes to Event_MouseWheel one step at a time (the project's wheel rule); the list
//   scrolls as well unless that answers true.
// The help text is the tooltip.
#include "widgets/WheelAccumulator.h"

#include <QListWidget>
#include <functional>

class SpeechListBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int FontPoints = 12;

    explicit SpeechListBox(QWidget *parent = nullptr);

    // The selected row, -1 for none.
    int ListIndex() const;
    // Selects row (the change is reported); -1 or a row outside the list clears the selection.
    void setListIndex(int row);
    int ListCount() const { return count(); }
    void AddRow(const QString &text);
    void DeleteAllRows();
    QString Cell(int row) const;
    void setCell(int row, const QString &text);
    QString helpText() const { return toolTip(); }

    // The host's key handler: the key text (SpeechKeys); true when it dealt with the key.
    std::function<bool(const QString &key)> keyDown;

signals:
    void lostFocus();

protected:
    virtual void Event_Change() {}
    virtual void Event_GotFocus() {}
    // One wheel step: delta > 0 toward the user. True consumes the event.
    virtual bool Event_MouseWheel(int delta);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void forgetCurrent();

    WheelAccumulator m_wheel;
};
