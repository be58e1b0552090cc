/*
 * Draws three lamps and times how long they stay lit. A trigger sets the lamp's flag and starts
 * its timer, the timeout clears the flag, and both ask the canvas to repaint. The canvases hold no
 * state of their own: on painting they ask the owner for the colour, so the flag must change
 * before update() is called. The Lamp values index the flags, canvases, timers and help texts
 * alike, and also set the positions.
 */
#include "transfer/ui/MIDIIndicator.h"

#include <QPainter>

namespace {

constexpr int kPitch = 16;
constexpr int kTop = 2;
constexpr int kDiameter = 7;
const QColor kDark(70, 53, 15);
const QColor kAmber(217, 173, 72);       // IN and KBD lit
const QColor kYellowGreen(186, 220, 69); // OUT lit
const char *const kHelp[] = {"MIDI In", "MIDI IN Controller", "MIDI Out"};

// One lamp: a filled circle on a transparent canvas.
class LampCanvas : public QWidget
{
public:
    LampCanvas(const MIDIIndicator &owner, MIDIIndicator::Lamp lamp, QWidget *parent)
        : QWidget(parent)
        , m_owner(owner)
        , m_lamp(lamp)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(m_owner.lampColor(m_lamp));
        g.drawEllipse(QRect(0, 0, kDiameter, kDiameter));
    }

private:
    const MIDIIndicator &m_owner;
    MIDIIndicator::Lamp m_lamp;
};

} // namespace

MIDIIndicator::MIDIIndicator(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("M_INDI"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    resize(44, 10);
    for (int l = In; l <= Out; ++l) {
        auto *canvas = new LampCanvas(*this, Lamp(l), this);
        // Lamp 2 starts at x = 32 and ends within 39 pixels, inside the 44-pixel width set above;
        // a wider pitch needs a wider widget.
        canvas->setGeometry(l * kPitch, kTop, kDiameter, kDiameter);
        canvas->setToolTip(QString::fromLatin1(kHelp[l]));
        m_canvas[l] = canvas;
        m_timer[l].setSingleShot(true);
        m_timer[l].setInterval(LitMs);
        connect(&m_timer[l], &QTimer::timeout, this, [this, l] { putOut(Lamp(l)); });
    }
}

QColor MIDIIndicator::lampColor(Lamp lamp) const
{
    if (!m_lit[lamp])
        return kDark;
    return lamp == Out ? kYellowGreen : kAmber;
}

void MIDIIndicator::trigger(Lamp lamp)
{
    if (!m_lit[lamp]) {
        m_lit[lamp] = true;
        m_canvas[lamp]->update();
    }
    // Starting a running timer restarts it, so triggers at 0 and 300 ms keep the lamp lit until
    // 800 ms. This must stay outside the test above, or a lit lamp would ignore new triggers.
    m_timer[lamp].start();
}

void MIDIIndicator::putOut(Lamp lamp)
{
    m_lit[lamp] = false;
    m_canvas[lamp]->update();
}
