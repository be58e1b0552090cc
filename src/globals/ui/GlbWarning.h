#pragma once
// The notice shown when the user leaves the global-settings pane: changes made there take effect
// on the instrument only after its Global mode has been entered and left. Ticking the box keeps
// it away for the rest of the run. One instance at a time, destroyed when closed.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class GlbWarning : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Width = 362;
    static constexpr int Height = 115;

    // The open notice, or a new one.
    static GlbWarning *instance();
    // Shows the notice modally and returns when it has closed.
    static void showModal(QWidget *parent);

    QCheckBox *CheckBox1() const { return m_check; }
    QPushButton *PushButton1() const { return m_ok; }
    QLabel *StaticText1() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    explicit GlbWarning(QWidget *parent);
    ~GlbWarning() override;
    void CheckBox1_Action(bool checked);

    QLabel *m_text = nullptr;
    QCheckBox *m_check = nullptr;
    QPushButton *m_ok = nullptr;
};
