#pragma once
// The preferences window: which way the mouse wheel raises a value, and how a knob follows the
// mouse. A choice is stored in Preferences_Module::Pref_Control the moment it is picked, and the
// drawn controls read it at their next wheel or drag event; there is no Apply and no Cancel.
// The window is modeless and exists at most once; OK or the close box closes and discards it.
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

class PrefWin : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 492;
    static constexpr int Height = 311;
    // The rows of the two combo boxes.
    static constexpr int WheelDownRow = 0; // element 0 = +1
    static constexpr int WheelUpRow = 1;   // element 0 = -1

    // The one window: the existing one, else a new one, shown.
    static PrefWin *openWindow();
    // The window when it exists, else null.
    static PrefWin *instance();
    // The "Preferences" command: the window shown (not modally) and brought to the front.
    static void showPreferences();

    explicit PrefWin(QWidget *parent = nullptr);
    ~PrefWin() override;

    QTabWidget *TabPanel1() const { return m_tabs; }
    // Members 4 and 5 of the label array, members 0 and 1 of the combo-box array (the combo box's
    // member number is the settings element it edits).
    QLabel *ST(int index) const;
    QComboBox *ECcom(int index) const;
    QPushButton *PushButton1() const { return m_ok; }

    // Selects the rows from the settings (run at every activation).
    void Event_Activate();
    void ECcom_Change(int member, int row);
    void PushButton1_Action();

protected:
    bool event(QEvent *event) override;

private:
    QTabWidget *m_tabs = nullptr;
    QLabel *m_wheelCaption = nullptr;
    QLabel *m_knobCaption = nullptr;
    QComboBox *m_wheel = nullptr;
    QComboBox *m_knob = nullptr;
    QPushButton *m_ok = nullptr;
};
