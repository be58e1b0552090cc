#pragma once
// The small floating dialog that stores a program (the generator's edit program) as a new item
// of the library: it shows the program's name and category, the user may retype the name and
// pick another of the 16 categories, and OK appends the program to that category. It works on
// its own copy of the program, taken when it is set up.
#include "core/QVL_PROGRAM.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class AddToWin : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 291;
    static constexpr int Height = 110;

    // The one dialog, created (visible) on first use; closing destroys it.
    static AddToWin *instance();
    // The dialog when it exists, without creating it.
    static AddToWin *existing();

    qint64 categX = 0;
    QVL_PROGRAM ATL;
    qint64 TypeX = 0;

    void AddToLib(const QVL_PROGRAM &program);
    void AddToSnap(const QVL_PROGRAM &program);
    void PopCatAP();
    void PushButton2_Action(); // OK
    void PushButton1_Action(); // Cancel

    QLineEdit *EText() const { return m_text; }
    QLabel *Categ() const { return m_categ; }
    QLabel *SText() const { return m_heading; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    explicit AddToWin(QWidget *parent = nullptr);
    void setUp(const QVL_PROGRAM &program, const QString &heading);

    QPushButton *m_cancel = nullptr;
    QPushButton *m_ok = nullptr;
    QLabel *m_heading = nullptr;
    QLineEdit *m_text = nullptr;
    QLabel *m_categ = nullptr;
    QLabel *m_categ1 = nullptr;
};
