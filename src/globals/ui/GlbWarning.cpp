/*
 * Builds the modal notice about the unit's Global mode and tracks the open one through a shared
 * pointer, which both instance() and showModal() consult before making another. Ticking the box
 * sets GlbNoShow; showModal() itself does not test that flag.
 */
#include "globals/ui/GlbWarning.h"

#include "core/Declaration_Module.h"
#include "editor/P3_FunctionsModule.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {
// A QPointer turns null by itself when the dialog is destroyed, so the next call makes a new one
// instead of using a dead pointer.
QPointer<GlbWarning> g_notice;
const QColor NoticeText{0xF0, 0xF0, 0xF0};
constexpr int TextPixels = 12;
} // namespace

GlbWarning::GlbWarning(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(QStringLiteral("Global Settings"));
    // The controls sit at fixed pixel places, so the window must not be resized.
    setFixedSize(Width, Height);
    QPalette pal = palette();
    // Light text for the dark background painted in paintEvent.
    pal.setColor(QPalette::WindowText, NoticeText);
    setPalette(pal);

    m_text = new QLabel(QStringLiteral("Please use GLOBAL button  on the unit to apply the changes by entering "
                                       "and exiting the Global mode.\r"),
                        this);
    m_text->setObjectName(QStringLiteral("StaticText1"));
    m_text->setGeometry(20, 14, 333, 67);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = m_text->font();
    f.setPixelSize(TextPixels);
    m_text->setFont(f);

    m_check = new QCheckBox(QStringLiteral("Don't show this again"), this);
    m_check->setObjectName(QStringLiteral("CheckBox1"));
    m_check->setGeometry(27, 81, 161, 20);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("PushButton1"));
    m_ok->setGeometry(262, 80, 80, 22);
    m_ok->setDefault(true);
    setTabOrder(m_check, m_ok);

    connect(m_check, &QCheckBox::toggled, this, &GlbWarning::CheckBox1_Action);
    // OK closes the window just as the title bar's button does, so both end in the same deletion.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::close);
}

GlbWarning::~GlbWarning() = default;

GlbWarning *GlbWarning::instance()
{
    // Made without a parent and not shown; a later showModal() reuses it.
    if (!g_notice)
        g_notice = new GlbWarning(nullptr);
    return g_notice;
}

void GlbWarning::showModal(QWidget *parent)
{
    // The parent counts only for a new notice; an existing one keeps its own.
    GlbWarning *w = g_notice ? g_notice.data() : new GlbWarning(parent);
    g_notice = w;
    // With WA_DeleteOnClose set, the dialog is gone once exec() returns, so w must not be used
    // after it.
    w->exec();
}

void GlbWarning::CheckBox1_Action(bool checked)
{
    // Unticking does not bring the notice back in this run.
    if (checked)
        P3_FunctionsModule::GlbNoShow = 1;
}

void GlbWarning::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    // Laid down first, so whatever the background picture leaves uncovered is still dark.
    g.fillRect(rect(), QColor(0x22, 0x22, 0x22));
    Declaration_Module::PaintBackground(g, width(), height());
}
