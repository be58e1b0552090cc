#include "sequencer/ui/SeqSurfMiniature.h"

#include "sequencer/SeqNote_Module.h"
#include "sequencer/SeqSurf_Class.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int StepW = 6;
constexpr int RowH = 5;
constexpr int PictureW = 384;
constexpr int PictureH = 640;
constexpr int BandH = 250;
constexpr int BandRows = 50;
constexpr int RowsAbove = 6;
const QColor SharpBand(94, 88, 81);
const QColor NaturalBand(103, 101, 92);
const QColor StepLine(95, 91, 84);
const QColor NoteBox(240, 163, 2);
const QColor Shade(0, 0, 0, 255 - 91);
} // namespace

void SeqSurfMiniature::PREPARE_SURFACE()
{
    BGRD = QImage(PictureW, PictureH, QImage::Format_ARGB32_Premultiplied);
    SURFACE = QImage(PictureW, PictureH, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&BGRD);
    for (int n = 0; n < 128; ++n) {
        const int pc = n % 12;
        const bool sharp = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
        g.fillRect(0, RowH * (127 - n), PictureW, RowH, sharp ? SharpBand : NaturalBand);
    }
    g.setPen(StepLine);
    for (int j = 0; j < 64; ++j)
        g.drawLine(StepW * j, 0, StepW * j, PictureH);
    SHADE = QImage(StepW, PictureH, QImage::Format_ARGB32_Premultiplied);
    SHADE.fill(Shade);
}

void SeqSurfMiniature::RENDER(SeqSurf_Class &surface)
{
    if (BGRD.isNull())
        PREPARE_SURFACE();
    SURFACE = BGRD.copy();
    const qint64 last = SeqNote_Module::Seq64.SequencerLen();
    surface.Most_Top_Note = surface.Center_it(last);
    QPainter g(&SURFACE);
    for (qint64 i = 0; i <= last && i < 64; ++i)
        for (auto &row : surface.NOTE) {
            NoteSmClass &n = row[std::size_t(i)];
            if (!n.ON)
                continue;
            n.noteValue = SeqNote_Module::Seq64.get_NOTE(n.TRACK, n.STP);
            g.fillRect(int(StepW * n.STP), int(RowH * (127 - n.noteValue)), int(StepW * n.uWIDTH), RowH, NoteBox);
        }
    for (qint64 s = last + 1; s < 64; ++s)
        g.drawImage(int(StepW * s), 0, SHADE);
}

void SeqSurfMiniature::PaintSequencer(SeqSurf_Class &surface, QPainter &g, int x, int y)
{
    RENDER(surface);
    const qint64 first = std::min<qint64>(127 - surface.Most_Top_Note - RowsAbove, 128 - BandRows);
    g.drawImage(QPoint(x, y), SURFACE, QRect(0, int(RowH * first), int(surface.Max_Width), BandH));
    g.setPen(Qt::black);
    g.drawRect(x - 1, y - 1, int(surface.Max_Width) + 1, BandH + 1);
}
