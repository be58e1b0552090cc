// A program drawn as a list row in the style of the instrument's display, the drag picture
// made from such a row, and the small text formatters of tempo, clock and arpeggiator mode.
#include "core/QVL_PROGRAM.h"
#include "core/ProgramRowPainter.h"

#include "core/Declaration_Module.h"
#include "core/Resources.h"
#include "params/Ror_2_Module.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>

using namespace ProgramLayout;

namespace {

// Row colours:              selected   unselected
constexpr QRgb SelectedFill = 0x0078D7;
// The values hold no alpha byte; paintRow turns them into colours with QColor::fromRgb, which
// ignores alpha and gives an opaque colour.
constexpr QRgb LabelSel     = 0xF0C646, LabelUnsel = 0xECB613;
constexpr QRgb NameSel      = 0xFFFFFE, NameUnsel  = 0xF4F4F4;
constexpr QRgb CategoryCol  = 0x8BB5E2;
constexpr QRgb ArpCol       = 0xE18324;
constexpr QRgb UniSel       = 0xDDBFF9, UniUnsel   = 0xCA9AF5;
constexpr QRgb TempoSel     = 0xC4ECFF, TempoUnsel = 0x51C7FF;
constexpr QRgb BottomLine   = 0x8F8F8F;
constexpr QRgb MissingBack  = 0x101418; // when the display picture is missing
// The background is cut from the leftmost 240 pixel columns of the display picture and stretched
// to the row's width; see paintRow.
constexpr int DisplaySourceWidth = 240;

// Text placement of the row kinds: size, x, baseline y.
struct Spot { int size; int x; int y; };
//                          size   x   y
constexpr Spot ExpLabel     {12,   6, 15};
constexpr Spot ExpName      {12,  50, 15};
constexpr Spot ExpCategory  {11,  50, 30};
constexpr Spot NcatLabel    {12,   6, 15};
constexpr Spot NcatName     {12,  50, 15};
constexpr Spot NcatCategory {11, 100, 28};
constexpr Spot NnLabel      {12,   6, 13};
constexpr Spot NnName       {12,  50, 13};
constexpr int MarkSize = 10;
constexpr int MarkY = 42;
// Distances from the row's right edge less the margin to the left end of each mark. With w = 300
// and margin = 10, ARP starts at x = 196, UNI at 218 and the tempo at 240.
constexpr int ArpFromRight = 94, UniFromRight = 72, TempoFromRight = 50;

// The room the layout gives a label before the name: five digits (a list of 99,999 rows).
constexpr int LabelRoomDigits = 5;

// Drag_Program picks the row kind by comparing the picture height with these two exactly; any
// other height gives the expanded row.
constexpr int DragNamesOnly = 20;
constexpr int DragNamesCats = 32;

// Clock divider byte -> clock ticks per step.
//                                         0   1   2   3   4  5  6  7  8  9
constexpr std::array<int, 10> ClockTicks{{48, 24, 18, 12, 12, 8, 6, 6, 4, 3}};
// Used for divider bytes beyond the table, 10 and up.
constexpr int ClockTicksOther = 6;

// Empty texts are dropped here, so a row without a label or category gives no entry for it and
// callers need no check of their own.
void add(std::vector<QVL_PROGRAM::RowText> &out, const QString &text, const Spot &spot, bool bold, QRgb colour)
{
    if (!text.isEmpty())
        out.push_back({text, spot.x, spot.y, spot.size, bold, colour});
}

// How far right the texts after the label move so that the list's longest label stands clear
// of them: by what it is wider than five digits in the label's font (0 while it fits).
int labelOverflow(const QString &widest, const Spot &label, bool bold)
{
    // Counted in characters, so ordinary labels return before a font is built and measured. The
    // max below keeps a longer label of narrow characters from pulling the texts to the left.
    if (widest.size() <= LabelRoomDigits)
        return 0;
    QFont font;
    font.setPixelSize(label.size);
    font.setBold(bold);
    const QFontMetrics metrics(font);
    return std::max(0, metrics.horizontalAdvance(widest)
                           - metrics.horizontalAdvance(QString(LabelRoomDigits, QLatin1Char('0'))));
}

// Takes the spot by value: the shared layout constants stay as they are.
Spot movedRight(Spot spot, int by)
{
    spot.x += by;
    return spot;
}

} // namespace

