#pragma once
// The "Program Bank Names" window: lists the program names of one user bank, of all user banks
// or of all factory banks as text (slot numbers and category labels optional), copies the last
// listing to the clipboard, and saves the 256 user programs regrouped by category as one SysEx
// file ("Organize by Category"). One window at a time; a closed one is made anew.
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class BankPreview : public QWidget
{
    Q_OBJECT
public:
    static constexpr int BankButtons = 16;

    // The open window, or a new one (not yet shown).
    static BankPreview *instance();
    static bool exists();
    // "Program Bank Names": shows the window (made when needed) in front.
    static void open();

    QString Result;

    QPushButton *oks() const { return m_ok; }
    QPushButton *scl() const { return m_copy; }
    QPlainTextEdit *EditField1() const { return m_text; }
    QPushButton *BankBut(int index) const;
    QPushButton *QvLButU() const { return m_allUser; }
    QPushButton *QvLButF() const { return m_allFactory; }
    QCheckBox *CheckB_num() const { return m_numbers; }
    QCheckBox *CheckB_cat() const { return m_categories; }
    QPushButton *QvLButX() const { return m_byCategory; }

    QString PrintBank(int bank) const;
    void BankBut_Action(int index);
    void QvLButU_Action();
    void QvLButF_Action();
    void scl_Action();
    void CheckB_cat_Action();
    void QvLButX_Action();
    QByteArray SaveAllBanksasSysexFile() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    BankPreview();
    void show(const QString &listing);

    QPushButton *m_ok = nullptr;
    QPushButton *m_copy = nullptr;
    QPlainTextEdit *m_text = nullptr;
    std::array<QPushButton *, BankButtons> m_banks{};
    QPushButton *m_allUser = nullptr;
    QPushButton *m_allFactory = nullptr;
    QCheckBox *m_numbers = nullptr;
    QCheckBox *m_categories = nullptr;
    QPushButton *m_byCategory = nullptr;
};
