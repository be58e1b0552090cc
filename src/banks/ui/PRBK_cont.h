#pragma once
// The bank browser under the program editor (the editor container's PRX): a row of buttons
// (VIEW, USER, FACTORY, CATEGORY, SEARCH, LIBRARIAN, PHANTOM) and a bank scroller above either
// the strip of the 32 bank grids, scrolled so that a chosen bank stands at the left edge, or
// the category and bank browser. A curtain can lie over it all. One per main window.
#include <QWidget>

class BankLista_cont;
class CatBankCont;
class CurtContainer;
class HorScrollClass;
class QvLBut;

class PRBK_cont : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 915;
    static constexpr int kDesignHeight = 485;
    static constexpr int kPaneTop = 26;
    static constexpr int kLastBank = 31;

    explicit PRBK_cont(QWidget *parent = nullptr);
    ~PRBK_cont() override;
    // The browser of the main window, when there is one.
    static PRBK_cont *instance();

    CatBankCont *CatBank() const { return m_catBank; }
    BankLista_cont *BankHolder() const { return m_bankHolder; }
    QvLBut *BUT_CT() const { return m_ct; }
    QvLBut *BUT_UB() const { return m_ub; }
    QvLBut *BUT_FB() const { return m_fb; }
    QvLBut *BUT_LB() const { return m_lb; }
    QvLBut *BUT_PH() const { return m_ph; }
    QvLBut *BUT_SEARCH() const { return m_search; }
    HorScrollClass *HorScr() const { return m_horScr; }
    QvLBut *BUT_LVIEW() const { return m_lview; }
    CurtContainer *COURTAIN() const { return m_curtain; }

    void setBanks(int bank);
    // Dims (true) or undims the browser: the curtain over it all and the 32 grids disabled
    // while dimmed; undimmed, the hidden curtain shrinks to 2 × 2 where it stands.
    void setDimmed(bool on);
    void set_PrxBounds(int left, int top, int width, int height);

    void BUT_CT_Changed();
    void BUT_LVIEW_Changed();
    void HorScr_Changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QvLBut *makeButton(const QRect &geometry, const QString &caption, void (PRBK_cont::*changed)());
    void BUT_UB_Changed();
    void BUT_FB_Changed();
    void BUT_LB_Changed();
    void BUT_PH_Changed();
    void BUT_SEARCH_Changed();

    CatBankCont *m_catBank = nullptr;
    BankLista_cont *m_bankHolder = nullptr;
    QvLBut *m_ct = nullptr;
    QvLBut *m_ub = nullptr;
    QvLBut *m_fb = nullptr;
    QvLBut *m_lb = nullptr;
    QvLBut *m_ph = nullptr;
    QvLBut *m_search = nullptr;
    HorScrollClass *m_horScr = nullptr;
    QvLBut *m_lview = nullptr;
    CurtContainer *m_curtain = nullptr;
};
