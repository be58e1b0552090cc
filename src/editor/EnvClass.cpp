/*
 * Draws an envelope as a chain of points joined by lines, and turns mouse drags on its round
 * handles into parameter changes. Durations and levels are kept in graph units, converted to pixel
 * positions whenever one changes, and rendered by PaintMeP into an off-screen picture that
 * paintEvent only stretches to the current zoom. Values from outside enter through set_eValue,
 * which renders at once. A drag updates the numbers and sends them out but does not render, so the
 * picture follows when the value returns through set_eValue, or at the latest on mouse release.
 */
#include "editor/EnvClass.h"

#include "core/Resources.h"
#include "editor/ModuleNew.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <cmath>

namespace {

// Geometry of the graph picture inside the canvas, set when the canvas is made.
constexpr int kPictureLeft = 10;
constexpr int kPictureTop = 10;
constexpr int kPictureWidth = 256;
constexpr int kPictureHeight = 58;
constexpr int kUnusedArgument = 3;

constexpr int kGraphUnits = 127;     // both axes run 0..127
constexpr int kSustainDuration = 100; // the plateau's fixed length
constexpr int kLevelMargin = 3;       // level 0 lies this far above the picture's bottom
constexpr int kHandleBox = 6;         // half the side of a handle's hit box
constexpr int kHandleRadius = 2;
constexpr int kHandleDiameter = 4;
constexpr int kLabelMinBaseline = 15;
constexpr int kLabelGap = 5;
constexpr int kLabelPixelSize = 9;

// Points of the envelope chain.
constexpr int kEnvPointDelay = 1;
constexpr int kEnvPointAttack = 2;
constexpr int kEnvPointDecay = 3;
// The end of the plateau is a point of the chain but not a stage: it has no handle and no
// parameter, and its level copies that of the decay point.
constexpr int kPointSustainEnd = 4;
constexpr int kEnvPointRelease = 5;
constexpr int kLastComputedPoint = 10;

constexpr int kDispatchKindSingle = 1;
constexpr int kNoControl = -1;

const QColor kFillColour(0x6B, 0x6B, 0x6B);
const QColor kLineColour(0xB9, 0xB9, 0xB9);
const QColor kLabelColour(0xCD, 0xCD, 0xCD);

int truncToInt(double v)
{
    return int(std::trunc(v));
}

// Stands in for the background when the resource gives a null image, at the same size as the graph
// picture.
QImage drawnBackground()
{
    QImage img(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x1C, 0x1C, 0x1C));
    QPainter p(&img);
    p.setPen(QColor(0x30, 0x30, 0x30));
    for (int x = 0; x < kPictureWidth; x += 16)
        p.drawLine(x, 0, x, kPictureHeight - 1);
    for (int y = 0; y < kPictureHeight; y += 14)
        p.drawLine(0, y, kPictureWidth - 1, y);
    p.setPen(QColor(0x50, 0x50, 0x50));
    // The outline of a one-pixel pen reaches one pixel past the given width and height, so both
    // are reduced by one to keep the right and bottom edges inside the image.
    p.drawRect(0, 0, kPictureWidth - 1, kPictureHeight - 1);
    return img;
}

} // namespace

// Returns a reference to one function shared by all graphs, so assigning to it redirects the drags
// of every canvas.
EnvClass::SendFn &EnvClass::sendParamChange()
{
    static SendFn fn = [](int kind, int parameter, int control, int nrpn, int value, bool flag) {
        ModuleNew::SendParamChange(kind, parameter, control, nrpn, value, flag);
    };
    return fn;
}

// Shared like the dispatch hook, but read only while InitializeEnv runs: a canvas already set up
// keeps the background it copied then.
EnvClass::BackgroundFn &EnvClass::background()
{
    static BackgroundFn fn = [] {
        const QImage img = Resources::EnvBkNew();
        return img.isNull() ? drawnBackground() : img;
    };
    return fn;
}

