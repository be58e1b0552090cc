/*
 * Turns an NRPN number and its value into a line or two of text and keeps the drawn result in the
 * image PPP, which paintEvent copies to the widget. The static line functions only build strings,
 * with the tables of Ror_2_Module as their source; the Caption methods store the text in xCaption
 * and draw it. InitializeMe has to run before anything shows, because it makes the image. A mouse
 * release is passed on to ModuleNew with its position.
 */
#include "mainwindow/StatusLabel.h"

#include "core/Resources.h"
#include "editor/ModuleNew.h"
#include "params/QvLVirCont.h"
#include "params/Ror_2_Module.h"

#include <QPainter>

namespace {
constexpr int kTextX = 2;
// Serves both as a font size and as the baseline of the first line.
constexpr int kLineSize = 14;
constexpr int kSmallSize = 10;
constexpr qint64 kStatusClick = 30;
const QString kUnmapped = QStringLiteral("???");

QString n(qint64 v)
{
    return QString::number(v);
}

// The parameter of an NRPN number, or -1: only numbers 0..4095 are looked up.
qint64 parameterOf(qint64 number)
{
    // The range tests come before the indexing, since a negative number cast to size_t would
    // become a huge index.
    if (number < 0 || number >= StatusLabel::MainFirst || number >= qint64(Ror_2_Module::PAMP.size()))
        return -1;
    const qint64 p = Ror_2_Module::PAMP[size_t(number)];
    // A null ParV entry also counts as unmapped, so a caller may dereference ParV at any result
    // that is not -1.
    if (p < 0 || p >= qint64(Ror_2_Module::ParV.size()) || !Ror_2_Module::ParV[size_t(p)])
        return -1;
    return p;
}

QString tail(qint64 number, qint64 value)
{
    return QStringLiteral(" - NRPN: ") + n(number) + QStringLiteral(" Val: ") + n(value);
}

// Every number other than SeqPlayNumber is worded as Record, so callers test for the two sequencer
// numbers first.
QString seqText(qint64 number, qint64 value)
{
    const QString state = value == 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
    return number == StatusLabel::SeqPlayNumber ? QStringLiteral("Seqencer Play: ") + state
                                                : QStringLiteral("Seqencer Record: ") + state;
}

// The parameter shown counts from MainFirst: number 4100 with value 5 gives "Rec MAIN PAR:4 -
// NRPN: 4100 Val: 5".
QString mainText(qint64 number, qint64 value)
{
    return QStringLiteral("Rec MAIN PAR:") + n(number - StatusLabel::MainFirst) + tail(number, value);
}

// The one-line text of a parameter change; `sent` picks the sending wording.
QString oneLine(qint64 number, qint64 value, bool sent)
{
    // Must precede the MainFirst test: 4198 and 4199 also lie above 4096, and 4198 would otherwise
    // read as main parameter 102.
    if (number == StatusLabel::SeqPlayNumber || number == StatusLabel::SeqRecordNumber)
        return seqText(number, value);
    if (number >= StatusLabel::MainFirst)
        return mainText(number, value);
    const QString head = sent ? QStringLiteral("Sent PAR:") : QStringLiteral("Rec PAR:");
    const qint64 p = parameterOf(number);
    // A negative number, or one that names no parameter, reads as unmapped.
    if (p < 0)
        return head + QLatin1Char(' ') + kUnmapped + tail(number, value);
    const QvLVirCont &d = *Ror_2_Module::ParV[size_t(p)];
    QString text = d.get_Label();
    // The limit applies to the NRPN number, not to the parameter p it maps to: 187 still gets its
    // value caption, 188 gets the label alone.
    if (number <= StatusLabel::ValueTextLast)
        text += (sent ? QStringLiteral(" - ") : QStringLiteral(" ")) + d.get_Caption() + QStringLiteral("    ");
    else
        text += QStringLiteral("   ");
    return text + head + n(p) + tail(number, value);
}
} // namespace

