/*
 * Collects what a library row shows into one RowContent and passes it to ProgramRowPainter, either
 * to paint the row or to list its texts; both use the same content, so they agree. The row kind
 * comes from the row's height in paintItem and rowTexts, while the f_ROW_BOX functions fix it
 * themselves. The rest builds the picture for a drag from the library's DRAG() list.
 */
#include "library/ui/LibraryRows.h"

#include "core/ProgramRowPainter.h"
#include "core/Resources.h"
#include "library/Library_Class.h"
#include "library/NewLibrary_Module.h"

#include <QPainter>

namespace LibraryRows {

namespace {

constexpr QRgb kPictureText = 0xECB613;
constexpr int kDisplaySourceWidth = 240;
constexpr int kPictureHeight = 48;
constexpr int kRowTextSize = 12;
constexpr int kRowTextX = 6;
constexpr int kFirstLineY = 15;
constexpr int kSecondLineY = 31;

// Index counts from 0 within the category cat, the label from 1: index 0 is shown as "1".
ProgramRowPainter::RowContent content(QVL_PROGRAM::RowKind kind, qint64 cat, qint64 index)
{
    Library_Class &lib = NewLibrary_Module::PLIB();
    ProgramRowPainter::RowContent c;
    c.label = QString::number(index + 1);
    c.widestLabel = QString::number(lib.getCatSize(cat)); // the list's last row has the longest number
    c.name = lib.get_Name(cat, index);
    if (kind != QVL_PROGRAM::RowKind::NamesOnly) {
        // The category stored with the program, which need not be the list's cat. It is checked
        // before it indexes Cat_Label, and an invalid one gives an empty text.
        const qint64 category = lib.get_Cat(cat, index);
        c.category = Library_Class::validCategory(category) ? lib.Cat_Label[category] : QString();
    }
    c.arp = lib.getPar_Arp(cat, index);
    c.unison = lib.getPar_Uni(cat, index);
    c.tempo = lib.get_BPM(cat, index);
    return c;
}

void paint(QVL_PROGRAM::RowKind kind, QPainter &g, bool selected, qint64 cat, qint64 index, int width, int height)
{
    // Only expanded rows are inset by MarkInset; rowTexts has to use the same rule, or its texts
    // would not match the painted ones.
    const int inset = kind == QVL_PROGRAM::RowKind::Expanded ? MarkInset : 0;
    ProgramRowPainter::paintRow(kind, selected, content(kind, cat, index), g, width, height, inset);
}

} // namespace

// Heights are compared exactly, so a height other than the two tested counts as
// NamesAndCategories.
QVL_PROGRAM::RowKind kindFor(int rowHeight)
{
    if (rowHeight == NewLibrary_Module::RowExpanded)
        return QVL_PROGRAM::RowKind::Expanded;
    if (rowHeight == NewLibrary_Module::RowNamesOnly)
        return QVL_PROGRAM::RowKind::NamesOnly;
    return QVL_PROGRAM::RowKind::NamesAndCategories;
}

std::vector<QVL_PROGRAM::RowText> rowTexts(bool selected, qint64 cat, qint64 index, int width, int height)
{
    const QVL_PROGRAM::RowKind kind = kindFor(height);
    const int inset = kind == QVL_PROGRAM::RowKind::Expanded ? MarkInset : 0;
    return ProgramRowPainter::rowTexts(kind, selected, content(kind, cat, index), width, inset);
}

void f_ROW_BOX_exp(QPainter &g, bool selected, qint64 cat, qint64 index, int width, int height)
{
    paint(QVL_PROGRAM::RowKind::Expanded, g, selected, cat, index, width, height);
}

void f_ROW_BOX_ncat(QPainter &g, bool selected, qint64 cat, qint64 index, int width, int height)
{
    paint(QVL_PROGRAM::RowKind::NamesAndCategories, g, selected, cat, index, width, height);
}

void f_ROW_BOX_nn(QPainter &g, bool selected, qint64 cat, qint64 index, int width, int height)
{
    paint(QVL_PROGRAM::RowKind::NamesOnly, g, selected, cat, index, width, height);
}

void paintItem(QPainter &g, bool selected, qint64 cat, qint64 index, int width, int height)
{
    paint(kindFor(height), g, selected, cat, index, width, height);
}

// Reads the programs from DRAG(), so that list must be filled before the call; row is the
// zero-based row of the first dragged program.
QImage get_DragPicture(qint64 row, int width, int height)
{
    const QList<QVL_PROGRAM> &drag = NewLibrary_Module::PLIB().DRAG();
    // The null picture also covers a width of 0 or less, for which no image could be painted.
    if (drag.isEmpty() || width <= 0)
        return QImage();
    if (drag.size() == 1) {
        // A copy, because the list is held here by const reference.
        QVL_PROGRAM only = drag.first();
        return only.Drag_Program(-1, -1, width, height);
    }
    // The numbers treat the programs as consecutive rows: from row 4, three programs give "5" and
    // the first name, then "... 7" and the last name, as 4 + 3 = 7.
    return twoLinePicture(width, QString::number(row + 1) + QLatin1Char(' ') + drag.first().trimName(),
                          QStringLiteral("... ") + QString::number(row + drag.size()) + QLatin1Char(' ')
                              + drag.last().trimName());
}

QImage twoLinePicture(int width, const QString &first, const QString &second)
{
    QImage picture(width, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::black);
    QPainter g(&picture);
    const QImage back = Resources::MoLCD();
    // Stretches the left 240 by 48 part of the background to the wanted width; without the image
    // the black fill stays.
    if (!back.isNull())
        g.drawImage(QRect(0, 0, width, kPictureHeight), back, QRect(0, 0, kDisplaySourceWidth, kPictureHeight));
    QFont font = g.font();
    font.setPixelSize(kRowTextSize);
    font.setBold(false);
    g.setFont(font);
    g.setPen(QColor::fromRgb(kPictureText));
    g.drawText(kRowTextX, kFirstLineY, first);
    // An empty second text leaves a picture of the same height with one line.
    if (!second.isEmpty())
        g.drawText(kRowTextX, kSecondLineY, second);
    return picture;
}

} // namespace LibraryRows