EnvClass::EnvClass(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    // The canvas opens as soon as it is made: set up and render once.
    InitializeEnv(kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight, kUnusedArgument, true, true);
    PaintMeP();
}

// Sets the picture's place and size, the movable points and the starting shape. The limits and
// Scale must be set before the two setters at the end, because set_ValueY rejects levels above
// MaxY, which starts at 0, and both setters use Scale to compute pixels.
void EnvClass::InitializeEnv(int left, int top, int width, int height, int, bool hasBackground, bool hasGrid)
{
    ScaleWN = 1.0f;
    Eleft = left;
    ETop = top;
    EWidth = width;
    EHeight = height;
    HasGrid = hasGrid;
    NumberOfLines = 4;
    HasBk = hasBackground;
    if (hasBackground) {
        SLFbk = QImage(EWidth, EHeight, QImage::Format_ARGB32_Premultiplied);
        SLFbk.fill(Qt::transparent);
        QPainter p(&SLFbk);
        const QImage bk = background()();
        p.drawImage(QPoint(0, 0), bk);
    }
    // Points marked here move only sideways when dragged. The decay point is left out, since its
    // height is the sustain level.
    SkipY[kEnvPointDelay] = SkipY[kEnvPointAttack] = SkipY[kPointSustainEnd] = SkipY[kEnvPointRelease] = true;
    Box[kEnvPointDelay] = Box[kEnvPointAttack] = Box[kEnvPointDecay] = Box[kEnvPointRelease] = true;
    MaxX = kGraphUnits;
    MinY = 0;
    MaxY = kGraphUnits;
    // One factor serves both axes: 58 pixels of height give 52 / 127, about 0.41 pixels per unit.
    // Four stages of 127 plus the plateau of 100 then take about 249 pixels, which fits the width
    // of 256.
    Scale = float(double(EHeight - 6) / double(kGraphUnits));
    SLF = QImage(EWidth, EHeight, QImage::Format_ARGB32_Premultiplied);
    SLF.fill(Qt::transparent);
    set_ValueY(kEnvPointAttack, kGraphUnits);
    set_ValueX(kPointSustainEnd, kSustainDuration);
}

// Each point starts from the truncated position of the one before, so a changed duration shifts
// all later points. With a delay of 20 and an attack of 50, point 1 lies at 8 and point 2 at 28.
void EnvClass::recomputeX()
{
    XX[0] = 0;
    for (int i = 1; i <= kLastComputedPoint; ++i)
        XX[i] = truncToInt(double(XX[i - 1]) + double(ValueX[i]) * double(Scale));
}

// Pixel rows grow downwards, so a higher level gives a smaller y. At height 58, level 0 lies at 55
// and level 64 at 28.
void EnvClass::recomputeY()
{
    for (int i = 0; i <= kLastComputedPoint; ++i)
        YY[i] = truncToInt(double(EHeight - kLevelMargin) - double(ValueY[i]) * double(Scale));
}

// Point 0 is the fixed origin and is refused. The duration is not limited here; dragTo clamps it
// before calling.
void EnvClass::set_ValueX(int point, int duration)
{
    if (point <= 0 || !inRange(point, ValueX))
        return;
    ValueX[point] = duration;
    recomputeX();
}

// A level outside the limits is dropped, not clamped, and the old one stays.
void EnvClass::set_ValueY(int point, int level)
{
    if (level > MaxY || level < MinY || !inRange(point, ValueY))
        return;
    ValueY[point] = level - offset;
    // Keeps the plateau flat: whichever point was set, its end takes the decay point's level.
    ValueY[kPointSustainEnd] = ValueY[kEnvPointDecay];
    recomputeY();
}

