#include "editor/EditACon.h"

#include "editor/OLEDClass.h"

#include "core/Declaration_Module.h"
#include "core/Resources.h"
#include "core/Services.h"
#include "editor/EditAConDesignTable.h"
#include "editor/EnvClass.h"
#include "editor/Group_Module.h"
#include "editor/ModuleNew.h"
#include "editor/PanelPaint.h"
#include "editor/Section_Class.h"
#include "editor/VoicesCont.h"
#include "params/Ror_2_Module.h"
#include "params/QvLVirCont.h"
#include "sysex/File_Manager.h"
#include "core/T5_FileTypes.h"

#include <QDragEnterEvent>
#include <algorithm>
#include <QDropEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

// Bytes 79..88 of a program: the two envelopes, A on the odd numbers and B on the even ones.
constexpr int kEnvAFirst = 79;
constexpr int kEnvBFirst = 80;
constexpr int kEnvStride = 2;
constexpr int kEnvParameters = 5;

// Envelope points fed from the program's bytes.
constexpr int kPointDelay = 1;
constexpr int kPointAttack = 2;
constexpr int kPointDecay = 3;
constexpr int kPointRelease = 5;

constexpr int kBorderHeight = 40;
constexpr int kAreaDesignWidth = 900;
constexpr int kAreaDesignHeight = 700;
const QColor kEditBackground(36, 36, 36);

QImage drawnBorder()
{
    QImage img(64, kBorderHeight, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, kBorderHeight);
    g.setColorAt(0.0, QColor(70, 70, 70));
    g.setColorAt(0.15, QColor(48, 48, 48));
    g.setColorAt(1.0, QColor(20, 20, 20));
    p.fillRect(img.rect(), g);
    return img;
}

} // namespace

EditACon::Hooks &EditACon::hooks()
{
    static Hooks h = [] {
        Hooks d;
        d.editProgram = [] { return Declaration_Module::EVL_EDIT.Data(); };
        d.speechOn = [] { return Services::speechOn(); };
        d.lastChangedSection = [] { return int(ModuleNew::CurParNo); };
        d.displayIndex = [] { return int(Ror_2_Module::DispIndex); };
        d.dropProgramFile = [](const QString &path) { File_Manager::Drop_File(path, QStringLiteral("ProgEdit"), 0); };
        d.setParameter = [](int p, int v, bool send) {
            if (p >= 0 && p < int(Ror_2_Module::ParV.size()) && Ror_2_Module::ParV[size_t(p)])
                Ror_2_Module::ParV[size_t(p)]->setValue(v, send);
        };
        d.border = [] {
            const QImage img = Resources::border1();
            return img.isNull() ? drawnBorder() : img;
        };
        return d;
    }();
    return h;
}

EditACon::EditACon(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(true);
    resize(kAreaDesignWidth, kAreaDesignHeight);

    int n = 0;
    using namespace EditAConDesignTable;
    auto place = [](QWidget *w, const DesignRect &d) { w->setGeometry(d.left, d.top, d.width, d.height); };
    for (const DesignRect &d : kSectionRows) {
        if (n == kSectionsBeforeDisplay) {
            auto *oled = new OLEDClass(this);
            place(oled, kDisplay);
            m_oled = oled;
        }
        auto *s = new Section_Class(d.index, this);
        s->setObjectName(QStringLiteral("ParSection"));
        place(s, d);
        s->hide();
        s->isVisible = false;
        m_sections[d.index] = s;
        ++n;
    }
    m_envB = new EnvClass(this);
    place(m_envB, kEnvB);
    m_envB->hide();
    m_envA = new EnvClass(this);
    place(m_envA, kEnvA);
    m_envA->hide();

    // Opening: the graphs learn their parameters, then everything takes the editor's zoom.
    // Each envelope's parameters travel as the NRPN of their own number.
    auto numbers = [](EnvClass *env, int first) {
        const int s = kEnvStride;
        env->InitializePar(first, first + s, first + 2 * s, first + 3 * s, first + 4 * s);
        env->InitializeNR(first, first + s, first + 2 * s, first + 3 * s, first + 4 * s);
    };
    numbers(m_envA, kEnvAFirst);
    numbers(m_envB, kEnvBFirst);
    ScaleSections(Group_Module::ScaleEdit);
}

Section_Class *EditACon::ParSection(qint64 index) const
{
    if (index < 1 || index > kSections)
        return nullptr;
    return m_sections[size_t(index)];
}

void EditACon::setDisplayTexts(const QString &name, const QString &category, const QString &position)
{
    m_oled->setLCD(name, category, position);
}

