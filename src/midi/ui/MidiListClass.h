#pragma once
// The list of MIDI ports in the MIDI setup window: one row per port, painted by the list itself
// (the port's number from 1, then its name), filled from the name lists of MIDI_Module. A row
// chosen by the user raises Action; a row selected by code (SELECT_PORT) or refilling raises
// nothing.
#include <QListWidget>
#include <QString>
#include <array>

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
    // The selected row's port is chosen but not connected (awaited, refused, gone or cut): drawn
    // framed rather than filled, its name followed by "not connected".
    void setWaiting(bool waiting);
    bool waiting() const { return m_waiting; }
    static constexpr const char *NotConnected = " - not connected";

signals:
    void OpenMe();
    void Action();

protected:
    bool m_waiting = false;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void fill(const std::array<QString, 129> &names, int count);
    bool m_opened = false;
};
