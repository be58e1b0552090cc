#pragma once
// The play-list panel: one of the instrument's four play lists at a time in a six-column list,
// four buttons that choose the list, "Insert Current", "Up" and "Down" to edit it in memory,
// an inert "Send", and a drawn scroll bar beside the list. The bank browser embeds it, hidden;
// every play-list dump redraws it. Edits are never written to a file nor sent.
#include <QWidget>
#include <array>

class LscrollClass;
class PlayListBox;
class PlayList_Class;
class QLabel;
class QvLBut;

class PlayListCont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 373;
    static constexpr int DesignHeight = 520;
    static constexpr int ListButtons = 4;

    explicit PlayListCont(QWidget *parent = nullptr);

    int Cur_Play = 0;
    bool Block = false;

    PlayListBox *Play() const { return m_play; }
    QLabel *Stat() const { return m_stat; }
    LscrollClass *LS() const { return m_ls; }
    QvLBut *BUT_list(int index) const;
    QvLBut *BUT_send() const { return m_send; }
    QvLBut *BUT_insert() const { return m_insert; }
    QvLBut *BUT_UP() const { return m_up; }
    QvLBut *BUT_DN() const { return m_down; }

    void BUT_list_Changed(int index);
    void BUT_UP_Changed();
    void BUT_DN_Changed();

    void ListNumbers();
    void DisplayList();
    void Reorder();
    void PlayCount();
    void AddToPlayListX(int, int, int) {}
    void InsertCurrent();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QvLBut *makeButton(const QRect &geometry, const QString &caption);
    PlayList_Class &shown() const;
    void showEntry(int row);
    // Exchanges the captions and numbers of two rows and entries, then selects `to`.
    void moveSelected(int from, int to);
    void Play_Change();

    PlayListBox *m_play = nullptr;
    QLabel *m_stat = nullptr;
    LscrollClass *m_ls = nullptr;
    std::array<QvLBut *, ListButtons> m_lists{};
    QvLBut *m_send = nullptr;
    QvLBut *m_insert = nullptr;
    QvLBut *m_up = nullptr;
    QvLBut *m_down = nullptr;
};
