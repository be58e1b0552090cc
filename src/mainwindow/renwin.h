#pragma once
// The rename dialog: edits the name of one program in one of five stores, chosen by the mode the
// opener passes: "BN" a bank slot, "ED" the edit program, "SN" a snapshot, "LL" a library item,
// "PHAN" a phantom-bank program. "BN", "ED" and "SN" also set the category (the pop-up on the
// category name). OK writes (and in "BN" and "ED" sends) even when nothing changed; Cancel and
// the close box change nothing; Escape does nothing. Only printable ASCII can be typed, so a
// name is never cut inside a character.
//
// One dialog at a time, made anew for each opening (renwin::get()); each opening call shows it
// modally and returns when it has closed.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVL_PROGRAM;

class renwin : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 291;
    static constexpr int kHeight = 101;

    // The open dialog, else a new one.
    static renwin &get();
    static renwin *instance();

    // Mode "BN", "ED", "SN" or "PHAN": `program` is the store's program (bank, slot as the mode
    // reads them). Opening repairs a category byte above 15 to 0, even when cancelled.
    void Set_Rename(QVL_PROGRAM &program, int bank, int slot, const QString &mode);
    // Mode "LL": item `index` of library category `category`.
    void Set_RenameLib(int category, int index);

    // The category pop-up's choice.
    void setCategory(int category);

    // What the stores need after OK (defaults do nothing): a snapshot row to rewrite, and the
    // library's hosts to show it again.
    struct Hooks
    {
        std::function<void(int index)> snapshotRenamed = [](int) {};
        std::function<void()> libraryRenamed = [] {};
    };
    static Hooks &hooks();

    QLineEdit *EText = nullptr;
    QLabel *Categ1 = nullptr;
    QLabel *Categ = nullptr;
    QPushButton *PushButton1 = nullptr; // Cancel
    QPushButton *PushButton2 = nullptr; // OK (default)

    QString Typex;
    int BankX = 0;
    int ProgX = 0;
    int categX = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    renwin();
    void showModal(const QString &name, bool withCategory);
    void PushButton2_Action();

    QVL_PROGRAM *m_program = nullptr;
};
