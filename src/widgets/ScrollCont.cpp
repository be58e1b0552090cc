/*
 * Sets up two horizontal scroll bars from the rows of ScrollContTable and connects their Changed
 * signals and caption callbacks to the methods here. A section move goes through GroupMap to
 * ArrangeEdit, and a zoom move becomes a factor for ScaleVoice; each of these callbacks is tested
 * before use, so the owner may leave it unset. The captions are worked out from the bars' mValue
 * when asked for, so no caption text is stored. When the width changes, the zoom bar keeps its
 * size and moves to the right edge, and the section bar takes what is left.
 */
#include "widgets/ScrollCont.h"

#include "widgets/Hor_ScrollClass.h"
#include "widgets/ScrollContTable.h"

namespace {
using ScrollContTable::SectionBar;
using ScrollContTable::ZoomBar;
constexpr int ZoomLargeChangeOpen = 1;
constexpr int Gap = 2; // the free columns x = 0 and x = W - 1
constexpr double PercentToFactor = 0.01;

void setUp(Hor_ScrollClass *bar, const ScrollContTable::BarRow &row)
{
    bar->setGeometry(row.left, row.top, row.width, row.height);
    bar->Max = row.max;
    bar->LargeChange = row.largeChange;
    bar->slidSize = row.slidSize;
    bar->Orient = 1;
    // Written directly and before the signals are connected, so setting up a bar reaches no owner
    // callback.
    bar->mValue = 0;
}
} // namespace

ScrollCont::ScrollCont(QWidget *parent)
    : QWidget(parent)
    , m_horEScr(new Hor_ScrollClass(this))
    , m_horScale(new Hor_ScrollClass(this))
{
    resize(ScrollContTable::FormWidth, ScrollContTable::FormHeight);
    setUp(m_horEScr, SectionBar);
    setUp(m_horScale, ZoomBar);
    m_horEScr->GetCaption = [this] { return HorEScr_GetCaption(); };
    m_horScale->GetCaption = [this] { return HorScale_GetCaption(); };
    connect(m_horEScr, &Hor_ScrollClass::Changed, this, &ScrollCont::HorEScr_Changed);
    connect(m_horScale, &Hor_ScrollClass::Changed, this, &ScrollCont::HorScale_Changed);
    m_horScale->open();
    // Must come after setUp: it replaces the LargeChange of 5 from the ZoomBar row with 1.
    HorScale_Open();
    m_horEScr->open();
}

void ScrollCont::HorEScr_Changed(int position)
{
    set_EDIT_LEFT(GroupMap ? GroupMap(position) : position);
}

QString ScrollCont::HorEScr_GetCaption() const
{
    if (!SectionName)
        return QString();
    // The positions past the named ones (the last stops, at the panel's far end) carry the last
    // name before them.
    for (int position = m_horEScr->mValue; position >= 0; --position) {
        // With names up to position 13 and the bar at 15, positions 15 and 14 give empty names and
        // the caption is that of 13.
        const QString name = SectionName(position);
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

void ScrollCont::HorScale_Open()
{
    m_horScale->LargeChange = ZoomLargeChangeOpen;
}

float ScrollCont::zoomFactor(int position)
{
    // The sum is an integer and the product a double, rounded to float once at the end: position
    // 75 gives (75 + 25) * 0.01, a factor of 1.
    return static_cast<float>((position + ZoomOffset) * PercentToFactor);
}

void ScrollCont::HorScale_Changed(int position)
{
    if (ScaleVoice)
        ScaleVoice(zoomFactor(position));
}

QString ScrollCont::HorScale_GetCaption() const
{
    return QString::number(m_horScale->mValue + ZoomOffset) + QLatin1Char('%');
}

void ScrollCont::ResizeS()
{
    const int w = width();
    const int z = m_horScale->width();
    // A bar narrower than the zoom bar still gives the section bar a width of one pixel.
    m_horEScr->move(SectionBar.left, m_horEScr->y());
    // At w = 950 and z = 156 the section bar is 792 pixels wide and covers x = 1 to 792; the zoom
    // bar then starts at 793 and ends at 948, which leaves column 949 free.
    m_horEScr->resize(qMax(1, w - z - Gap), m_horEScr->height());
    m_horScale->move(w - z - 1, m_horScale->y());
}

void ScrollCont::set_EDIT_LEFT(int position)
{
    if (ArrangeEdit)
        ArrangeEdit(position);
}

void ScrollCont::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ResizeS();
}
