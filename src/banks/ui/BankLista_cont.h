#pragma once
// The bank list panel: the whole bank memory (banks 0..31) as 32 program grids side by side,
// grid k showing bank k. Its open loads the bank memory at start; it lays the grids out in one
// row of 32 or two rows of 16 under their bank captions, and takes dropped all-banks files.
// One per main window, as the bank browser's BankHolder.
#include "library/ui/List_Box_Class.h"

#include <QWidget>
#include <functional>

class QMimeData;
class QTimer;

class BankLista_cont : public QWidget
{
    Q_OBJECT
public:
    // One grid: a program list whose rows are the 16 slots of the bank given by its index.
    class PgGridClass : public List_Box_Class
    {
    public:
        PgGridClass(qint64 index, QWidget *parent);
        qint64 index() const { return m_index; }

    private:
        qint64 m_index;
    };

    // What the panel calls outside its layer (tests replace them).
    struct Hooks
    {
        // The bank slot's context menu with the slot's trimmed name (ModPop::ProgBankMenu).
        std::function<void(const QString &name, int bank, int program)> progBankMenu;
    };
    static Hooks &hooks();

    static constexpr int kGrids = 32;
    static constexpr int kRows = 16;
    static constexpr int kGridWidth = 230;
    static constexpr int kGridStep = 240;
    static constexpr int kTop = 20;
    static constexpr int kExchangeMs = 500;
    static constexpr int kExpandedInset = 24;

    explicit BankLista_cont(QWidget *parent = nullptr);

    QTimer *TimerEX() const { return m_timerEX; }
    // The grid of bank i (0..31); nullptr for any other index.
    List_Box_Class *PgGrid(qint64 i) const;
    // Left edge of bank `bank`'s grid within the panel.
    int gridLeft(qint64 bank) const;

    // Stores the layout mode (0 one row, 1 two rows) and lays the grids out; a negative mode
    // changes nothing.
    void setGridMode(qint64 mode);
    // Loads the bank memory (once per start), lays the grids out, accepts dropped files.
    void Event_Open();
    // Every key goes to the computer-keyboard player and counts as handled.
    bool Event_KeyDown(const QString &key);
    // A dropped all-banks file goes to the bank loader; only the first file is read.
    void Event_DropObject(const QList<QUrl> &files);

    void TimerEX_Action();
    void PgGrid_ACTION(List_Box_Class *grid, qint64 bank, qint64 program);
    void PgGrid_Pop_Cat(List_Box_Class *grid, qint64 bank, qint64 program, int x, int y);
    void PgGrid_Pop_Menu(List_Box_Class *grid, qint64 bank, qint64 program, int x, int y);
    void PgGrid_OpenMe(PgGridClass *grid);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createControls();
    void PositionAllGrids();
    int getGridH() const;
    static bool isAllBanksFile(const QUrl &url);
    bool takesFiles(const QMimeData *data) const;

    QTimer *m_timerEX = nullptr;
    QList<PgGridClass *> m_grids;
    bool m_acceptsFiles = false;
};
