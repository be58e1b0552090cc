// The program grid's drawing: the row pictures, the rows, the scroll bar and the composed face.
#include "banks/ui/QvlGridCont.h"
#include "banks/ui/QvlGridContStyles.h"

#include "params/ModelSelect.h"
#include "widgets/WidgetPictures.h"

#include <QPainter>
#include <QPaintEvent>

namespace {

// The region of the row picture that stretches over a row.
const QRect kRowPictureRegion(0, 0, 208, 45);

// Sizes are raised to at least 1 because a QImage with a zero side is null and cannot be painted
// on. The fill matters too: a new QImage starts with undefined pixels.
QImage newPicture(int w, int h)
{
    QImage img(qMax(1, w), qMax(1, h), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    return img;
}

} // namespace

// Loads a whole layout from the style table. A style other than 0 or 1 is still stored, but the
// previous rows, columns and colours stay, and Make_LIst then draws a plain black list.
void QvlGridCont::Set_Style(int style)
{
    Style = style;
    const QvlGridContStyles::Style *layout = style == 0 ? &QvlGridContStyles::Tall
                                            : style == 1 ? &QvlGridContStyles::OneLine
                                                         : nullptr;
    if (!layout)
        return;
    // Cols is the index of the last column, not a count, hence the inclusive loops: 7 means eight
    // texts. It must be set before setWidths, which stops at it.
    Cols = layout->lastColumn;
    Rows = 16;
    RowHeight = layout->rowHeight;
    QList<int> widths, sizes, lefts, tops;
    for (int k = 0; k <= Cols; ++k) {
        const auto &c = layout->columns[k];
        widths << c.width;
        sizes << c.textSize;
        lefts << c.textLeft;
        tops << c.textTop;
    }
    setWidths(widths);
    setTextSizes(sizes);
    setTextLefts(lefts);
    setTextTops(tops);
    for (int k = 0; k <= Cols; ++k)
        setColors_Columns(k, layout->columns[k].fore, layout->columns[k].foreSelected);
    SetColors_Back(QvlGridContStyles::SelectedBack, QvlGridContStyles::GridLines);
}

void QvlGridCont::setWidths(const QList<int> &widths)
{
    for (int i = 0; i <= Cols && i < widths.size() && i < 8; ++i)
        ColWidth[i] = widths[i];
}

namespace {
// Entries beyond the eighth are ignored, and a shorter list leaves the remaining targets as they
// were. Unlike setWidths, this does not depend on Cols.
void copyInto(std::array<int, 8> &target, const QList<int> &list)
{
    for (int i = 0; i < list.size() && i < 8; ++i)
        target[i] = list[i];
}
} // namespace

void QvlGridCont::setTextSizes(const QList<int> &sizes) { copyInto(TextSizes, sizes); }
void QvlGridCont::setTextTops(const QList<int> &tops) { copyInto(TextTops, tops); }
void QvlGridCont::setTextLefts(const QList<int> &lefts) { copyInto(TextLefts, lefts); }

void QvlGridCont::setColors_Columns(int column, const QColor &fore, const QColor &foreSelected)
{
    if (column < 0 || column > 7)
        return;
    Color_Fore[column] = fore;
    Color_ForeSel[column] = foreSelected;
}

void QvlGridCont::SetColors_Back(const QColor &selectedBack, const QColor &grid)
{
    Color_BackSel = selectedBack;
    Color_Grid = grid;
}

// Paints one row as its own picture, asking GetCaption for each text on every call, so no caption
// is cached here.
QImage QvlGridCont::f_drawRow(int row)
{
    const int w = width() - RowsRight;
    QImage picture = newPicture(w, RowHeight);
    QPainter g(&picture);
    const bool selected = row == Row;
    if (selected) {
        g.fillRect(picture.rect(), Color_BackSel);
    } else {
        // A missing row picture leaves the plain background.
        const QImage back = WidgetPictures::picture(QStringLiteral("Plistrow"));
        if (!back.isNull())
            g.drawImage(QRect(0, 0, w, RowHeight), back, kRowPictureRegion);
    }
    // A row past the last one gets its background only; GetCaption is not asked about it.
    if (row > Rows - 1)
        return picture;
    for (int k = 0; k <= Cols && k < 8; ++k) {
        g.setFont(systemFont(TextSizes[k], selected));
        g.setPen(selected ? Color_ForeSel[k] : Color_Fore[k]);
        const QString text = GetCaption ? GetCaption(row, k) : QString();
        g.drawText(QPoint(TextLefts[k], TextTops[k]), text);
    }
    g.setPen(Color_Grid);
    g.drawLine(0, RowHeight - 1, w, RowHeight - 1);
    return picture;
}

void QvlGridCont::Make_LIst(QImage &list)
{
    list = newPicture(width() - RowsRight, height());
    if (Style != 0 && Style != 1)
        return;
    QPainter g(&list);
    const int first = TopIndex;
    // The division rounds down and the loop includes last, so a partly visible row is drawn too.
    // With height 300, RowHeight 46 and TopIndex 2, rows 2 to 8 are drawn, 322 pixels in all, and
    // the list image clips the rest.
    const int last = qMin(TopIndex + height() / qMax(1, RowHeight), Rows - 1);
    int y = 0;
    for (int r = first; r <= last; ++r) {
        g.drawImage(0, y, f_drawRow(r));
        y += RowHeight;
    }
    const QRect frame(0, 0, list.width() - 1, list.height() - 1);
    g.setPen(Color_Grid);
    if (Style == 1)
        g.drawRect(frame);
    // Fills what the rows leave free: at height 300, rows 12 to 15 end at y 184 and the fill
    // covers the last 116 pixels. Style 1 has its frame under this fill, style 0 over it.
    if (y < height())
        g.fillRect(QRect(0, y, list.width(), height() - y), Color_Back);
    if (Style == 0)
        g.drawRect(frame);
}

void QvlGridCont::Make_Scroll(QImage &track) const
{
    track = newPicture(ScrollWidth, height() - 2 * ScrollWidth);
    track.fill(QvlGridContStyles::Track);
    QPainter g(&track);
    g.setPen(QvlGridContStyles::TrackFrame);
    g.drawRect(track.rect().adjusted(0, 0, -1, -1));
    const QImage thumb = WidgetPictures::Thumb_Ver();
    // CalculateTop is used as an offset inside the track, which RePaint places below the top
    // arrow.
    if (!thumb.isNull())
        g.drawImage(0, CalculateTop(), thumb);
}

void QvlGridCont::RePaint(QPainter &g)
{
    SetMax();
    QImage list;
    Make_LIst(list);
    g.drawImage(0, 0, list);
    QImage track;
    Make_Scroll(track);
    g.drawImage(width() - ScrollWidth, ScrollWidth, track);
    const QImage up = WidgetPictures::Top_Ver();
    if (!up.isNull())
        g.drawImage(width() - ScrollWidth, 0, up);
    const QImage down = WidgetPictures::Bottom_Ver();
    if (!down.isNull())
        g.drawImage(width() - ScrollWidth, height() - ScrollWidth, down);
}

// Rebuilds the buffer only when the size changes. The background colour stays visible in the 4
// pixel strip between the rows and the scroll bar, which RePaint never covers.
void QvlGridCont::init_BUFF()
{
    if (width() == gWidth && height() == gHeight && !BUFF.isNull())
        return;
    BUFF = newPicture(width(), height());
    gWidth = width();
    gHeight = height();
    BUFF.fill(QColor::fromRgb(ModelSelect::back_bank_color()));
    QPainter g(&BUFF);
    RePaint(g);
}

QImage QvlGridCont::face()
{
    init_BUFF();
    {
        // The inner block ends this painter before BUFF is returned, since copying a QImage that
        // is still being painted on forces a deep copy.
        QPainter g(&BUFF);
        RePaint(g);
    }
    return BUFF;
}

void QvlGridCont::paintEvent(QPaintEvent *)
{
    const QImage composed = face();
    QPainter p(this);
    p.drawImage(0, 0, composed);
}
