#include "editor/Group_Module.h"

#include "editor/EditACon.h"
#include "editor/EnvClass.h"
#include "editor/GroupGeometryTable.h"
#include "editor/OLEDClass.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/PanelHooks.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "editor/Wood_Class.h"
#include "params/Ror_2_Module.h"
#include "widgets/Hor_ScrollClass.h"
#include "widgets/ScrollCont.h"

#include <QColor>
#include <algorithm>
#include <QPaintDevice>
#include <QPainter>
#include <QSize>

namespace Group_Module {

std::array<int, kEntries> GR_L{};
std::array<int, kEntries> GR_T{};
std::array<int, kEntries> GR_W{};
std::array<int, kEntries> GR_H{};
std::array<int, kEntries> eLeftA{};
std::array<int, kEntries> eLeftB{};
int IncA = 0;
int IncB = 0;
std::vector<int> eLeft;
float ScaleEdit = 0.5f;
int PanelScrollTop = 0;
bool iLOADED = false;

namespace {

bool g_built = false;

void place(int section, int left, int top)
{
    GR_L[section] = left;
    GR_T[section] = top;
    GR_W[section] = GroupGeometryTable::sizeWidth(section);
    GR_H[section] = GroupGeometryTable::sizeHeight(section);
}

int stopA(int right)
{
    if (IncA < kEntries)
        eLeftA[IncA++] = right;
    return right;
}

int stopB(int right)
{
    if (IncB < kEntries)
        eLeftB[IncB++] = right;
    return right;
}

int placeA(int section, int left, int top)
{
    place(section, left, top);
    return stopA(left + GR_W[section]);
}

int placeB(int section, int left, int top)
{
    place(section, left, top);
    return stopB(left + GR_W[section]);
}

} // namespace

int LTA_0_VolO(int left, int top) { return placeA(5, left, top); }
int LTA_1_LFO(int left, int top) { return placeA(12, left, top); }
int LTA_2_Mod(int left, int top) { return placeA(13, left, top); }
int LTA_3_Misc(int left, int top) { return placeA(3, left, top); }
int LTA_4_Clock(int left, int top) { return placeA(14, left, top); }
int LTA_5_Arp(int left, int top) { return placeA(15, left, top); }
int LTA_6_Seq(int left, int top) { return placeA(18, left, top); }

int LTA_7_FX(int left, int top)
{
    place(10, left, top);
    place(11, left, top + GR_H[10]);
    return stopA(left + GR_W[11]);
}

int LTB_0_Glide(int left, int top) { return placeB(16, left, top); }
int LTB_0_Unison(int left, int top) { return placeB(17, left, top); }
int LTB_1_OSC(int left, int top) { return placeB(1, left, top); }
int LTB_2_Mix(int left, int top) { return placeB(2, left, top); }
int LTB_3_Filter(int left, int top) { return placeB(4, left, top); }

int LTB_4_Envel(int left, int top)
{
    place(6, left, top);
    place(7, left + GR_W[6], top);
    place(8, left + GR_W[6], GroupGeometryTable::kSpareEnvelopeTop);
    GR_W[8] = GR_W[7];
    return stopB(left + GR_W[6] + GR_W[7]);
}

int LTA_z_SpareEnv(int left, int top)
{
    place(9, left, top);
    return left + GR_W[9];
}

void getTheLeft()
{
    // The stops are the left edges of the sections: merge the right edges of both rows in order.
    // Once row B has given all its stops the merge ends; the remaining positions repeat the last
    // real stop (the two stops left in row A are the panel's far edges, not section starts).
    eLeft.assign(1, 0);
    int j = 0;
    int i = 0;
    while (int(eLeft.size()) < kPositions) {
        if (i >= IncB) {
            eLeft.push_back(eLeft.back());
            continue;
        }
        const int a = j < IncA ? eLeftA[j] : eLeftB[i];
        const int b = eLeftB[i];
        if (a < b) {
            eLeft.push_back(a);
            ++j;
        } else {
            eLeft.push_back(b);
            ++i;
        }
    }
}

void set_Group_LTWH()
{
    if (g_built)
        return;
    g_built = true;
    using namespace GroupGeometryTable;
    int x = LTA_0_VolO(0, kRowATop);
    x = LTA_1_LFO(x, kRowATop);
    x = LTA_3_Misc(x, kRowATop);
    x = LTA_4_Clock(x, kRowATop);
    x = LTA_5_Arp(x, kRowATop);
    x = LTA_6_Seq(x, kRowATop);
    LTA_7_FX(x, kRowATop);

    x = LTB_0_Glide(GR_W[5], kRowBTop);
    x = LTB_0_Unison(x, kRowBTop);
    x = LTB_1_OSC(x, kRowBTop);
    x = LTB_2_Mix(x, kRowBTop);
    x = LTB_3_Filter(x, kRowBTop);
    x = LTB_4_Envel(x, kRowBTop);
    LTA_2_Mod(x, kRowATop);

    for (const auto &f : kFixed) {
        GR_L[f.section] = f.left;
        GR_T[f.section] = f.top;
        GR_W[f.section] = f.width;
        GR_H[f.section] = f.height;
    }
    LTA_z_SpareEnv(kSpareSection9Left, kSpareSection9Top);
    getTheLeft();
}

QString SectionName(int n)
{
    // Captions of the section scroll bars by position (the panel's own spelling kept).
    static const char *const kNames[] = {"GLIDE",  "LFO",         "OSCLILLATORS", "PROGRAM",
                                         "OSC MOD", "FILTER",     "CLOCK",        "ARPEGGIATOR",
                                         "ENVELOPES", "EFFECT",   "MODS"};
    constexpr int count = int(sizeof(kNames) / sizeof(kNames[0]));
    if (n < 0 || n >= count)
        return QString();
    return QString::fromLatin1(kNames[n]);
}

int GroupMap(int n)
{
    return n;
}

void paint_PRX_back(QPainter &g)
{
    const QPaintDevice *device = g.device();
    if (device == nullptr)
        return;
    g.fillRect(0, 0, device->width(), device->height(), QColor(10, 10, 10));
}

int stopForPosition(int position)
{
    set_Group_LTWH();
    if (position < 0 || position >= kPositions || position >= int(eLeft.size()))
        return -1;
    return eLeft[std::min(position, kLastRealPosition)];
}

int panelWidth()
{
    set_Group_LTWH();
    int right = 0;
    for (int n = 1; n <= kSectionCount; ++n)
        right = std::max(right, GR_L[n] + GR_W[n]);
    return right;
}

std::vector<int> viewStops(int view)
{
    set_Group_LTWH();
    std::vector<int> out(eLeft.begin(), eLeft.begin() + kLastRealPosition + 1);
    if (view <= 0)
        return out;
    const int farthest = std::max(0, panelWidth() - view);
    // Added steps overlap the previous view by a quarter, so a control cut by one edge is whole
    // in the next view. A section wider than the view gets as many steps as it needs, beyond the
    // design's kPositions too (a narrow window at a large zoom).
    const int step = std::max(1, view * 3 / 4);
    std::vector<int> stops;
    for (size_t i = 0; i < out.size() && int(stops.size()) < kMaxViewStops; ++i) {
        int at = std::min(out[i], farthest);
        stops.push_back(at);
        const int next = i + 1 < out.size() ? std::min(out[i + 1], farthest) : farthest;
        while (next - at > (i + 1 < out.size() ? view : 0) && int(stops.size()) < kMaxViewStops) {
            at = std::min(at + step, next);
            stops.push_back(at);
        }
    }
    // Too small a view for every step: the last position still shows the panel's right edge.
    stops.back() = std::max(stops.back(), farthest);
    return stops;
}

int viewPosition(int position, int view)
{
    if (position < 0 || position >= kPositions)
        return position;
    const std::vector<int> stops = viewStops(view);
    const int farthest = view <= 0 ? panelWidth() : std::max(0, panelWidth() - view);
    const int at = std::min(stopForPosition(position), farthest);
    // Where no step was added before it the position stays; added steps lie strictly between
    // two stops and only move a stop to a later position.
    const size_t near = std::min(size_t(position), stops.size() - 1);
    if (stops[near] == at)
        return position;
    auto found = std::find(stops.begin() + std::ptrdiff_t(near), stops.end(), at);
    if (found == stops.end())
        found = std::find(stops.begin(), stops.end(), at);
    return found != stops.end() ? int(found - stops.begin()) : int(near);
}

int lastScrollPosition(int view)
{
    return std::max(kLastRealPosition + 1, int(viewStops(view).size()) - 1);
}

namespace {

constexpr int kEditorDisplay = 2;
constexpr int kLastScrollBarPosition = 7;
constexpr int kRowSections = 18;       // sections 1..18 scroll with the editor
constexpr int kEnvelopeSection = 7;
constexpr int kDisplaySection = 3;
constexpr double kEnvelopeLeft = 30.0;
constexpr double kEnvelopeTop = 240.0;
constexpr double kEnvelopeWidth = 274.0;
constexpr double kEnvelopeHeight = 80.0;
constexpr double kEnvelopeStep = 300.0;
constexpr double kGroupDisplayTop = 40.0;

constexpr int kStripSection = 20;

// The edit area of the work area's voices container; none before the main window made it.
EditACon *editArea()
{
    const VoicesCont *voc = P3_FunctionsModule::workArea().VOC.data();
    return voc != nullptr ? voc->EdP() : nullptr;
}

// The edit frame's section bar: its last position (it grows where the pane is too narrow for
// the stops to reach every part of the panel), then where it stands.
void setEditFrameRange(int last)
{
    if (const VoicesCont *voc = P3_FunctionsModule::workArea().VOC.data())
        if (ScrollCont *bar = voc->Scroll_C()) {
            Hor_ScrollClass *sections = bar->HorEScr();
            if (sections->Max != last)
                sections->SetMax(last);
            if (sections->mValue > last) // a wider pane needs fewer positions
                sections->SetPosition(last, false);
        }
}

void setEditFrameScroll(int position)
{
    if (const VoicesCont *voc = P3_FunctionsModule::workArea().VOC.data())
        if (ScrollCont *bar = voc->Scroll_C())
            bar->HorEScr()->SetPosition(position, false);
}

void hideEnvelopes()
{
    if (EditACon *edp = editArea()) {
        edp->EnvA()->hide();
        edp->EnvB()->hide();
    }
}

// Envelope graph 0 (A) or 1 (B): placed, shown, then drawn from the edit program.
void placeEnvelope(int graph, const QRect &r)
{
    EditACon *edp = editArea();
    if (edp == nullptr)
        return;
    EnvClass *env = graph == 0 ? edp->EnvA() : edp->EnvB();
    env->setBounds(r.x(), r.y(), r.width(), r.height());
    env->show();
    if (graph == 0)
        edp->SetEnvelopes_A();
    else
        edp->SetEnvelopes_B();
}

// Shows the edit area when it is hidden, then redraws the left side panel.
void showEditArea()
{
    if (EditACon *edp = editArea())
        if (!edp->isVisible())
            edp->show();
    if (Wood_Class *wood = P3_FunctionsModule::workArea().WoodL.data())
        wood->reDraw(false);
}

int programDisplayWidth()
{
    EditACon *edp = editArea();
    return edp != nullptr && edp->OLED() != nullptr ? edp->OLED()->width() : 0;
}

void placeProgramDisplay(int left, int top)
{
    EditACon *edp = editArea();
    if (edp == nullptr || edp->OLED() == nullptr)
        return;
    edp->OLED()->hide();
    edp->OLED()->move(left, top);
    edp->OLED()->show();
}

void placeSection(int n, int offset, double s)
{
    Section_Class *section = Section_Class::section(n);
    if (section == nullptr)
        return;
    section->ShowMe();
    section->setPosition(int((GR_L[n] - offset) * s), int(GR_T[n] * s) - PanelScrollTop);
}

} // namespace

void ArrangeEdit(int position)
{
    if (position < 0 || position >= kMaxViewStops)
        return;
    const double s = double(ScaleEdit);
    const EditACon *area = editArea();
    const QSize pane = area != nullptr ? area->size() : QSize();
    const int view = pane.isEmpty() || s <= 0.0 ? 0 : int(pane.width() / s);
    const std::vector<int> stops = viewStops(view);
    if (position >= std::max(kPositions, int(stops.size())))
        return;
    const int offset = stops[size_t(std::min(position, int(stops.size()) - 1))];
    setEditFrameRange(lastScrollPosition(view));
    if (PanelHooks::bankPanelDimmed && PanelHooks::setBankPanelDimmer && !PanelHooks::bankPanelDimmed())
        PanelHooks::setBankPanelDimmer(true);
    Ror_2_Module::DispIndex = position;
    P3_FunctionsModule::OrganizeEdit(kEditorDisplay);
    hideEnvelopes();
    for (int n = 1; n <= kRowSections; ++n)
        placeSection(n, offset, s);

    if (const Section_Class *envelopes = Section_Class::section(kEnvelopeSection)) {
        const int x = int(envelopes->x() + kEnvelopeLeft * s);
        const int y = int(envelopes->y() + kEnvelopeTop * s);
        const int w = int(kEnvelopeWidth * s);
        const int h = int(kEnvelopeHeight * s);
        placeEnvelope(0, QRect(x, y, w, h));
        placeEnvelope(1, QRect(int(x + kEnvelopeStep * s), y, w, h));
    }
    if (position >= 0 && position <= kLastScrollBarPosition)
    {
        PanelHooks::setParamBarScroll(position);
        setEditFrameScroll(position);
    }
    showEditArea();

    if (const Section_Class *display = Section_Class::section(kDisplaySection)) {
        const int w = programDisplayWidth();
        placeProgramDisplay(int((display->width() - w) / 2.0 + display->x()),
                            int(display->y() + kGroupDisplayTop * s));
    }
    // The bottom strip scrolls only as far as it must to show its right end, so its buttons stay
    // in sight as long as they can; where the pane holds it whole it never moves.
    const int stripRight = GR_L[kStripSection] + GR_W[kStripSection];
    const int stripOffset = view <= 0 ? 0 : std::clamp(offset, 0, std::max(0, stripRight - view));
    for (int n : {19, 20})
        placeSection(n, stripOffset, s);
}

void ArrangeAtStop(int position)
{
    const double s = double(ScaleEdit);
    const EditACon *area = editArea();
    const QSize pane = area != nullptr ? area->size() : QSize();
    const int view = pane.isEmpty() || s <= 0.0 ? 0 : int(pane.width() / s);
    ArrangeEdit(view <= 0 ? position : viewPosition(position, view));
}

} // namespace Group_Module
