#pragma once
// A list whose rows stand for slots of the bank memory (bank, program): filled with one bank,
// or with every program of a category, with the arpeggiator on, or in unison. It tells its host
// of selections and menu clicks in terms of the row's bank and program. The bank list panel's
// grids, the bank browser and the generator's offspring lists stand on it.
#include "library/ui/ProgramRowList.h"

#include <functional>

class List_Box_Class : public ProgramRowList
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<void(qint64 bank, qint64 program)> ACTION;
        std::function<void()> OpenMe;
        std::function<void(qint64 bank, qint64 program, int x, int y)> Pop_Menu;
        std::function<void(qint64 bank, qint64 program, int x, int y)> Pop_Cat;
        std::function<qint64(qint64 row)> get_BankNo;
        std::function<qint64(qint64 row)> get_ProgNo;
        // Paints a row; unset: the program's own row from the bank memory.
        std::function<void(QPainter &g, int row, bool selected, int w, int h)> paintCell;
        // Drags out of and into the list; unset: the list takes no part in drags.
        std::function<void(int row)> dragRow;
        std::function<void(int row)> dragOver;
        std::function<void(int row)> drop;
    };
    static constexpr int PopCatFromRight = 70;
    static constexpr int PopCatBelow = 20;

    explicit List_Box_Class(QWidget *parent = nullptr);
    Host &host() { return m_host; }

    QList<qint64> BANK;
    QList<qint64> PROG;
    bool blocked = false;

    void Add_Row(qint64 bank, qint64 program);
    void Populate_Bank(qint64 bank);
    void Populate_Cat(qint64 category);
    void Populate_Arp();
    void Populate_Unison();
    void setListindex(qint64 row);
    void RefreshMe();
    void Change_View(qint64 mode);
    qint64 bankOf(qint64 row) const;
    qint64 programOf(qint64 row) const;
    // Makes the list one of the bank list panel's grids: its drags carry "drag prx prg" with
    // `bank`, and drops on it go to the controller's bank drop.
    void routeAsBankGrid(qint64 bank);
    // Room kept at the right of the expanded rows for their marks (the bank grids keep 24).
    void setExpandedInset(int inset) { m_expandedInset = inset; }

protected:
    void paintRow(QPainter &g, int row, bool selected, int w, int h) override;
    void contextClick(const QPoint &pos) override;
    bool cellClick(int row, const QPoint &inCell) override;
    void selectionChange() override;
    void rowDragStart(int row) override;
    void dragOverRow(int row) override;
    void dropAt(const QPoint &pos) override;
    void openList() override;

private:
    template <typename Test>
    void populate(Test test);
    Host m_host;
    int m_expandedInset = 0;
};
