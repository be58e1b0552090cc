#pragma once
// A small tool window "Debug" that keeps a running log of MIDI traffic in hexadecimal: received
// ("REC") and transmitted ("TRN") messages with their byte counts, plain byte strings, free
// text and numbers. "Copy" puts the traffic log on the clipboard, "Clear" empties the window.
#include <QByteArray>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace Deb_Module {
// True while the debug window is open.
extern bool DebugWin_ON;
}

class DebugWin : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 491;
    static constexpr int Height = 300;

    // The shared window, created and shown when there is none.
    static DebugWin *instance();

    explicit DebugWin(QWidget *parent = nullptr);
    ~DebugWin() override;

    QPlainTextEdit *Text1() const { return m_text; }
    QPushButton *BevelButton1() const { return m_copy; }
    QPushButton *BevelButton2() const { return m_clear; }
    QByteArray DebStr;

    // "Copy": the traffic log to the clipboard. "Clear": empties the window.
    void BevelButton1_Action();
    void BevelButton2_Action();

    void Print(const QString &text);
    void PrintI(qint64 value);
    void PrintX(const QByteArray &bytes);
    void PrintC(qint64 a, qint64 b, qint64 c);
    void PrintXR(const QByteArray &bytes);
    void PrintXS(const QByteArray &bytes);
    void ClearD();
    void PrintS(const QString &text);
    void PrintIL(qint64 value);
    // Lists the first `count` bytes (never past the end) and states the whole length.
    void PrintXL(const QByteArray &bytes, qint64 count);

    // "5 A FF " for 05 0A FF: upper-case hexadecimal without leading zero, a space after each.
    static QByteArray byteList(const QByteArray &bytes, qint64 count);
    // "(n) " + byte list + CR LF.
    static QByteArray hexLine(const QByteArray &bytes, qint64 count);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void append(const QString &text);
    void traffic(const char *direction, const QByteArray &bytes);

    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_clear = nullptr;
};
