#include "osupdate/ui/ADOSUP.h"

#include "midi/MIDI_Module.h"
#include "osupdate/OsUpdateImage.h"
#include "osupdate/ui/M_UP.h"
#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZZZZZ.h"
#include "widgets/WindowKit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kButtonPixels = 11;
constexpr int kHeadingPixels = 12;
constexpr int kNoTarget = 0;
const QColor kEdge(0x80, 0x80, 0x80);

} // namespace

ADOSUP::ADOSUP(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("RIR-5 OS Update"));
    setFixedSize(Width, Height);
    setModal(true);
    WindowKit::paintBackground(this);
    // The box has no title bar: its title stands inside it.
    WindowKit::label(this, windowTitle(), QRect(32, 10, 307, 20), kHeadingPixels);
    m_file = WindowKit::button(this, QStringLiteral("OS Update From File..."), QRect(32, 39, 211, 20), kButtonPixels);
    m_cancel = WindowKit::button(this, QStringLiteral("Cancel"), QRect(264, 38, 75, 20), kButtonPixels);
    setTabOrder(m_file, m_cancel);
    connect(m_file, &QPushButton::clicked, this, &ADOSUP::PushBut_Action);
    connect(m_cancel, &QPushButton::clicked, this, &ADOSUP::PushButton1_Action);
}

QByteArray ADOSUP::OpenUpdate()
{
    Files_Module::F_LOAD(Files_Module::KindSysex, QString(), kNoTarget, 0);
    return Files_Module::FILEMANData.value_or(QByteArray());
}

QByteArray ADOSUP::Load_FileP(const QString &path)
{
    return Files_Module::Load_File(path).value_or(QByteArray());
}

void ADOSUP::PushBut_Action()
{
    ZUV_FileL_Module::FILEMANFileName.clear();
    const QByteArray data = OpenUpdate();
    // Cancelled, or a file that could not be read (already reported): the chooser stays.
    if (ZUV_FileL_Module::FILEMANFileName.isEmpty() || !Files_Module::FILEMANData)
        return;
    if (data.isEmpty()) {
        ZZZZZ::Notice(QStringLiteral("This file is empty. Nothing was sent."));
        return;
    }
    const OsUpdateImage::Split split = OsUpdateImage::split(data);
    if (!split.ok()) {
        ZZZZZ::Notice(QString::fromLatin1(OsUpdateImage::NotSysexText));
        return;
    }
    if (OsUpdateImage::isInstrumentData(split.messages)) {
        ZZZZZ::Notice(QString::fromLatin1(OsUpdateImage::InstrumentDataText));
        return;
    }
    MIDI_Module::SYSEXSTR = data;
    M_UP transmit(split.messages, this);
    transmit.exec();
    done(QDialog::Accepted);
}

void ADOSUP::PushButton1_Action()
{
    done(QDialog::Rejected);
}

void ADOSUP::keyPressEvent(QKeyEvent *event)
{
    // Neither Return nor Escape presses a button here.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ADOSUP::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Without a frame of its own the box needs an edge to stand out from the window below.
    QPainter g(this);
    g.setPen(kEdge);
    g.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ADOSUP::closeEvent(QCloseEvent *event)
{
    // Only the two buttons close the chooser.
    event->ignore();
}

namespace OsUpdater {

void show(QWidget *parent)
{
    ADOSUP chooser(parent);
    chooser.exec();
}

} // namespace OsUpdater
