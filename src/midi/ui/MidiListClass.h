#pragma once
// The list of MIDI ports in the MIDI setup window: one row per port, painted by the list itself
// (the port's number from 1, then its name), filled from the name lists of MIDI_Module. A row
// chosen by the user raises Action; a row selected by code (SELECT_PORT) or refilling raises
// nothing.
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <array>

class QLabel;
class QPainter;

class MidiListClass : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int Names = 130;
    static constexpr int RowHeight = 22;

    explicit MidiListClass(QWidget *parent = nullptr);

    std::array<QString, Names> PortName;
    bool BLOCKED = false;

    void ROW_DRAW(bool selected, int row, QPainter &g, const QRect &cell) const;
    void add_Row(const QString &name);
    void Set_Ports_In();
    void Set_Ports_Out();
    // Selects `row` (-1 none) without raising Action.
    void SELECT_PORT(int row);
    int selectedRow() const;
    // The rows as filled (PortName, one per row).
    QStringList rows() const;
    // The row of the chosen port when it is not connected (awaited, refused, gone or cut), -1 for
    // none: drawn framed rather than filled, selected or not, its name followed by "not connected".
    void setWaitingRow(int row);
    int waitingRow() const { return m_waitingRow; }
    bool waiting() const { return m_waitingRow >= 0; }
    static constexpr const char *NotConnected = " - not connected";
    // The chosen port that is not listed at all (empty: none), shown on a line above the rows:
    // "RIR5:SOUND — awaited, not there".
    void setAwaited(const QString &name);
    QString awaitedText() const;
    static constexpr int AwaitedHeight = 18;

signals:
    void OpenMe();
    void Action();

protected:
    int m_waitingRow = -1;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void fill(const std::array<QString, 129> &names, int count);
    void placeAwaited();
    bool m_opened = false;
    QLabel *m_awaited = nullptr;
};
