/*
 * Shows a two-state LED picture and turns a press into a request to the sequencer hooks. A press
 * leaves m_value alone; the picture changes only after setValue has stored a new value, and
 * setValue can also send the request itself. The geometry is kept twice, unscaled as given to
 * InitializeMe and scaled as Scale_Me last derived it.
 */
#include "widgets/SeqLedButton.h"

#include "widgets/WidgetHooks.h"
#include "widgets/WidgetPictures.h"

#include <QPainter>

void SeqLedButton::InitializeMe(int code, int, const QString &, int left, int top, int width, int height,
                                int minimum, int maximum, int, int)
{
    m_code = code;
    m_mLeft = m_left = left;
    m_mTop = m_top = top;
    m_mWidth = m_width = width;
    m_mHeight = m_height = height;
    m_min = minimum;
    m_max = maximum;
    m_value = 0;
}

void SeqLedButton::Scale_Me(float scale)
{
    // Scaling starts from the unscaled numbers each time, so truncation does not add up: a width
    // of 49 becomes 24 at scale 0.5 and is 49 again at scale 1.
    m_scale = scale;
    // Each product in single precision, truncated toward zero.
    m_left = static_cast<int>(scale * static_cast<float>(m_mLeft));
    m_top = static_cast<int>(scale * static_cast<float>(m_mTop));
    m_width = static_cast<int>(scale * static_cast<float>(m_mWidth));
    m_height = static_cast<int>(scale * static_cast<float>(m_mHeight));
}

void SeqLedButton::act(int value)
{
    if (m_code == CodePlay)
        WidgetHooks::Seq_Start_Stop(value, true);
    else if (m_code == CodeRecord)
        WidgetHooks::Seq_Record(value, true);
}

void SeqLedButton::setValue(int value, bool doAct)
{
    m_value = qBound(m_min, value, m_max);
    if (doAct)
        act(m_value);
}

bool SeqLedButton::MouseDown(int, int)
{
    // Zero asks for 1 and any other value asks for 0. The clamp can bring the result back to the
    // present value, as with a range of 0 to 0, and then no request is sent.
    const int next = qBound(m_min, m_value == 0 ? 1 : 0, m_max);
    if (next != m_value)
        act(next);
    return false;
}

void SeqLedButton::GetImage(QPainter &g)
{
    const QImage pic = m_value == 1 ? WidgetPictures::vev_but_rect_on() : WidgetPictures::vev_but_rect();
    if (pic.isNull())
        return;
    // The picture keeps its own proportions instead of filling m_width by m_height, and is centred
    // across only: at scale 1 in a width of 60 it starts (60 - 49) / 2 = 5.5, truncated to 5,
    // pixels in.
    const double w = SourceWidth * static_cast<double>(m_scale);
    const double h = SourceHeight * static_cast<double>(m_scale);
    const int x = m_left + static_cast<int>((m_width - w) / 2.0);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    g.drawImage(QRectF(x, m_top, w, h), pic, QRectF(0, 0, SourceWidth, SourceHeight));
}