// Attack, decay and release arrive at twice the graph's units and are halved, so an odd value
// loses its last step: 201 is shown as 100. Delay and sustain level are taken as they are.
void EnvClass::set_eValue(int segment, int value)
{
    switch (segment) {
    case 0: set_ValueX(kEnvPointDelay, value); break;
    case 1: set_ValueX(kEnvPointAttack, value / 2); break;
    case 2: set_ValueX(kEnvPointDecay, value / 2); break;
    case 3: set_ValueY(kEnvPointDecay, value); break;
    case 4: set_ValueX(kEnvPointRelease, value / 2); break;
    default: break;
    }
    PaintMeP();
    reDraw(false);
}

// The reverse of set_eValue: an attack of 52 units goes out as 104, while a delay of 52 goes out
// as 52. Slot 4 of Par and NRPN belongs to the sustain level, which is why the release uses slot
// 5. Points without a duration parameter send nothing.
void EnvClass::ValueChangedX(int point, int duration)
{
    int parameter = -1, nrpn = -1, value = 2 * duration;
    switch (point) {
    case kEnvPointDelay: parameter = Par[1]; nrpn = NRPN[1]; value = duration; break;
    case kEnvPointAttack: parameter = Par[2]; nrpn = NRPN[2]; break;
    case kEnvPointDecay: parameter = Par[3]; nrpn = NRPN[3]; break;
    case kEnvPointRelease: parameter = Par[5]; nrpn = NRPN[5]; break;
    default: return;
    }
    sendParamChange()(kDispatchKindSingle, parameter, kNoControl, nrpn, value, true);
}

void EnvClass::ValueChangedY(int point, int level)
{
    if (point != kEnvPointDecay)
        return;
    sendParamChange()(kDispatchKindSingle, Par[4], kNoControl, NRPN[4], level, true);
}

void EnvClass::PaintMeP()
{
    if (SLF.isNull())
        return;
    SLF.fill(Qt::transparent);
    QPainter p(&SLF);
    if (HasBk)
        p.drawImage(QPoint(0, 0), SLFbk);
    const int last = NumberOfLines + 1;
    QPolygon shape;
    for (int i = 0; i <= last; ++i)
        shape << QPoint(XX[i], YY[i]);
    // The polygon closes itself from the last point back to the origin. It is filled without a pen
    // and the lines are drawn separately, so that closing edge gets no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(kFillColour);
    p.drawPolygon(shape);

    p.setPen(QPen(kLineColour, 1));
    p.setBrush(Qt::NoBrush);
    for (int j = 0; j < last; ++j)
        p.drawLine(XX[j], YY[j], XX[j + 1], YY[j + 1]);

    p.setPen(Qt::NoPen);
    p.setBrush(kLineColour);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i <= last; ++i) {
        if (inRange(i, Box) && Box[i])
            p.drawEllipse(QRect(XX[i] - kHandleRadius, YY[i] - kHandleRadius, kHandleDiameter, kHandleDiameter));
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    // While a handle is held, its duration and level are written beside it in graph units, not in
    // the doubled values that are sent.
    if (Down && inRange(DownIndex, ValueX)) {
        QFont f = p.font();
        f.setPixelSize(kLabelPixelSize);
        p.setFont(f);
        p.setPen(kLabelColour);
        const QString text = QString::number(ValueX[DownIndex]) + QStringLiteral(" , ")
                             + QString::number(ValueY[DownIndex] + offset);
        // Near the top the text would be cut off, so its baseline never goes above row 15.
        const int baseline = std::max(YY[DownIndex], kLabelMinBaseline);
        p.drawText(QPoint(XX[DownIndex] + kLabelGap, baseline), text);
    }
}

// Only stores the zoom. The rendered picture does not depend on it, but a repaint has to follow
// before the new size shows.
void EnvClass::ScaleMe(float factor)
{
    ScaleWN = factor;
}

void EnvClass::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
}

void EnvClass::Resized()
{
    reDraw(false);
}

// Slot 0 is a filler so that the ids sit at 1 to 5. Until this is called they are all 0, and a
// drag would be sent with parameter 0.
void EnvClass::InitializePar(int p1, int p2, int p3, int p4, int p5)
{
    Par = {0, p1, p2, p3, p4, p5};
}

