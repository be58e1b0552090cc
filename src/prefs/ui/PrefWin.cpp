#include "prefs/ui/PrefWin.h"

#include "prefs/Preferences_Module.h"
#include "widgets/WindowKit.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

QPointer<PrefWin> g_window;

constexpr int kPixels = 12;
constexpr int kFieldPixels = 11;
constexpr int kWheelMember = Preferences_Module::WheelStepIndex;
constexpr int kKnobMember = Preferences_Module::KnobMotionIndex;
constexpr int kWheelLabel = 4;
constexpr int kKnobLabel = 5;

QComboBox *comboBox(QWidget *parent, const QRect &geometry, const QStringList &rows)
{
    auto *c = new QComboBox(parent);
    c->setGeometry(geometry);
    WindowKit::darkControl(c);
    QFont f = c->font();
    f.setPixelSize(kFieldPixels);
    c->setFont(f);
    c->setEditable(true);
    // Typed text picks no row and adds none: only a chosen row is a setting.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->addItems(rows);
    c->setCurrentIndex(0);
    return c;
}

} // namespace

PrefWin *PrefWin::instance()
{
    return g_window;
}

PrefWin *PrefWin::openWindow()
{
    if (!g_window) {
        g_window = new PrefWin;
        g_window->show();
    }
    return g_window;
}

void PrefWin::showPreferences()
{
    PrefWin *w = openWindow();
    w->show();
    w->raise();
    w->activateWindow();
}

PrefWin::PrefWin(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(Width, Height);
    WindowKit::paintBackground(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setGeometry(20, 14, 452, 269);
    WindowKit::darkControl(m_tabs);
    QFont tabFont = m_tabs->font();
    tabFont.setPixelSize(kPixels);
    m_tabs->setFont(tabFont);
    // The tab and its page in the window's own grey: the style draws the tab and the page's
    // frame from the button colour, and the page is filled with the window's.
    QPalette tabPalette = m_tabs->palette();
    tabPalette.setColor(QPalette::Button, palette().color(QPalette::Window));
    m_tabs->setPalette(tabPalette);
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    m_tabs->addTab(page, QStringLiteral("Editor Controls"));
    m_tabs->setFocusPolicy(Qt::NoFocus);
    // The controls lie on the tab, placed in window coordinates.
    m_wheelCaption = WindowKit::label(this, QStringLiteral("Mouse wheel value adjustment:"), QRect(43, 79, 201, 20), kPixels);
    m_wheel = comboBox(this, QRect(256, 79, 202, 20),
                       {QStringLiteral("Scroll Down to Increase values"), QStringLiteral("Scroll Up to Increase values")});
    m_knob = comboBox(this, QRect(256, 111, 202, 20),
                      {QStringLiteral("Circular motion"), QStringLiteral("Linear - vertical motion"),
                       QStringLiteral("Linear -vertical/horizontal")});
    m_knobCaption = WindowKit::label(this, QStringLiteral("Knob value adjustments"), QRect(43, 111, 201, 20), kPixels);
    m_ok = WindowKit::button(this, QStringLiteral("OK"), QRect(361, 284, 80, 22), kPixels);
    setTabOrder(m_wheel, m_knob);
    setTabOrder(m_knob, m_ok);
    // Handlers last, so that building the window stores nothing.
    connect(m_wheel, &QComboBox::currentIndexChanged, this, [this](int row) { ECcom_Change(kWheelMember, row); });
    connect(m_knob, &QComboBox::currentIndexChanged, this, [this](int row) { ECcom_Change(kKnobMember, row); });
    connect(m_ok, &QPushButton::clicked, this, &PrefWin::PushButton1_Action);
    g_window = this;
}

PrefWin::~PrefWin() = default;

QLabel *PrefWin::ST(int index) const
{
    return index == kWheelLabel ? m_wheelCaption : index == kKnobLabel ? m_knobCaption : nullptr;
}

QComboBox *PrefWin::ECcom(int index) const
{
    return index == kWheelMember ? m_wheel : index == kKnobMember ? m_knob : nullptr;
}

bool PrefWin::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        Event_Activate();
    return QWidget::event(e);
}

void PrefWin::Event_Activate()
{
    // Showing the settings stores nothing: an element 0 read as something other than +1 or -1
    // shows as "up" and is stored only when the user picks a row.
    const QSignalBlocker wheelQuiet(m_wheel);
    const QSignalBlocker knobQuiet(m_knob);
    const int step = Preferences_Module::Pref_Control[kWheelMember];
    m_wheel->setCurrentIndex(step == 1 ? WheelDownRow : WheelUpRow);
    // A motion the window does not know (from a foreign settings file) shows no row.
    m_knob->setCurrentIndex(Preferences_Module::Pref_Control[kKnobMember]);
    // Each field shows its text from the start.
    m_wheel->lineEdit()->setCursorPosition(0);
    m_knob->lineEdit()->setCursorPosition(0);
}

void PrefWin::ECcom_Change(int member, int row)
{
    if (row < 0)
        return;
    if (member == kWheelMember)
        Preferences_Module::Pref_Control[kWheelMember] = row == WheelDownRow ? 1 : -1;
    else if (member == kKnobMember)
        Preferences_Module::Pref_Control[kKnobMember] = row;
}

void PrefWin::PushButton1_Action()
{
    close();
}
