#pragma once
// The "Snapshots" window, the one view of the snapshot list: a click in the "Send" column
// auditions a snapshot, "Edit" makes it the edit program, the "Category" column and the name
// cell change it, the contextual menu copies it to or pastes from the library's copy buffer,
// and "File" saves, loads or clears the list. Closing only hides it.
#include <QTimer>
#include <QWidget>
#include <functional>

class List_BoxClass;
class QLabel;
class QPushButton;

class SNAP : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 387;
    static constexpr int Height = 389;
    static constexpr int MinHeight = 312;
    static constexpr int MaxHeight = 32000;
    enum Column { ColNo = 0, ColProgram, ColCategory, ColSend };
    enum Tag { TagCopy = 1, TagPaste, TagRename };
    enum FileTag { FileSave = 1, FileLoad, FileClear };

    // The one window, created (visible) on first use.
    static SNAP *instance();
    // The window when it exists (shown or hidden), without creating it.
    static SNAP *existing();
    ~SNAP() override;

    qint64 lastrow = 0;
    qint64 CurSnap = -1;

    List_BoxClass *SnGrid() const { return m_grid; }
    QLabel *Stat() const { return m_stat; }
    QPushButton *PushEdit() const { return m_edit; }
    QPushButton *PushSend() const { return m_send; }
    QPushButton *PushFile() const { return m_file; }
    QTimer *TimerStat() { return &m_timerStat; }

    void SnapList(qint64 index);
    void RenameOne(const QString &name);
    void SendOne();
    void ResizeMe();
    void mnuCopy();
    void mnuPaste();
    void mnuRename();
    void PushEdit_Action();
    void PushFile_Action();
    // The contextual menu's three texts for the current snapshot.
    QStringList contextTexts() const;
    void contextMenuAt(const QPoint &globalPos);

    // Renames a snapshot through the rename dialog (renwin Set_Rename, mode "SN") when that is
    // wired; unset: the row's name cell is opened for editing in place.
    static std::function<void(qint64 index)> &renameDialog();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SNAP(QWidget *parent = nullptr);
    void Event_Open();
    qint64 indexOfRow(int row) const;
    bool cellClick(int row, int column, bool contextual);
    void DoubleClick();
    void endNameEdit();
    void sendColumn(qint64 index);
    void addRow(qint64 index);

    List_BoxClass *m_grid = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_send = nullptr;
    QPushButton *m_file = nullptr;
    QLabel *m_stat = nullptr;
    QTimer m_timerStat;
};
