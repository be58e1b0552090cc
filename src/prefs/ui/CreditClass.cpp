/*
 * Renders the scrolling credits into an off-screen image and shows that image when painting.
 * InitCredit picks the splash region and refills the frame from it; each FireImg then draws
 * background and text anew, advances CR and requests a repaint. Painting changes no state, so an
 * extra repaint does not move the text.
 */
#include "prefs/ui/CreditClass.h"

#include "core/Resources.h"
#include "prefs/ui/AboutTexts.h"

#include <QPainter>

namespace {

// Under the credits when the splash picture is missing: the picture's own panel colour.
const QColor kNoPicture(0x10, 0x16, 0x20);

} // namespace

CreditClass::CreditClass(QWidget *parent)
    : QWidget(parent)
{
    resize(Width, Height);
    setFocusPolicy(Qt::NoFocus);
    NSS = GetCredits();
    CRPIC = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
    CRPIC.fill(Qt::transparent);
}

QStringList CreditClass::GetCredits()
{
    QStringList lines;
    for (const char *line : AboutTexts::Credits)
        lines << QString::fromLatin1(line);
    return lines;
}

void CreditClass::drawBackground(QImage &frame) const
{
    const QImage splash = Resources::appSplash();
    if (splash.isNull()) {
        frame.fill(kNoPicture);
        return;
    }
    QPainter p(&frame);
    // Source mode overwrites the frame's pixels instead of blending, so the previous step's text
    // cannot show through transparent parts of the picture.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), splash, QRect(m_source, frame.size()));
}

void CreditClass::InitCredit(int left, int top)
{
    m_source = QPoint(left, top);
    CRPIC = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    CRPIC.fill(Qt::transparent);
    drawBackground(CRPIC);
}

void CreditClass::FireImg()
{
    MakeCredits();
    update();
}

void CreditClass::MakeCredits()
{
    if (CRPIC.size() != size())
        CRPIC = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    drawBackground(CRPIC);
    QPainter p(&CRPIC);
    QFont f = font();
    f.setPixelSize(TextPixels);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // Every line is drawn, the ones outside the frame too: the frame clips them.
    for (int i = 0; i < NSS.size(); ++i)
        p.drawText(QPoint(TextLeft, baselineOf(i, CR)), NSS.at(i));
    ++CR;
}

void CreditClass::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), CRPIC);
}
