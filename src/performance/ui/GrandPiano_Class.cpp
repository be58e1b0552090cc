/*
 * Turns mouse positions into key numbers and keeps the pressed state that painting reads. The key
 * layout is computed once; PianoZone searches it, and a press or drag then raises Key_ON and marks
 * the key in KON, from which paintEvent picks the pictures. LastN holds the key marked last, so
 * that moving within one key raises nothing. The release walks KON rather than LastN, because a
 * drag leaves the keys it reached pressed.
 */
#include "performance/ui/GrandPiano_Class.h"

#include "core/Resources.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Left edge of each key within its octave, C to B.
constexpr std::array<qint64, 12> KeyOffset{0, 11, 18, 32, 36, 54, 65, 72, 84, 90, 104, 108};
constexpr std::array<qint64, 5> BlackKeys{1, 3, 6, 8, 10};
constexpr std::array<qint64, 7> WhiteKeys{0, 2, 4, 5, 7, 9, 11};
constexpr qint64 BlackZone = 10;  // a black key answers from its left edge over 11 pixels
constexpr qint64 WhiteZone = 17;  // a white key over 18

} // namespace

GrandPiano_Class::GrandPiano_Class(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    InitializeMe();
}

void GrandPiano_Class::InitializeMe()
{
    // The five black keys share one picture, so key_Su fills indexes 1, 3, 6, 8 and 10.
    const QImage up[12] = {Resources::key_Cu(), Resources::key_Su(), Resources::key_Du(), Resources::key_Su(),
                           Resources::key_Eu(), Resources::key_Fu(), Resources::key_Su(), Resources::key_Gu(),
                           Resources::key_Su(), Resources::key_Au(), Resources::key_Su(), Resources::key_Bu()};
    const QImage down[12] = {Resources::key_Cd(), Resources::key_Sd(), Resources::key_Dd(), Resources::key_Sd(),
                             Resources::key_Ed(), Resources::key_Fd(), Resources::key_Sd(), Resources::key_Gd(),
                             Resources::key_Sd(), Resources::key_Ad(), Resources::key_Sd(), Resources::key_Bd()};
    for (size_t k = 0; k < 12; ++k) {
        Key_UP[k] = up[k];
        Key_DN[k] = down[k];
    }
    for (qint64 n = 0; n < LaidOutKeys; ++n) {
        // Key 13 gets 126 * 1 + 11 = 137, one octave right of key 1.
        kLeft[size_t(n)] = OctaveWidth * (n / 12) + KeyOffset[size_t(n % 12)];
        kIndex[size_t(n)] = n % 12;
    }
}

// Searches by d, the column within the octave. Black keys come first because they overlap the
// white ones; the white zones tile all 126 columns without a gap. Point (140, 20) gives o = 1 and
// d = 14, which is inside 10 to 21, so key 13; at y = 80 the same column gives 12. The result can
// exceed LastKey, so callers check it.
qint64 GrandPiano_Class::PianoZone(qint64 x, qint64 y) const
{
    const qint64 o = qint64(double(x) / OctaveWidth);
    const qint64 d = x - OctaveWidth * o;
    const qint64 b = 12 * o;
    qint64 result = -1;
    if (y < BlackBand) {
        for (qint64 k : BlackKeys) {
            // C sharp answers one pixel left of its picture.
            const qint64 from = kLeft[size_t(k)] - (k == 1 ? 1 : 0);
            if (d >= from && d <= kLeft[size_t(k)] + BlackZone)
                result = b + k;
        }
    }
    if (result == -1) {
        for (qint64 k : WhiteKeys) {
            if (d >= kLeft[size_t(k)] && d <= kLeft[size_t(k)] + WhiteZone)
                result = b + k;
        }
    }
    return result;
}

const QImage &GrandPiano_Class::picture(qint64 key, bool down) const
{
    const size_t i = size_t(kIndex[size_t(key)]);
    return down ? Key_DN[i] : Key_UP[i];
}

// Marks the key without raising Key_ON, so showing a note from outside does not play it again.
void GrandPiano_Class::PaintKeyDN(qint64 key, bool redraw)
{
    if (key < 0 || key > LastKey)
        return;
    LastN = key;
    KON[size_t(key)] = true;
    if (redraw)
        update(QRect(int(kLeft[size_t(key)]), 0, picture(key, true).width(), picture(key, true).height()));
}

void GrandPiano_Class::PaintKeyUP(qint64 key, bool redraw)
{
    if (key < 0 || key > LastKey)
        return;
    KON[size_t(key)] = false;
    // Cleared whichever key goes up, so the next press raises Key_ON even on the key marked last.
    LastN = -1;
    if (redraw)
        update(QRect(int(kLeft[size_t(key)]), 0, picture(key, false).width(), picture(key, false).height()));
}

void GrandPiano_Class::PaintKeyALL(QPainter &g)
{
    // Ascending: each black key lies over the white key to its left and under the notch of the
    // white key to its right.
    for (qint64 key = 0; key <= LastKey; ++key) {
        if (kLeft[size_t(key)] >= width())
            continue;
        const QImage &p = picture(key, KON[size_t(key)]);
        if (!p.isNull())
            g.drawImage(QPoint(int(kLeft[size_t(key)]), 0), p);
    }
}

void GrandPiano_Class::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    g.fillRect(rect(), QColor(0x29, 0x29, 0x29));
    PaintKeyALL(g);
}

bool GrandPiano_Class::outside(qint64 x, qint64 y) const
{
    return x < 0 || x > width() - 1 || y < 0 || y > LowestRow;
}

// Returns whether a gesture begins. A press on LastN raises no second Key_ON but still returns
// true, so that its release is handled.
bool GrandPiano_Class::Event_MouseDown(qint64 x, qint64 y)
{
    if (outside(x, y))
        return false;
    xqx = x;
    const qint64 key = PianoZone(x, y);
    if (key < 0 || key > LastKey)
        return false;
    if (key != LastN) {
        emit Key_ON(key);
        PaintKeyDN(key, true);
    }
    return true;
}

void GrandPiano_Class::Event_MouseDrag(qint64 x, qint64 y)
{
    // Only a new column counts: moving straight down from a black key to the white one keeps the
    // note.
    if (!DragMe || x == xqx || outside(x, y))
        return;
    xqx = x;
    const qint64 key = PianoZone(x, y);
    if (key == LastN || key < 0 || key > LastKey)
        return;
    emit Key_ON(key);
    PaintKeyDN(key, true);
}

void GrandPiano_Class::Event_MouseUp()
{
    for (qint64 key = 0; key <= LastKey; ++key) {
        if (KON[size_t(key)]) {
            // KON is cleared before Key_OFF goes out; repainting waits for the single update after
            // the loop.
            PaintKeyUP(key, false);
            emit Key_OFF(key);
        }
    }
    update();
    xqx = -1;
}

void GrandPiano_Class::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    m_gesture = Event_MouseDown(p.x(), p.y());
    event->setAccepted(m_gesture);
}

void GrandPiano_Class::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_gesture)
        return;
    const QPoint p = event->position().toPoint();
    Event_MouseDrag(p.x(), p.y());
}

void GrandPiano_Class::mouseReleaseEvent(QMouseEvent *)
{
    // Without this test, a release whose press missed the keys would also end notes shown from
    // outside.
    if (!m_gesture)
        return;
    m_gesture = false;
    Event_MouseUp();
}
