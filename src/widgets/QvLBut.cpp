/*
 * Paints a push button in the look chosen by Style and turns mouse presses into commands or pop-up
 * choices. A press on a button without list entries sets Down; the release clears it and, if it
 * falls inside the button, goes to Clicked, which emits Changed or sends CommandFlag through
 * WidgetHooks. With list entries the press opens the list instead, and the choice leaves as
 * PopMenu. Painting goes through PaintMe, which picks the font and caption start for the style's
 * own paint method. SetMe and SetJustific only change fields and request no redraw.
 */
#include "widgets/QvLBut.h"

#include "widgets/PictureKit.h"
#include "widgets/PopupMenu.h"
#include "widgets/WidgetHooks.h"
#include "widgets/WidgetPictures.h"
#include "widgets/rev_Module.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int PresetFontSize = 11;
constexpr int PresetTopOffset = 1;
constexpr int ButRightEndWidth = 10;  // the right picture starts this far from the right edge
constexpr int ButFaceBrighten = 15;
constexpr int ButPressedDarken = -30;
constexpr int PlainCornerUp = 1;
constexpr int PlainCornerDown = 4;

const QColor TrackDownFill(QRgb(0x000000)), TrackDownFrame(QRgb(0xDFDFDF)), TrackDownText(QRgb(0xF4F4F4));
const QColor TrackOnFill(QRgb(0x494949)), TrackOnFrame(QRgb(0xFFFFFF)), TrackOnText(QRgb(0xFFFFFF));
const QColor TrackOffFill(QRgb(0x000000)), TrackOffFrame(QRgb(0xC0C0C0)), TrackOffText(QRgb(0xB0B0B0));

// The one-pixel frame of a plain button: the top and left edges in one colour, the bottom and
// right edges in the other (light over dark looks raised, dark over light pressed).
void drawPlainFrame(QPainter &g, int w, int h, const QColor &topLeft, const QColor &bottomRight)
{
    g.setPen(topLeft);
    g.drawLine(1, 0, w - 1, 0);
    g.drawLine(0, 1, 0, h - 1);
    g.setPen(bottomRight);
    g.drawLine(1, h - 1, w - 1, h - 1);
    g.drawLine(w - 1, 1, w - 1, h - 1);
}
} // namespace

QvLBut::QvLBut(QWidget *parent)
    : DrawnControl(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void QvLBut::openEvent()
{
    // Both states are cleared before OpenMe goes out, so a directly connected handler can set
    // Value and have it last.
    Value = false;
    Down = false;
    emit OpenMe();
}

void QvLBut::SetCaption(const QString &caption)
{
    Caption = caption;
    reDraw(false);
}

void QvLBut::SetValue(bool value, const QColor &backColorOn, const QColor &foreColorOn)
{
    Value = value;
    BackColorOn = backColorOn;
    ForeColorOn = foreColorOn;
    reDraw(false);
}

void QvLBut::setBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
}

void QvLBut::SetMe(const QString &caption, int commandFlag, int style)
{
    Caption = caption;
    CommandFlag = commandFlag;
    Style = style;
    // The track style leaves the offsets alone, since paintTrack does not use them. A style
    // outside these branches, the plain one included, keeps its justification, font size and
    // colour, so the host sets those itself.
    if (style == StyleTrack) {
        Justific = 1;
        FontSize = PresetFontSize;
        ForeColor = QColor(QRgb(0x000000));
    } else if (style == StyleSilver15 || style == StyleSilver18) {
        SetJustific(1, PresetFontSize, 0, PresetTopOffset);
        ForeColor = QColor(QRgb(0x000000));
    }
}

void QvLBut::Clicked()
{
    if (CommandFlag == CommandRaisesChanged)
        emit Changed();
    else
        WidgetHooks::SendCommandMessage(index(), CommandFlag, 0, 0);
}

void QvLBut::AddMenuItem(const QString &text, bool marked, bool third)
{
    Q_UNUSED(third);
    Menu_Item.append(text);
    Menu_Check.append(marked);
    ++MenuItemsCount;
}

void QvLBut::ClearMenu()
{
    // Element 0 must stay in both lists: AddMenuItem appends, so the first real entry lands at
    // index 1, where PopUp_Menu starts reading.
    Menu_Item = {QString()};
    Menu_Check = {false};
    MenuItemsCount = 0;
}

void QvLBut::SetJustific(int justific, int fontSize, int leftOff, int topOff)
{
    Justific = justific;
    FontSize = fontSize;
    leftOffset = leftOff;
    topOffset = topOff;
}

int QvLBut::captionX(const QFont &f) const
{
    // Any value other than 0 centres the caption. A 60 pixel button with a 25 pixel caption gives
    // 35 / 2 = 17.
    if (Justific == 0)
        return 0;
    // Integer division truncates toward zero, also for a caption wider than the button.
    return (width() - QFontMetrics(f).horizontalAdvance(Caption)) / 2;
}

int QvLBut::captionWidth() const
{
    return QFontMetrics(captionFont()).horizontalAdvance(Caption);
}

QFont QvLBut::captionFont() const
{
    return systemFont(FontSize, Style == StyleTrack && Value);
}

void QvLBut::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    PaintMe(g);
}

// The font is set on the painter and also used to measure the caption, so the centring matches the
// text that is drawn.
void QvLBut::PaintMe(QPainter &g)
{
    const QFont f = captionFont();
    g.setFont(f);
    const int x0 = captionX(f);
    switch (Style) {
    case StyleTrack: paintTrack(g, x0); break;
    case StylePlain: paintPlain(g, x0); break;
    case StyleSilver15:
    case StyleSilver18: paintSilver(g, x0); break;
    default: break; // any other style draws nothing
    }
}

