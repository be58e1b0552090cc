#pragma once
// The list of the current bank's 16 programs (the bank managers' PrgGrid): row n is slot
// (Program_Module::Cur_SBn, n), painted from the bank memory at every paint. Choosing a row makes
// it the current program, or only auditions it when the host asks for that; its menu copies,
// pastes, renames and initialises programs.
#include "library/ui/ProgramRowList.h"

#include <functional>

class ListBox_Prog_Class : public ProgramRowList
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<bool()> isAUTO;
        std::function<void()> OpenMe;
    };
    // Menu places.
    enum Place { PlaceCopy = 0, PlacePaste, PlaceRename, PlaceInitialize, Places = 9 };
    static constexpr int Rows = 16;
    static constexpr int MarkInset = 24;

    explicit ListBox_Prog_Class(QWidget *parent = nullptr);
    Host &host() { return m_host; }

    bool blocked = false;

    void Action(qint64 row);
    bool assert_() const { return listIndex() >= 0; }
    QList<qint64> get_Selected() const { return selectedRows(); }
    void setListindex(qint64 row);
    void RefreshMe();
    // The texts of the context menu for the current selection (empty places are left out).
    QStringList menuTexts() const;
    bool PopUp(const QPoint &viewportPos);
    void EXE_CopyFromBank();
    void EXE_PasteToBank();
    void EXE_InitializeInBank();
    void EXE_RenameProgram();

protected:
    void paintRow(QPainter &g, int row, bool selected, int w, int h) override;
    void contextClick(const QPoint &pos) override;
    void selectionChange() override;
    void rowDragStart(int row) override;
    void dropAt(const QPoint &pos) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void openList() override;

private:
    Host m_host;
};
