#pragma once
// The sound generator pane: two parents chosen in program pickers ("Mommy", "Daddy"), four
// breeding methods that fill "The Kids" with 100 offspring, "Top Offspring" for the keepers,
// the exclusion panel (which owns the engine) and the XY pad. A chosen program is auditioned
// while "Auto Audition" is ticked. The pane exists once in the main window (SndMut).
#include "generator/ui/ParentSources.h"

#include <QWidget>
#include <array>

class ArrowButton;
class GenFilters_cont;
class List_Box_Class;
class PaneScroller;
class PadControl;
class QCheckBox;
class QVL_PROGRAM;
class QvLBut;
class QvlGridCont;

class SndMutCont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Modes = 4; // Mix, Morph, Mutate, Random
    static constexpr int KidsShown = 100;

    explicit SndMutCont(QWidget *parent = nullptr);

    // ---- accessors --------------------------------------------------------------------------
    QCheckBox *AutoA() const { return m_autoA; }
    List_Box_Class *Top_List() const { return m_topList; }
    List_Box_Class *List_Kids() const { return m_kids; }
    GenFilters_cont *GFT() const { return m_gft; }
    QvLBut *BUT_M(int index) const { return ParentSources::at(m_butM, index); }
    QvLBut *BUT_D(int index) const { return ParentSources::at(m_butD, index); }
    QvLBut *ButGen(int index) const;
    QvlGridCont *PrGM() const { return m_prGM; }
    QvlGridCont *PrGD() const { return m_prGD; }
    QvLBut *BUT_CT() const { return m_butCT; }
    ArrowButton *AButton() const { return m_arrow; }
    PadControl *PadC() const { return m_pad; }

    int kdrow = 0; // the offspring row last chosen
    int torow = 0; // the top-offspring row last chosen
    // The one set-up flag is the view switching's (its InstancePane Loaded).
    bool Loaded() const;

    // ---- operations -------------------------------------------------------------------------
    // First showing: picks bank "U-1" in both pickers and sets the lists' columns.
    void OpenMe();
    void setBounds(int left, int top, int width, int height);
    // Fits the lists and GFT to the pane's height (nothing below 346 with the design layout).
    void setSize();
    // Breeds 100 offspring of the chosen parents by mode 0..3 and lists them.
    void Generate(int mode);
    // Keeps a copy of a complete program at the end of the top-offspring store and list.
    bool AddToTopOf(const QVL_PROGRAM &program);

    // The text of a list cell (what the lists draw).
    static QString kidCell(int row, int column);
    static QString topCell(int row, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void createControls();
    void setUpLists();
    void BUT_Changed(QvLBut *button, QvlGridCont *picker);
    void Pr_ValueChanged(QvlGridCont *picker, int row);
    void List_Kids_ACTION(qint64 program);
    void Top_List_ACTION(qint64 program);
    void AButton_Action();
    void BUT_CT_Changed();
    void paintListRow(List_Box_Class *list, QPainter &g, int row, bool selected, int w, int h);

    QCheckBox *m_autoA = nullptr;
    List_Box_Class *m_topList = nullptr;
    List_Box_Class *m_kids = nullptr;
    GenFilters_cont *m_gft = nullptr;
    ParentSources::ButtonArray m_butM;
    ParentSources::ButtonArray m_butD;
    std::array<QvLBut *, Modes> m_butGen{};
    QvlGridCont *m_prGM = nullptr;
    QvlGridCont *m_prGD = nullptr;
    QvLBut *m_butCT = nullptr;
    ArrowButton *m_arrow = nullptr;
    PadControl *m_pad = nullptr;
    PaneScroller *m_scroller = nullptr;
};
