#pragma once
// The panel that fills the phantom banks window: the view buttons ("PHANTOM BANKS", "FACTORY
// BANKS"), "EDIT", a one-second status line, the bank list (phantom banks or, in the factory
// view, the 16 factory banks) and the program list below it. The collection fills the lists it
// is bound to; the panel only switches views and lays the lists out for its height.
#include <QTimer>
#include <QWidget>

class PhantomBankListClass;
class PhantomProgListClass;
class QLabel;
class QvLBut;

class Phantom_control : public QWidget
{
    Q_OBJECT
public:
    explicit Phantom_control(QWidget *parent = nullptr);

    QvLBut *ButPhantomBanks;
    QvLBut *But_Factory;
    QvLBut *But_Edit;
    QLabel *Stat;
    QLabel *LabelB;
    PhantomBankListClass *Combo_Bank;
    PhantomBankListClass *FacList;
    QLabel *LabelP;
    PhantomProgListClass *Combo_Prog;
    QTimer TimerStat;

    // Binds the lists, shows the phantom view and lays out (the panel's open step).
    void open();
    // Lays the lists out for the panel's height.
    void ResizeMe();
    // true: the phantom banks; false: the factory banks (from factory bank 0).
    void SwitchPhan(bool phantom);
    // Binds this panel's lists to the collection again, as the view shown wants them.
    void rebind();
    // Rows the program list shows at a panel height (0 below the first row).
    static int programRows(int panelHeight);

signals:
    // After each view switch, when the collection's ACTIVE holds the new view.
    void Switch_Panels();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fillFactoryList();
    void showStatus(const QString &text);
};