void EnvClass::InitializeNR(int n1, int n2, int n3, int n4, int n5)
{
    NRPN = {0, n1, n2, n3, n4, n5};
}

void EnvClass::reDraw(bool)
{
    // The canvas paints its whole picture each time; nothing is erased first.
    update();
}

QPoint EnvClass::handleCentre(int point) const
{
    if (!inRange(point, XX))
        return {};
    return QPoint(int(std::lround((XX[point] + Eleft) * double(ScaleWN))),
                  int(std::lround((YY[point] + ETop) * double(ScaleWN))));
}

// Hit boxes grow with the zoom. At zoom 1 a handle at picture position (8, 55) has its centre at
// (18, 65) and answers to x 13 to 23 and y 60 to 70. Where boxes overlap, the earlier point of the
// chain wins.
bool EnvClass::hitTest(int x, int y)
{
    DragOn = false;
    const double s = ScaleWN;
    for (int i = 0; i <= NumberOfLines + 1; ++i) {
        const bool inX = x > (XX[i] + Eleft - kHandleBox) * s && x < (XX[i] + Eleft + kHandleBox) * s;
        const bool inY = y > (YY[i] + ETop - kHandleBox) * s && y < (YY[i] + ETop + kHandleBox) * s;
        if (inX && inY && inRange(i, Box) && Box[i]) {
            DownIndex = i;
            Down = true;
            CurrentY = y;
            CurrentX = x;
            DragOn = true;
            // The values at the press are kept because dragTo measures from them, not from the
            // previous move.
            DValX = ValueX[i];
            DvalY = ValueY[i];
            return true;
        }
    }
    return false;
}

// One pixel of mouse travel is one graph unit at any zoom. An attack of 40 pressed at x 100 and
// dragged to 112 becomes 52.
void EnvClass::dragTo(int x, int y)
{
    if (!DragOn)
        return;
    if (x != xxx) {
        xxx = x;
        int d = DValX + (x - CurrentX);
        d = std::clamp(d, 0, MaxX);
        // A duration held at its bound still lets a diagonal drag move the level below.
        if (d != ValueX[DownIndex]) {
            set_ValueX(DownIndex, d);
            ValueChangedX(DownIndex, ValueX[DownIndex]);
        }
    }
    if (y != yyy && inRange(DownIndex, SkipY) && !SkipY[DownIndex]) {
        yyy = y;
        int l = DvalY + (CurrentY - y) + offset;
        // Clamping is needed because set_ValueY would ignore a level beyond the limits, and a fast
        // drag would stop short of the end.
        l = std::clamp(l, MinY, MaxY);
        if (l != ValueY[DownIndex]) {
            set_ValueY(DownIndex, l);
            ValueChangedY(DownIndex, ValueY[DownIndex] + offset);
        }
    }
}

void EnvClass::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && hitTest(pos.x(), pos.y())) {
        event->accept();
        return;
    }
    // An ignored press goes on to the parent widget, so clicks beside the handles still reach the
    // edit area.
    event->ignore();
}

void EnvClass::mouseMoveEvent(QMouseEvent *event)
{
    if (!DragOn) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    dragTo(pos.x(), pos.y());
    event->accept();
}

void EnvClass::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasHeld = DragOn || Down;
    DragOn = false;
    // Cleared before rendering so that the value label disappears from the picture.
    Down = false;
    PaintMeP();
    reDraw(false);
    if (wasHeld)
        event->accept();
    else
        event->ignore();
}

void EnvClass::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double s = ScaleWN;
    // The same offset and zoom as in hitTest and handleCentre; all three must change together or
    // the handles will not answer where they are drawn.
    const QRectF target(Eleft * s, ETop * s, EWidth * s, EHeight * s);
    p.drawImage(target, SLF, QRectF(0, 0, EWidth, EHeight));
}

void EnvClass::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Resized();
}
