#pragma once
// The application's question dialog ("Larkspire"): a centred text and up to three buttons,
// Cancel (0), NO (2) and OK (1, the default), left to right. It closes only through a visible
// button: Escape does nothing and the window has no close button.
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

class MesQ : public QDialog
{
    Q_OBJECT
public:
    explicit MesQ(QWidget *parent = nullptr);

    // Shows `text` with the chosen buttons modally; returns the pressed index (0, 1 or 2).
    int ask(const QString &text, bool showCancel, bool showOk, bool showNo);
    // Closes the open question as if its mildest button shown had been pressed (its asker has
    // gone or moved on, or the editor quits).
    void closeUnanswered();

    QLabel *Label = nullptr;
    std::array<QPushButton *, 3> cmdOK{};

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void press(int index);
    int m_answer = -1;
    int m_mildest = 0;
};