StatusLabel::StatusLabel(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

QString StatusLabel::lineTRN(qint64 number, qint64 value)
{
    return oneLine(number, value, true);
}

QString StatusLabel::lineREC(qint64 number, qint64 value)
{
    return oneLine(number, value, false);
}

// Each path returns exactly two strings, as CaptionTRN_NR takes them with first() and last().
QStringList StatusLabel::linesTRN_NR(qint64 number, qint64 value)
{
    if (number == SeqPlayNumber)
        return {QStringLiteral("Trn Par_Seq_onoff") + tail(number, value), QStringLiteral("Sequencer ON/OFF")};
    if (number == SeqRecordNumber)
        return {QStringLiteral("Trn Par_Seq_rec") + tail(number, value), QStringLiteral("Record ON/OFF")};
    if (number >= MainFirst)
        return {QStringLiteral("Trn  NRPN: ") + n(number) + QStringLiteral(" Val: ") + n(value), QString()};
    const qint64 p = parameterOf(number);
    if (p < 0)
        return {QString(), QString()};
    return {QStringLiteral("Trn PAR:") + n(p) + tail(number, value), Ror_2_Module::ParV[size_t(p)]->get_Label()};
}

QStringList StatusLabel::linesREC_NR(qint64 number, qint64 value)
{
    if (number == SeqPlayNumber)
        return {QStringLiteral("Rec PAR: Seq Start/Stop") + tail(number, value), QString()};
    if (number == SeqRecordNumber)
        return {QStringLiteral("Rec PAR: Seq Rec") + tail(number, value), QString()};
    if (number >= MainFirst)
        return {mainText(number, value), QString()};
    const qint64 p = parameterOf(number);
    // Unlike the sending form, an unmapped number still yields a text here, so a received change
    // is shown and logged.
    if (p < 0)
        return {QStringLiteral("Rec PAR: ") + kUnmapped + tail(number, value), QString()};
    return {QStringLiteral("Rec PAR:") + n(p) + tail(number, value), Ror_2_Module::ParV[size_t(p)]->get_Label()};
}

void StatusLabel::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
}

void StatusLabel::InitializeMe(const QString &caption, const QString &font, qint64 size, const QColor &fore,
                               bool bold, qint64 justif, const QColor &back)
{
    // The image takes the widget's present size, so the bounds have to be set first. The minimum
    // of 1 matters because a QImage with a zero side is null, and the drawing methods take null as
    // not initialized.
    PPP = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
    PPP.fill(Qt::transparent);
    xCaption = caption;
    TextFont = font;
    FontSize = size;
    ForeColor = fore;
    Bold = bold;
    Justif = justif;
    BackColor = back;
    // Comes last because it draws with the size, weight and colours stored above.
    Caption(caption);
}

void StatusLabel::Caption(const QString &text)
{
    xCaption = text;
    if (PPP.isNull())
        return;
    QPainter g(&PPP);
    g.fillRect(QRect(0, 0, width(), height()), BackColor);
    g.setFont(systemFont(int(FontSize), Bold));
    g.setPen(ForeColor);
    // The point gives the baseline, not the top of the text: with OffsetTop 3 and FontSize 12 the
    // letters stand on y 15.
    g.drawText(QPointF(kTextX, qreal(OffsetTop + FontSize)), xCaption);
    reDraw(false);
}

void StatusLabel::drawOneLine()
{
    // Set even without an image, and it stays: a later Caption() draws at size 14 until
    // InitializeMe sets another.
    FontSize = kLineSize;
    // Without an image (InitializeMe never ran) there is nothing to draw into.
    if (PPP.isNull())
        return;
    QPainter g(&PPP);
    g.drawImage(0, 0, Resources::ParGBack());
    g.setFont(systemFont(kSmallSize, true));
    g.setPen(Qt::white);
    g.drawText(QPointF(kTextX, kLineSize), xCaption);
    reDraw(false);
}

void StatusLabel::drawTwoLines(const QString &second)
{
    FontSize = kLineSize;
    if (PPP.isNull())
        return;
    QPainter g(&PPP);
    g.drawImage(0, 0, Resources::ParGBack());
    g.setPen(Qt::white);
    g.setFont(systemFont(kLineSize, true));
    g.drawText(QPointF(kTextX, kLineSize), xCaption);
    g.setFont(systemFont(kSmallSize, false));
    // The second baseline lies one small font size below the first, at y 24.
    g.drawText(QPointF(kTextX, kLineSize + kSmallSize), second);
    reDraw(false);
}

void StatusLabel::CaptionTRN(qint64 number, qint64 value)
{
    xCaption = lineTRN(number, value);
    drawOneLine();
}

void StatusLabel::CaptionREC(qint64 number, qint64 value)
{
    xCaption = lineREC(number, value);
    drawOneLine();
}

void StatusLabel::CaptionTRN_NR(qint64 number, qint64 value)
{
    const QStringList lines = linesTRN_NR(number, value);
    // An unmapped number leaves both the previous text and the image as they were.
    if (lines.first().isEmpty())
        return;
    xCaption = lines.first();
    drawTwoLines(lines.last());
}

void StatusLabel::CaptionREC_NR(qint64 number, qint64 value)
{
    const QStringList lines = linesREC_NR(number, value);
    xCaption = lines.first();
    // Logged before drawing, so the message is kept even when there is no image. With an empty
    // second line the entry ends in four blanks.
    MessIn.append(xCaption + QStringLiteral("    ") + lines.last());
    drawTwoLines(lines.last());
}

void StatusLabel::paintEvent(QPaintEvent *)
{
    if (PPP.isNull())
        return;
    QPainter g(this);
    g.drawImage(0, 0, PPP);
}

bool StatusLabel::mouseDownEvent(const QPoint &, bool)
{
    return true;
}

void StatusLabel::mouseUpEvent(const QPoint &pos)
{
    ModuleNew::SendChangeMessage(index(), kStatusClick, pos.x(), pos.y());
}
