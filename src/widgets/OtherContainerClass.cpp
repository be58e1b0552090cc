/*
 * Hosts a single control made by a factory that must be registered through setFactory beforehand,
 * and forwards painting and presses to it. The play and record variants differ only in code,
 * caption and starting value, and both are built by make(). Without a control the widget shrinks
 * to nothing, paints nothing and declines the mouse.
 */
#include "widgets/OtherContainerClass.h"

#include "widgets/WidgetHooks.h"

#include <QPainter>

namespace {
constexpr int CodePlay = 7777;
constexpr int CodeRecord = 8888;
// Set-up values of the hosted button (both PLAY and REC).
constexpr int SequencerGroup = 18;
constexpr int UnscaledWidth = 49;
constexpr int UnscaledHeight = 29;
constexpr int Minimum = 0;
constexpr int Maximum = 1;
constexpr int KindWideLed = 102;
constexpr int ParameterOnOff = 12;
constexpr float HostScale = 0.6f;

OtherContainerClass::Factory &factory()
{
    // One factory serves all containers; being a local static, it is constructed on first use,
    // whichever caller comes first.
    static OtherContainerClass::Factory f;
    return f;
}
} // namespace

OtherContainerClass::OtherContainerClass(QWidget *parent)
    : DrawnControl(parent)
{
}

OtherContainerClass::~OtherContainerClass() = default;

void OtherContainerClass::setFactory(Factory f)
{
    factory() = std::move(f);
}

void OtherContainerClass::make(int code, const QString &caption, int initialValue)
{
    // A repeated call replaces the control held so far, and an unset factory gives none.
    m_control = factory() ? factory()() : nullptr;
    if (!m_control) {
        resize(0, 0);
        return;
    }
    m_control->InitializeMe(code, SequencerGroup, caption, 0, 0, UnscaledWidth, UnscaledHeight, Minimum,
                            Maximum, KindWideLed, ParameterOnOff);
    m_control->Scale_Me(HostScale);
    m_control->setValue(initialValue, false);
    // Read after Scale_Me, so the widget takes the size the control reports once scaled, not the
    // 49 x 29 passed in above.
    resize(m_control->Width(), m_control->Height());
    reDraw(false);
}

void OtherContainerClass::Make_Play_Cnt()
{
    make(CodePlay, QStringLiteral("PLAY"), WidgetHooks::SeqPlayState());
}

void OtherContainerClass::Make_Rec_Cnt()
{
    make(CodeRecord, QStringLiteral("REC"), WidgetHooks::SeqRecState());
}

void OtherContainerClass::paintEvent(QPaintEvent *)
{
    if (!m_control)
        return;
    QPainter g(this);
    m_control->GetImage(g);
}

bool OtherContainerClass::mouseDownEvent(const QPoint &pos, bool)
{
    return m_control ? m_control->MouseDown(pos.x(), pos.y()) : false;
}
