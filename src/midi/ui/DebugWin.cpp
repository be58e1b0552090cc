/*
 * Shows MIDI messages, numbers and free text in one text area, with buttons to copy and clear.
 * Text takes two paths: PrintXR and PrintXS add a line to DebStr and then redraw the whole area
 * from it, while the other print calls add to the area alone through append, so their text stays
 * until the next traffic line or ClearD. Byte dumps on both paths are formatted by hexLine. The
 * window deletes itself on close, and instance makes a new one when it is next asked for.
 */
#include "midi/ui/DebugWin.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace Deb_Module {
bool DebugWin_ON = false;
}

namespace {

QPointer<DebugWin> g_debug;
constexpr int kMinSide = 64;
constexpr int kMaxHeight = 32000;
constexpr int kTextBottomMargin = 20;
const QByteArray kLineEnd("\r\n");

QString nativeLineEnd()
{
    return QStringLiteral("\n");
}

} // namespace

DebugWin *DebugWin::instance()
{
    if (!g_debug) {
        g_debug = new DebugWin;
        g_debug->show();
    }
    return g_debug;
}

DebugWin::DebugWin(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Debug"));
    // Qt holds back the resize event of a hidden widget until it is shown, so resizeEvent first
    // runs when m_text exists.
    resize(Width, Height);
    setMinimumSize(kMinSide, kMinSide);
    setMaximumSize(Width, kMaxHeight);
    QFont f = font();
    f.setPixelSize(12);
    m_copy = new QPushButton(QStringLiteral("Copy"), this);
    m_copy->setGeometry(405, 22, 60, 22);
    m_copy->setFont(f);
    m_copy->setFocusPolicy(Qt::NoFocus);
    m_text = new QPlainTextEdit(this);
    m_text->setGeometry(13, 8, 374, 280);
    m_text->setFont(f);
    m_text->setTabChangesFocus(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setGeometry(405, 56, 60, 22);
    m_clear->setFont(f);
    m_clear->setFocusPolicy(Qt::NoFocus);
    connect(m_copy, &QPushButton::clicked, this, &DebugWin::BevelButton1_Action);
    connect(m_clear, &QPushButton::clicked, this, &DebugWin::BevelButton2_Action);
    Deb_Module::DebugWin_ON = true;
}

DebugWin::~DebugWin()
{
    Deb_Module::DebugWin_ON = false;
}

void DebugWin::BevelButton1_Action()
{
    // Only the traffic log goes to the clipboard, not what the text area shows.
    QGuiApplication::clipboard()->setText(QString::fromLatin1(DebStr));
}

void DebugWin::BevelButton2_Action()
{
    ClearD();
}

QByteArray DebugWin::byteList(const QByteArray &bytes, qint64 count)
{
    QByteArray out;
    // count may exceed the array; the smaller of the two bounds the loop, and a count of zero or
    // less gives an empty list.
    const qint64 n = std::min<qint64>(count, bytes.size());
    for (qint64 i = 0; i < n; ++i)
        out += QByteArray::number(static_cast<quint8>(bytes.at(i)), 16).toUpper() + ' ';
    return out;
}

QByteArray DebugWin::hexLine(const QByteArray &bytes, qint64 count)
{
    return "(" + QByteArray::number(bytes.size()) + ") " + byteList(bytes, count) + kLineEnd;
}

void DebugWin::append(const QString &text)
{
    m_text->setPlainText(m_text->toPlainText() + text);
}

// For 05 0A FF, hexLine gives "(3) 5 A FF " and a line end; mid(1) drops its bracket, and with
// "REC (" in front the line reads "REC (3) 5 A FF ".
void DebugWin::traffic(const char *direction, const QByteArray &bytes)
{
    // The direction text already opens the bracket of the count.
    DebStr += QByteArray(direction) + hexLine(bytes, bytes.size()).mid(1);
    m_text->setPlainText(QString::fromLatin1(DebStr));
}

void DebugWin::Print(const QString &text)
{
    setWindowTitle(text);
    append(text + nativeLineEnd());
}

void DebugWin::PrintI(qint64 value)
{
    setWindowTitle(QString::number(value));
    append(QString::number(value) + nativeLineEnd());
}

void DebugWin::PrintX(const QByteArray &bytes)
{
    append(QString::fromLatin1(hexLine(bytes, bytes.size())));
}

void DebugWin::PrintC(qint64 a, qint64 b, qint64 c)
{
    auto hex = [](qint64 v) { return QString::number(v, 16).toUpper(); };
    append(hex(a) + QLatin1Char(' ') + hex(b) + QLatin1Char(' ') + hex(c) + nativeLineEnd());
}

void DebugWin::PrintXR(const QByteArray &bytes)
{
    traffic("REC (", bytes);
}

void DebugWin::PrintXS(const QByteArray &bytes)
{
    traffic("TRN (", bytes);
}

void DebugWin::ClearD()
{
    DebStr.clear();
    m_text->clear();
}

void DebugWin::PrintS(const QString &text)
{
    append(text + nativeLineEnd());
}

void DebugWin::PrintIL(qint64 value)
{
    // No line end: values printed in a row stay on one line, each after a space.
    append(QLatin1Char(' ') + QString::number(value));
}

void DebugWin::PrintXL(const QByteArray &bytes, qint64 count)
{
    append(QString::fromLatin1(hexLine(bytes, count)));
}

void DebugWin::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At the starting height of 300 the text area gets 280, the height set in the constructor; the
    // lower bound keeps it from going negative.
    m_text->resize(m_text->width(), std::max(0, height() - kTextBottomMargin));
}

void DebugWin::closeEvent(QCloseEvent *event)
{
    // Cleared here as well as in the destructor, because deletion on close waits for the event
    // loop.
    Deb_Module::DebugWin_ON = false;
    event->accept();
}
