#pragma once
// The speech program view: the group list, the parameter list of the chosen group, the button
// "PROGRAM BANKS" and the value list of one parameter, worked from the keyboard. The view holds
// no data: it moves the focus between the lists on Left and Right, reloads the parameter list
// for the chosen group (and after every program shown), opens and hides the value list, and
// speaks the controls' help texts on "h". A key that no control uses goes to the note player
// and stops here; Tab moves through the controls.
#include <QWidget>

class LIST_GRP_Class;
class LIST_PAR_Class;
class LIST_VAL_Class;
class VButton_Class;

class VEDIT_Class : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 682;
    static constexpr int DesignHeight = 458;

    explicit VEDIT_Class(QWidget *parent = nullptr);

    LIST_GRP_Class *GRP_LIST() const { return m_grp; }
    LIST_PAR_Class *PAR_LIST() const { return m_par; }
    VButton_Class *PushBanks() const { return m_pushBanks; }
    LIST_VAL_Class *VAL_LIST() const { return m_val; }

    // The view's own key handler: true when the key goes no further.
    bool Event_KeyDown(const QString &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void CreateControls();
    void GRP_LIST_Action();
    bool GRP_LIST_KeyDown(const QString &key);
    void PAR_LIST_set_Program();
    bool PAR_LIST_KeyDown(const QString &key);
    void PAR_LIST_Hide_Par_List();
    void PAR_LIST_show_Values(qint64 n);
    void PushBanks_GotFocus();
    bool PushBanks_KeyDown(const QString &key);
    void PushBanks_Action();
    bool VAL_LIST_KeyDown(const QString &key);
    void VAL_LIST_LostFocus();

    LIST_GRP_Class *m_grp = nullptr;
    LIST_PAR_Class *m_par = nullptr;
    VButton_Class *m_pushBanks = nullptr;
    LIST_VAL_Class *m_val = nullptr;
};
