#pragma once
// The piano keyboard of the virtual keyboard window, drawn from key pictures. Keys are numbered
// from 0, the leftmost C, 12 to the octave of 126 pixels; the upper 63 rows hold the black keys.
// A press or a drag that reaches a key raises Key_ON; the release raises Key_OFF for every key
// shown pressed. Notes from outside are shown with PaintKeyDN / PaintKeyUP. Sends no MIDI itself.
#include <QImage>
#include <QWidget>
#include <array>

class GrandPiano_Class : public QWidget
{
    Q_OBJECT
public:
    static constexpr int OctaveWidth = 126;
    static constexpr int BlackBand = 63;
    static constexpr int LowestRow = 95;   // points below this row are ignored
    static constexpr int LastKey = 127;
    static constexpr int LaidOutKeys = 156; // 13 octaves

    explicit GrandPiano_Class(QWidget *parent = nullptr);

    bool DragMe = true;
    std::array<bool, 228> KON{};
    std::array<qint64, 201> kLeft{};
    std::array<qint64, 201> kIndex{};
    qint64 LastN = -1;
    qint64 xqx = 0;

    // Key number under the point (x >= 0), -1 when none.
    qint64 PianoZone(qint64 x, qint64 y) const;
    void PaintKeyDN(qint64 key, bool redraw);
    void PaintKeyUP(qint64 key, bool redraw);

signals:
    void Key_ON(qint64 key);
    void Key_OFF(qint64 key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void InitializeMe();
    void PaintKeyALL(QPainter &g);
    bool Event_MouseDown(qint64 x, qint64 y);
    void Event_MouseDrag(qint64 x, qint64 y);
    void Event_MouseUp();
    bool outside(qint64 x, qint64 y) const;
    const QImage &picture(qint64 key, bool down) const;

    std::array<QImage, 13> Key_DN;
    std::array<QImage, 13> Key_UP;
    bool m_gesture = false;
};
