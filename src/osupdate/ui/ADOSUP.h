#pragma once
// The OS update's file chooser ("RIR-5 OS Update"), a small modal box without a title bar:
// "OS Update From File..." loads a raw SysEx file whole, checks that it is well-formed SysEx
// and hands it to the transmit window (M_UP), shown modally above; when that window closes the
// chooser closes too. A cancelled dialog or an empty file leaves the chooser open; a file that
// is not valid SysEx, or holds only the instrument's own data dumps, is refused with a message
// and the chooser stays open. Return and Escape press nothing.
#include <QByteArray>
#include <QDialog>

class QPushButton;

class ADOSUP : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Width = 399;
    static constexpr int Height = 111;
    static constexpr int FileButton = 2; // the file button's member number

    explicit ADOSUP(QWidget *parent = nullptr);

    QPushButton *PushBut(int index) const { return index == FileButton ? m_file : nullptr; }
    QPushButton *PushButton1() const { return m_cancel; }

    void PushBut_Action();
    void PushButton1_Action();

    // The open dialog for raw SysEx data; the chosen file's bytes, empty after a cancel or for
    // an empty file (a file that cannot be read has already been reported).
    QByteArray OpenUpdate();
    // The whole file at a path, empty when it cannot be had.
    static QByteArray Load_FileP(const QString &path);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *m_file = nullptr;
    QPushButton *m_cancel = nullptr;
};

namespace OsUpdater {

// The "OS Updater" command: shows the chooser modally and returns when it has closed.
void show(QWidget *parent);

} // namespace OsUpdater