void QvLBut::paintTrack(QPainter &g, int x0)
{
    const int w = width(), h = height();
    QColor fill = TrackOffFill, frame = TrackOffFrame, text = TrackOffText;
    // Down outranks Value: a track button that is on shows the pressed colours while it is held.
    if (Down) {
        fill = TrackDownFill; frame = TrackDownFrame; text = TrackDownText;
    } else if (Value) {
        fill = TrackOnFill; frame = TrackOnFrame; text = TrackOnText;
    }
    g.fillRect(0, 0, w, h, fill);
    g.setPen(frame);
    // A one-pixel outline covers one pixel more than the given width and height, hence the minus
    // one to stay inside the button.
    g.drawRect(0, 0, w - 1, h - 1);
    g.setPen(text);
    // The point given to drawText is the baseline, so the font size serves as the distance from
    // the top edge.
    g.drawText(QPoint(x0, FontSize), Caption);
}

void QvLBut::paintPlain(QPainter &g, int x0)
{
    const int w = width(), h = height();
    g.setRenderHint(QPainter::Antialiasing, false);
    if (!Down) {
        g.setPen(Qt::NoPen);
        g.setBrush(Value ? BackColorOn : BackColor);
        g.drawRoundedRect(QRect(1, 1, w - 2, h - 2), PlainCornerUp, PlainCornerUp);
        g.setPen(Value ? ForeColorOn : ForeColor);
        g.drawText(QPoint(x0 + leftOffset, topOffset + FontSize), Caption);
        // The frame is drawn last, over the face, and its two colours swap places in the pressed
        // branch below.
        drawPlainFrame(g, w, h, UpFrame, DnFrame);
        return;
    }
    g.setPen(Qt::NoPen);
    g.setBrush(BackColorDn);
    g.drawRoundedRect(QRect(0, 0, w, h), PlainCornerDown, PlainCornerDown);
    drawPlainFrame(g, w, h, DnFrame, UpFrame);
    g.setPen(ForeColor);
    // While pressed, the caption moves one pixel right and one up, and keeps ForeColor even when
    // Value is on.
    g.drawText(QPoint(x0 + leftOffset + 1, topOffset + FontSize - 1), Caption);
}

void QvLBut::paintSilver(QPainter &g, int x0)
{
    const int w = width(), h = height();
    const bool tall = Style == StyleSilver18;
    QImage c = PictureKit::ChangeBrightnessAbsoluteKit(PictureKit::NewPicture(w, h), ButFaceBrighten);
    {
        // This painter has its own block because it must be finished before c is read or copied
        // below.
        QPainter cp(&c);
        rev_Module::draw_picture(cp, tall ? WidgetPictures::ButtSlvL18() : WidgetPictures::ButtSlvL(), 0, 0);
        rev_Module::draw_picture(cp, tall ? WidgetPictures::ButtSlvR18() : WidgetPictures::ButtSlvR(),
                                 w - ButRightEndWidth, 0);
    }
    // Both end pictures are already in c, so one darkening covers the whole face. The caption is
    // drawn afterwards and keeps its colour.
    rev_Module::draw_picture(g, Down ? PictureKit::ChangeBrightnessAbsoluteKit(c, ButPressedDarken) : c, 0, 0);
    g.setPen(ForeColor);
    g.drawText(QPoint(x0, topOffset + FontSize), Caption);
}

bool QvLBut::mouseDownEvent(const QPoint &pos, bool contextual)
{
    if (MenuItemsCount > 0) {
        // The signal comes before the list is read, so a directly connected host can rebuild the
        // entries with ClearMenu and AddMenuItem. The list must hold at least one entry
        // beforehand, or this branch is not reached.
        emit MenuStatus();
        PopUp_Menu(pos.x(), pos.y());
        return false;
    }
    // Pop_Right is asked only for a contextual press. If it is unset or answers false, the press
    // goes on as an ordinary one.
    if (contextual && Pop_Right && Pop_Right())
        return false;
    Down = true;
    repaint();
    return true;
}

void QvLBut::mouseUpEvent(const QPoint &pos)
{
    // The pressed look is dropped before Clicked runs, so whatever the command does finds the
    // button already released.
    Down = false;
    reDraw(false);
    const int x = pos.x(), y = pos.y();
    // A release counts for x from 1 to width() and y from 0 to height(); anywhere else it cancels
    // the click.
    if (x > 0 && x < width() + 1 && y > -1 && y < height() + 1)
        Clicked();
}

// The press position cancels out: at (12, 5) on a button 20 high, subtracting (12, -15) leaves the
// point (0, 20), wherever the press was.
void QvLBut::PopUp_Menu(int x, int y)
{
    QList<PopupEntry> entries;
    for (int i = 1; i <= MenuItemsCount && i < Menu_Item.size(); ++i)
        entries.append({Menu_Item.at(i), i, Menu_Check.value(i)});
    // Under the control's lower-left corner.
    const QPoint at = mapToGlobal(QPoint(x, y)) - QPoint(x, y - height());
    const int chosen = PopupMenu::show(entries, at);
    // Tags count from 1 like the list indexes, while PopMenu counts from 0: choosing the third
    // entry emits 2.
    if (chosen != PopupMenu::NoChoice)
        emit PopMenu(chosen - 1);
}
