#pragma once
// The morpher pane: programs A and B chosen in two program pickers, the 101 programs between
// them computed by the exclusion panel's engine, and a slider whose position, once it has
// rested for 100 ms, is sent to the instrument as its edit buffer. A graph shows the morph at
// the slider's position. The pane exists once in the main window (Morpher).
#include "generator/ui/ParentSources.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class GenFilters_cont;
class LedCheckClass;
class LscrollClass;
class MorphGraph;
class MorphScreenClass;
class PaneScroller;
class PadControl;
class QLabel;
class QvLBut;
class QvlGridCont;

class MorpherCont : public QWidget
{
    Q_OBJECT
public:
    explicit MorpherCont(QWidget *parent = nullptr);
    ~MorpherCont() override;

    // ---- accessors --------------------------------------------------------------------------
    GenFilters_cont *GFT() const { return m_gft; }
    LscrollClass *SCR() const { return m_scr; }
    QvLBut *BUT_A(int index) const { return ParentSources::at(m_butA, index); }
    QvLBut *BUT_B(int index) const { return ParentSources::at(m_butB, index); }
    QvlGridCont *PrGA() const { return m_prGA; }
    QvlGridCont *PrGB() const { return m_prGB; }
    PadControl *PadC() const { return m_pad; }
    LedCheckClass *ResetMBut() const { return m_resetM; }
    LedCheckClass *ResetDBut() const { return m_resetD; }
    QLabel *mLabelT() const { return m_labelT; }
    QLabel *mLabelM() const { return m_labelM; }
    QLabel *mLabelB() const { return m_labelB; }
    MorphScreenClass *Morph_Screen() const { return m_screen; }
    QTimer &TimerMF() { return m_timer; }

    qint64 SlidTag = 0;
    // The one set-up flag is the view switching's (its InstancePane Loaded).
    bool Loaded() const;

    // ---- operations -------------------------------------------------------------------------
    // First showing: the graph's area, bank 0 in both pickers, then the default preset.
    void OpenMe();
    void setBounds(int left, int top, int width, int height);
    // Fits the pickers and GFT to the pane's height (nothing below 305 with the design layout).
    void SetSize();
    // Takes A and B from the chosen rows, computes the morph and moves the slider to position.
    void SetPrograms(int position);
    void SetMorphPreset(int bankA, int rowA, int bankB, int rowB, int position, int padPreset);
    // Sends the program at the slider's position (what the send timer does when it fires).
    void TimerMF_Action();
    QString SCR_GetCaption() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void createControls();
    QvLBut *sourceButton(int index, bool sideB);
    QLabel *label(const QRect &place);
    void SCR_Changed();
    void GFT_Changed();
    void PrG_ValueChanged(bool sideB);
    void qSv_Change();
    void redrawGraph();

    GenFilters_cont *m_gft = nullptr;
    LscrollClass *m_scr = nullptr;
    ParentSources::ButtonArray m_butA;
    ParentSources::ButtonArray m_butB;
    QvlGridCont *m_prGA = nullptr;
    QvlGridCont *m_prGB = nullptr;
    PadControl *m_pad = nullptr;
    LedCheckClass *m_resetM = nullptr;
    LedCheckClass *m_resetD = nullptr;
    QLabel *m_labelT = nullptr;
    QLabel *m_labelM = nullptr;
    QLabel *m_labelB = nullptr;
    MorphScreenClass *m_screen = nullptr;
    QTimer m_timer;
    std::unique_ptr<MorphGraph> m_graph;
    PaneScroller *m_scroller = nullptr;
};
