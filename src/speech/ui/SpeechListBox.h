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
// - A row wider than the list wraps onto further lines: the widths are the layouts', and no
//   text is cut.
// - A row is either fixed text (AddRow) or live (AddLiveRow): a live row reads its text from the
//   model (liveText) each time it is drawn, read (Cell) or spoken, so it never shows an old value.
//   refreshShown repaints every shown speech list after a value changed anywhere.
// - The font is drawn at the pixel size the layouts were made for (a point of the design is one
//   pixel), so rows fit the fixed widths whatever the screen's resolution.
// The help text is the tooltip.
#include "widgets/WheelAccumulator.h"

#include <QListWidget>
#include <functional>

class SpeechListBox : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int FontPixels = 12;

    explicit SpeechListBox(QWidget *parent = nullptr);
    ~SpeechListBox() override;

    // The selected row, -1 for none.
    int ListIndex() const;
    // Selects row (the change is reported); -1 or a row outside the list clears the selection.
    void setListIndex(int row);
    int ListCount() const { return count(); }
    void AddRow(const QString &text);
    // Appends a row whose text is liveText(key) whenever it is drawn or read.
    void AddLiveRow(qint64 key);
    void DeleteAllRows();
    QString Cell(int row) const;
    QString helpText() const { return toolTip(); }
    // The font size for every speech list and button, in pixels.
    static void setFontPixels(QWidget &w, int pixels);

    // Repaints the rows (their live texts are read again).
    void refreshRows();
    // refreshRows on every speech list that is shown: the one road by which a change of a value,
    // from whatever source, reaches the rows on screen.
    static void refreshShown();

    // The host's key handler: the key text (SpeechKeys); true when it dealt with the key.
    std::function<bool(const QString &key)> keyDown;

signals:
    void lostFocus();

protected:
    // The text of the live row added with key; read on every paint and every Cell.
    virtual QString liveText(qint64 key) const;
    virtual void Event_Change() {}
    virtual void Event_GotFocus() {}
    // One wheel step: delta > 0 toward the user. True consumes the event.
    virtual bool Event_MouseWheel(int delta);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class SpeechLiveRow;
    void forgetCurrent();

    WheelAccumulator m_wheel;
};