void EditACon::set_EdBounds(int left, int top, int width, int height)
{
    if (x() == left && y() == top && this->width() == width && this->height() == height)
        return;
    if (x() != left || y() != top)
        move(left, top);
    if (this->width() != width || this->height() != height)
        resize(width, height);
    const int position = hooks().displayIndex();
    if (hooks().arrangeEdit)
        hooks().arrangeEdit(position);
    else
        Group_Module::ArrangeEdit(position);
}

void EditACon::ScaleSections(float factor)
{
    if (factor == mSC)
        return;
    mSC = factor;
    m_oled->ScaleMe(factor);
    m_envA->ScaleMe(factor);
    m_envB->ScaleMe(factor);
    for (int i = 1; i <= kSections; ++i)
        m_sections[size_t(i)]->Scale_Me(Group_Module::ScaleEdit);
}

void EditACon::loadEnvelope(EnvClass *env, int firstByte)
{
    if (hooks().speechOn())
        return;
    const QByteArray data = hooks().editProgram();
    auto byteAt = [&](int k) {
        const int offset = firstByte + k * kEnvStride;
        return offset < data.size() ? int(quint8(data[offset])) : 0;
    };
    if (data.size() < firstByte + kEnvStride * (kEnvParameters - 1) + 1)
        return; // no program to show yet
    env->set_ValueX(kPointDelay, byteAt(0));
    env->set_ValueX(kPointAttack, byteAt(1) / 2);
    env->set_ValueX(kPointDecay, byteAt(2) / 2);
    env->set_ValueY(kPointDecay, byteAt(3));
    env->set_ValueX(kPointRelease, byteAt(4) / 2);
    env->PaintMeP();
    env->reDraw(false);
}

void EditACon::SetEnvelopes_A()
{
    loadEnvelope(m_envA, kEnvAFirst);
}

void EditACon::SetEnvelopes_B()
{
    loadEnvelope(m_envB, kEnvBFirst);
}

bool EditACon::sectionInSight(int index) const
{
    const Section_Class *s = ParSection(index);
    if (!s || !s->isVisibleTo(const_cast<EditACon *>(this)))
        return false;
    return s->geometry().intersects(rect());
}

void EditACon::LastChanged()
{
    int position = -1;
    switch (hooks().lastChangedSection()) {
    case 1: case 3: case 6: case 15: position = 0; break;
    case 2: case 4: case 5: position = 1; break;
    case 7: case 8: case 9: position = 2; break;
    case 10: case 11: case 12: position = 3; break;
    case 13: position = 4; break;
    case 18: position = 5; break;
    default: return;
    }
    // "In sight" means inside the area's visible rectangle, not merely shown: every layout
    // shows all twenty sections, most of them beyond the right edge.
    if (sectionInSight(hooks().lastChangedSection()))
        return;
    if (hooks().arrangeEdit)
        hooks().arrangeEdit(position);
    else
        Group_Module::ArrangeEdit(position);
}

void EditACon::Par_SetValue(qint64 parameter, qint64 value, bool send)
{
    hooks().setParameter(int(parameter), int(value), send);
}

void EditACon::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // A shown section paints every pixel of its own box: the area fills only what lies between
    // them (the panel at a large zoom is megabytes of pixels to fill for nothing).
    QRegion exposed = event->region();
    for (const Section_Class *section : m_sections)
        if (section && !section->isHidden())
            exposed -= section->geometry();
    for (const QRect &r : exposed)
        PanelPaint::fill(p, r, kEditBackground);
    const QImage border = hooks().border();
    if (border.isNull())
        return;
    const double s = Group_Module::ScaleEdit;
    const int h = int(border.height() * s);
    // At the foot of the panel, which lies below the pane's edge while the panel is scrolled.
    const int bottom = std::max(height(), VoicesCont::editHeightFor(Group_Module::ScaleEdit)) - Group_Module::PanelScrollTop;
    p.drawImage(QRect(0, bottom - h, width(), h), border);
}

void EditACon::mousePressEvent(QMouseEvent *event)
{
    event->ignore();
}

namespace {

// The one kind of file the area takes: a single-program file (the dragged item's first file).
QString droppedProgramPath(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return QString();
    const QString path = urls.first().toLocalFile();
    return T5_FileTypes::T5_SingleProgram().matches(path) ? path : QString();
}

} // namespace

void EditACon::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedProgramPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void EditACon::dropEvent(QDropEvent *event)
{
    const QString path = droppedProgramPath(event->mimeData());
    if (path.isEmpty())
        return;
    dropFile(path);
    event->acceptProposedAction();
}

void EditACon::dropFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // The loader checks the size before it reads anything, and tells why it takes nothing from
    // a file that holds no program.
    hooks().dropProgramFile(path);
}
