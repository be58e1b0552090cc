#include "mainwindow/ParBar.h"

#include "editor/EditACon.h"
#include "editor/Group_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/VoicesCont.h"
#include "params/Ror_2_Module.h"
#include "widgets/HorScrollClass.h"
#include "widgets/QvLBut.h"

#include <QResizeEvent>

#include <algorithm>
#include <vector>

namespace {
struct ButtonRow
{
    int left, top, width;
    const char *caption;
    int code;
};
// The five visible section buttons, then three spare ones that sit above the strip, unseen.
constexpr int W = ParBar::ButtonWidth;
constexpr std::array<ButtonRow, ParBar::ButtonCount> kButtons{{
    {4, 0, W, "GLIDE", 1000},
    {95, 0, W, "OSCILLATORS", 1002},
    {186, 0, W, "ENVELOPES", 1009},
    {277, 0, W, "MODULATION", 1012},
    {368, 0, W, "SEQUENCER", 67},
    {194, -27, 94, "", 0},
    {577, -20, 94, "", 0},
    {767, -20, 94, "", 0},
}};
constexpr int kVisibleButtons = 5;
constexpr int kProgramEditor = 2;
constexpr int kHiddenWidth = 94;
constexpr int kCmdBanks = 99;
constexpr int kCmdLastChanged = 776;
constexpr int kScrollLargeChange = 2;
} // namespace

ParBar::ParBar(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(DesignWidth, Height);
    for (int i = 0; i < ButtonCount; ++i) {
        const ButtonRow &r = kButtons[size_t(i)];
        auto *b = new QvLBut(this);
        b->setObjectName(QStringLiteral("BUT"));
        b->setIndex(i);
        b->setGeometry(r.left, r.top, r.width, Height);
        b->SetMe(QString(), r.code, QvLBut::StyleSilver15);
        b->SetCaption(i < kVisibleButtons ? QString::fromLatin1(r.caption) : QString());
        m_but[size_t(i)] = b;
    }
    m_butB = new QvLBut(this);
    m_butB->setGeometry(13, -27, kHiddenWidth, Height);
    m_butB->hide();
    m_butB->SetMe(QStringLiteral("BANKS"), kCmdBanks, QvLBut::StyleSilver15);
    m_butA = new QvLBut(this);
    m_butA->setGeometry(862, -20, kHiddenWidth, Height);
    m_butA->SetMe(QStringLiteral("CHANGED"), kCmdLastChanged, QvLBut::StyleSilver15);

    m_horScr = new HorScrollClass(this);
    m_horScr->setObjectName(QStringLiteral("HorScr"));
    m_horScr->Orient = 1;
    m_horScr->SetMax(LastStop);
    m_horScr->LargeChange = kScrollLargeChange;
    m_horScr->setGeometry(ScrollLeft, 0, ScrollDesignWidth, Height);
    m_horScr->SetPosition(0, false);
    connect(m_horScr, &HorScrollClass::Changed, this, &ParBar::HorScr_Changed);

    auto arrow = [this](const char *caption, int step) {
        auto *b = new QvLBut(this);
        b->SetMe(QString::fromLatin1(caption), QvLBut::CommandRaisesChanged, QvLBut::StyleSilver15);
        b->hide();
        connect(b, &QvLBut::Changed, this, [this, step] {
            m_rowStep += step;
            placeRow();
        });
        return b;
    };
    m_rowBack = arrow("<", -1);
    m_rowBack->setObjectName(QStringLiteral("RowBack"));
    m_rowOn = arrow(">", 1);
    m_rowOn->setObjectName(QStringLiteral("RowOn"));
}

void ParBar::HorScr_Changed()
{
    const int position = m_horScr->Value;
    const P3_FunctionsModule::WorkArea &area = P3_FunctionsModule::workArea();
    const EditACon *editor = area.VOC ? area.VOC->EdP() : nullptr;
    if (!editor || !editor->isVisible())
        P3_FunctionsModule::OrganizeEdit(kProgramEditor);
    // Every user step brings the editor to the stop the thumb shows, whatever was reported
    // before, so thumb and editor never disagree.
    if (position != Ror_2_Module::DispIndex)
        Group_Module::ArrangeEdit(Group_Module::GroupMap(position));
    bV = position;
}

void ParBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRow();
}

void ParBar::placeRow()
{
    if (m_rowBack == nullptr) // still being made
        return;
    const int room = width() - ScrollLeft;
    // The row scrolls where the bar has no room for the scroll bar (it keeps its width then,
    // or takes a usable one).
    const bool scrolls = room <= ScrollMinRoom;
    if (!scrolls)
        m_horScr->resize(room, m_horScr->height());
    else if (m_horScr->width() <= ScrollMinRoom)
        m_horScr->resize(ScrollLeastWidth, m_horScr->height());
    // A scrolled row starts with its first button at the left edge.
    std::vector<int> stops{scrolls ? kButtons[0].left : 0};
    if (scrolls) {
        // The row's steps: each section button at the left edge, then the scroll bar, each no
        // further than needed to show the row's right end beside the arrows; a part wider than
        // the view gets steps that overlap by a quarter.
        const int view = std::max(1, width() - 2 * RowArrowWidth);
        const int farthest = std::max(0, ScrollLeft + m_horScr->width() - view);
        std::vector<int> marks;
        for (int i = 1; i < kVisibleButtons; ++i)
            marks.push_back(kButtons[size_t(i)].left);
        marks.push_back(ScrollLeft);
        marks.push_back(farthest);
        for (int mark : marks) {
            const int next = std::min(mark, farthest);
            while (next - stops.back() > view)
                stops.push_back(stops.back() + std::max(1, view * 3 / 4));
            if (next > stops.back())
                stops.push_back(next);
        }
    }
    m_rowStep = std::clamp(m_rowStep, 0, int(stops.size()) - 1);
    m_rowOffset = stops[size_t(m_rowStep)];
    for (int i = 0; i < kVisibleButtons; ++i)
        m_but[size_t(i)]->move(kButtons[size_t(i)].left - m_rowOffset, kButtons[size_t(i)].top);
    m_horScr->move(ScrollLeft - m_rowOffset, 0);
    m_rowBack->setGeometry(width() - 2 * RowArrowWidth, 0, RowArrowWidth, Height);
    m_rowOn->setGeometry(width() - RowArrowWidth, 0, RowArrowWidth, Height);
    m_rowBack->setVisible(scrolls);
    m_rowOn->setVisible(scrolls);
    m_rowBack->raise();
    m_rowOn->raise();
}
