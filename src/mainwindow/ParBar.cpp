#include "mainwindow/ParBar.h"

#include "editor/EditACon.h"
#include "editor/Group_Module.h"
#include "editor/P3_FunctionsModule.h"
#include "editor/VoicesCont.h"
#include "params/Ror_2_Module.h"
#include "widgets/HorScrollClass.h"
#include "widgets/QvLBut.h"

#include <QResizeEvent>

namespace {
struct ButtonRow
{
    int left, top, width;
    const char *caption;
    int code;
};
// The five visible section buttons, then three spare ones that sit above the strip, unseen.
constexpr std::array<ButtonRow, ParBar::ButtonCount> kButtons{{
    {4, 0, 88, "GLIDE", 1000},
    {95, 0, 88, "OSCILLATORS", 1002},
    {186, 0, 88, "ENVELOPES", 1009},
    {277, 0, 88, "MODULATION", 1012},
    {368, 0, 88, "SEQUENCER", 67},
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
    const int room = width() - ScrollLeft;
    if (room > ScrollMinRoom)
        m_horScr->resize(room, m_horScr->height());
}