namespace {

// Gathers from the program what a row can show. A negative bank means a row without a number, and
// the category is fetched only for the kinds that draw it. widestLabel is not set here; a painter
// of a whole list has to supply it for the texts to move right.
ProgramRowPainter::RowContent contentOf(QVL_PROGRAM &p, QVL_PROGRAM::RowKind kind, int bank, int program)
{
    ProgramRowPainter::RowContent c;
    c.label = bank >= 0 ? Declaration_Module::FormatPrg(bank, program) : QString();
    c.name = p.nameText();
    if (kind != QVL_PROGRAM::RowKind::NamesOnly)
        c.category = p.Category();
    // Filled for every kind, although only the expanded row has a place for these three.
    c.arp = p.Arp_ON();
    c.unison = p.is_Unison();
    c.tempo = p.is_BPM();
    return c;
}

} // namespace

// Gives the same texts and positions that drawRow paints, without needing a painter.
std::vector<QVL_PROGRAM::RowText> QVL_PROGRAM::rowTexts(RowKind kind, bool selected, int bank, int program,
                                                        int w, int margin)
{
    return ProgramRowPainter::rowTexts(kind, selected, contentOf(*this, kind, bank, program), w, margin);
}

void QVL_PROGRAM::drawRow(RowKind kind, bool selected, int bank, int program, QPainter &g, int w, int h, int margin)
{
    ProgramRowPainter::paintRow(kind, selected, contentOf(*this, kind, bank, program), g, w, h, margin);
}

// Pure layout: decides text, place, size and colour from the content alone and draws nothing.
// paintRow draws the returned list in order, so a change here shows in both.
std::vector<QVL_PROGRAM::RowText> ProgramRowPainter::rowTexts(QVL_PROGRAM::RowKind kind, bool selected,
                                                              const RowContent &c, int w, int margin)
{
    using RowKind = QVL_PROGRAM::RowKind;
    std::vector<QVL_PROGRAM::RowText> out;
    const QRgb labelColour = selected ? LabelSel : LabelUnsel;
    const QRgb nameColour = selected ? NameSel : NameUnsel;
    switch (kind) {
    case RowKind::Expanded: {
        // The weight passed for measuring has to match the one the label is drawn with, bold here
        // and regular in the other two kinds, or the gap after a long label comes out wrong.
        const int by = labelOverflow(c.widestLabel, ExpLabel, true);
        add(out, c.label, ExpLabel, true, labelColour);
        add(out, c.name, movedRight(ExpName, by), true, nameColour);
        add(out, c.category, movedRight(ExpCategory, by), false, CategoryCol);
        // The marks hang on the right edge, so they do not take part in the shift for long labels.
        if (c.arp)
            add(out, QStringLiteral("ARP"), {MarkSize, w - margin - ArpFromRight, MarkY}, false, ArpCol);
        if (c.unison)
            add(out, QStringLiteral("UNI"), {MarkSize, w - margin - UniFromRight, MarkY}, false,
                selected ? UniSel : UniUnsel);
        add(out, c.tempo, {MarkSize, w - margin - TempoFromRight, MarkY}, false, selected ? TempoSel : TempoUnsel);
        break;
    }
    case RowKind::NamesAndCategories:
        // The category has a line of its own, right of the number's.
        add(out, c.label, NcatLabel, false, labelColour);
        add(out, c.name, movedRight(NcatName, labelOverflow(c.widestLabel, NcatLabel, false)), false, nameColour);
        add(out, c.category, NcatCategory, false, CategoryCol);
        break;
    case RowKind::NamesOnly:
        add(out, c.label, NnLabel, false, labelColour);
        add(out, c.name, movedRight(NnName, labelOverflow(c.widestLabel, NnLabel, false)), false, nameColour);
        break;
    }
    return out;
}

