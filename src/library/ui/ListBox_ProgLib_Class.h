#pragma once
// The list of the library's current category (the bank managers' LibGrid): row i is item i of
// Current_Cat, painted from the store at every paint. With auto audition off each row carries a
// send spot that sends the row's program to the instrument; with it on, selecting a row does.
// Operations on the library go through LibraryOps with the list's selected rows; the change
// they announce (LibraryHooks::libraryChanged) is the hosts' cue to show the category again.
#include "library/ui/ProgramRowList.h"

#include <QByteArray>
#include <functional>

class ListBox_ProgLib_Class : public ProgramRowList
{
    Q_OBJECT
public:
    // What the list asks of its host; an unanswered question reads false or 0.
    struct Host
    {
        std::function<bool()> isAUTO;
        std::function<void()> OpenMe;
        std::function<qint64()> getParentHeight;
        std::function<qint64()> getCurProgram;
    };

    explicit ListBox_ProgLib_Class(QWidget *parent = nullptr);
    Host &host() { return m_host; }

    qint64 Cur_MoveTo = 0;

    // Send spot: 43 × 15 at its place in each view; the click zone excludes its edges.
    QRectF sendSpot(int width, int height) const;
    bool Assert() const;
    bool notAsserted(qint64 index) const;
    void setHeight();
    void RefreshMe();

    void Change_LibSelection(qint64 row);
    void send_LibSelection(qint64 row);
    void Action();
    void SEND(qint64 row);
    void fun_DisplayCat(qint64 category);
    QString fun_getCatSizeString(qint64 category) const;
    void Select_CurCat(qint64 category);
    QString get_Name(qint64 row) const;
    QList<qint64> get_Selected() const { return selectedRows(); }
    void fun_Add_Program(const QByteArray &block, qint64 category);
    void fun_DeleteSelected();
    void fun_DeleteCurrentCat();
    void fun_Delete_All();
    void fun_New_Library();
    void fun_MoveFromCurCatToOtherCat(qint64 category);
    void fun_CopyProgramsFromLib();
    void fun_Add_FromCopyToLib(qint64 category);
    void fun_Add_FromDragToLib(qint64 category);
    bool fun_Add_BankToLib();
    void fun_WriteProgramsFromLib();
    void RenameItem();
    void PopUp(const QPoint &viewportPos);

protected:
    void paintRow(QPainter &g, int row, bool selected, int w, int h) override;
    void contextClick(const QPoint &pos) override;
    bool cellClick(int row, const QPoint &inCell) override;
    void selectionChange() override;
    void rowDragStart(int row) override;
    void dragOverRow(int row) override;
    void dropAt(const QPoint &pos) override;
    bool acceptsOther(const QMimeData *data) const override;
    void dropOther(const QMimeData *data) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void openList() override;

private:
    static void drawSendSpot(QPainter &g, const QRectF &spot);
    bool isAuto() const { return m_host.isAUTO && m_host.isAUTO(); }
    Host m_host;
};