// Paints one row with its top left corner at the painter's origin; the caller translates the
// painter to the row first. Font and pen change on the way, and save and restore give the caller
// its own back.
void ProgramRowPainter::paintRow(QVL_PROGRAM::RowKind kind, bool selected, const RowContent &content, QPainter &g,
                                 int w, int h, int margin)
{
    using RowKind = QVL_PROGRAM::RowKind;
    g.save();
    if (selected) {
        g.fillRect(0, 0, w, h, QColor::fromRgb(SelectedFill));
    } else {
        // Only the width is scaled: the source is h rows high like the target, so a row 300 wide
        // is stretched by 1.25 across and not at all down. A null picture gets a plain dark fill,
        // which keeps the light texts readable.
        const QImage back = kind == RowKind::NamesOnly ? Resources::MoLCD_sm() : Resources::MoLCD();
        if (back.isNull())
            g.fillRect(0, 0, w, h, QColor::fromRgb(MissingBack));
        else
            g.drawImage(QRect(0, 0, w, h), back, QRect(0, 0, DisplaySourceWidth, h));
    }
    for (const QVL_PROGRAM::RowText &t : rowTexts(kind, selected, content, w, margin)) {
        // Starting from the painter's font keeps the caller's family. Size and weight are both set
        // for every text, so nothing carries over from the one before.
        QFont font = g.font();
        font.setPixelSize(t.size);
        font.setBold(t.bold);
        g.setFont(font);
        g.setPen(QColor::fromRgb(t.colour));
        g.drawText(t.x, t.y, t.text);
    }
    g.setPen(QColor::fromRgb(BottomLine));
    // h - 1 is the last pixel line inside the row; at h the line would fall into the next row.
    g.drawLine(0, h - 1, w, h - 1);
    g.restore();
}

void QVL_PROGRAM::ROW_DRAW_exp(bool selected, int bank, int program, QPainter &g, int w, int h, int margin)
{
    drawRow(RowKind::Expanded, selected, bank, program, g, w, h, margin);
}

// This kind and the names-only one have nothing placed from the right edge, so their margin is
// simply 0.
void QVL_PROGRAM::ROW_DRAW_ncat(bool selected, int bank, int program, QPainter &g, int w, int h)
{
    drawRow(RowKind::NamesAndCategories, selected, bank, program, g, w, h, 0);
}

void QVL_PROGRAM::ROW_DRAW_nn(bool selected, int bank, int program, QPainter &g, int w, int h)
{
    drawRow(RowKind::NamesOnly, selected, bank, program, g, w, h, 0);
}

// Draws the row unselected, on the display background. A width or height of 0 or less gives a null
// image, which the caller has to expect.
QImage QVL_PROGRAM::Drag_Program(int bank, int program, int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before anything is painted on it.
    picture.fill(Qt::black);
    QPainter g(&picture);
    if (height == DragNamesOnly)
        ROW_DRAW_nn(false, bank, program, g, width, height);
    else if (height == DragNamesCats)
        ROW_DRAW_ncat(false, bank, program, g, width, height);
    else
        ROW_DRAW_exp(false, bank, program, g, width, height, 0);
    return picture;
}

// Returns text, not a flag, despite the name: a tempo byte of 120 gives "BPM 120", the form used
// in the rows. Arp_Tempo gives the same number as "120 BPM".
QString QVL_PROGRAM::is_BPM() const
{
    return QStringLiteral("BPM ") + QString::number(byteAt(Tempo));
}

QString QVL_PROGRAM::Arp_Tempo() const
{
    return QString::number(byteAt(Tempo)) + QStringLiteral(" BPM");
}

QString QVL_PROGRAM::Arp_ClockDiv() const
{
    return QStringLiteral(" : ") + Ror_2_Module::SndValDes(Ror_2_Module::Disp::ClockDivide, byteAt(ClockDivide));
}

QString QVL_PROGRAM::Arp_Mode() const
{
    return QStringLiteral("Mode: ") + Ror_2_Module::SndValDes(Ror_2_Module::Disp::ArpMode, byteAt(ArpMode));
}

// Byte 1 gives 24 ticks and byte 9 gives 3; the size check keeps a larger byte from reading past
// the table.
int QVL_PROGRAM::getClockDivider() const
{
    const int divider = byteAt(ClockDivide);
    return divider < int(ClockTicks.size()) ? ClockTicks[size_t(divider)] : ClockTicksOther;
}
