#include "midi/MidiController.h"

#include "midi/MIDI_Module.h"
#include "midi/MIDI_RT_Module.h"
#include "midi/MidiAsks.h"
#include "midi/MidiHooks.h"
#include "midi/Module_MIDI.h"
#include "midi/N_o_t_e_s.h"

#include <utility>

MidiController::MidiController(QObject *parent)
    : QObject(parent)
{
    m_search.setSingleShot(true);
    m_search.setInterval(SearchDelayMs);
    connect(&m_search, &QTimer::timeout, this, [] { Module_MIDI::MIDI_SEARCH(); });

    m_conn.setSingleShot(false);
    m_conn.setInterval(MidiHooks::speechOn() ? SpeechFirstTickMs : StatusTickMs);
    connect(&m_conn, &QTimer::timeout, this, &MidiController::statusTick);
    m_conn.start();

    m_rst.setSingleShot(true);
    m_rst.setInterval(ResetLockMs);
    connect(&m_rst, &QTimer::timeout, this, [this] {
        m_resetEnabled = true;
        emit resetEnabledChanged(true);
    });

    m_init.setSingleShot(true);
    m_init.setInterval(ReinitDelayMs);
    connect(&m_init, &QTimer::timeout, this, [] { Module_MIDI::MIDI_INITIALIZE(); });
}

void MidiController::setStatusText(const QString &text)
{
    m_visible = true;
    m_text = text;
    emit statusChanged();
}

void MidiController::SetOffLine()
{
    m_watching = false;
    m_visible = true;
    m_text = QStringLiteral("Not Connected");
    m_quietTicks = 0;
    m_color = OffLineColor;
    m_bold = true;
    m_conn.setInterval(StatusTickMs);
    m_conn.start();
    emit statusChanged();
}

void MidiController::SetOnLine()
{
    m_watching = false;
    m_visible = true;
    m_text = QStringLiteral("VANTORI:  VEV 5 ON-LINE");
    m_color = NormalColor;
    m_bold = false;
    m_conn.stop();
    emit statusChanged();
}

void MidiController::armSearch()
{
    m_search.start();
}

void MidiController::watchAnswer()
{
    if (m_conn.isActive())
        return;
    m_watching = true;
    m_quietTicks = 0;
    m_conn.setInterval(StatusTickMs);
    m_conn.start();
}

void MidiController::statusTick()
{
    // The lists compared below are the start's own, once its client is made.
    Module_MIDI::OpenStartPorts();
    // A check begun on line whose answer may still come (a whole edit-buffer dump takes its time
    // over a cable): nothing is said or asked yet.
    if (m_watching && !N_o_t_e_s::ON_LINE && N_o_t_e_s::answering())
        return;
    // Connected only when the instrument itself answered, whatever the status line says.
    if (!N_o_t_e_s::ON_LINE) {
        if (m_watching) {
            // The check's answer did not come in its time: off line, and asked again now.
            SetOffLine();
            m_quietTicks = RepollTicks - 1;
        }
        m_visible = !m_visible;
        // The lists looked at again (a shown setup window follows them); while no port is
        // chosen, an instrument that has come is taken as the start's search takes it.
        const bool changed = MIDI_RT_Module::DeviceList_Changed();
        if (Module_MIDI::SearchWhileNoneChosen()) {
            m_quietTicks = 0;
        } else if (changed) {
            m_quietTicks = 0;
            MIDI_Module::Poll();
        } else if (++m_quietTicks >= RepollTicks) {
            // An identity request lost on the way (a connection still settling, an instrument
            // switched on after the editor, behind an interface whose ports never change) would
            // otherwise leave the editor off line for good. Only the request goes out again: the
            // status line keeps what an answering device put there. Not while one is on its way.
            m_quietTicks = 0;
            MidiAsks::inquire(MidiAsks::Inquire::Once);
        }
        MidiHooks::talkCont(QStringLiteral("Status Off line"));
    } else {
        m_color = NormalColor;
        m_bold = false;
        m_visible = true;
        m_conn.stop();
        // Said only when it was off line: a check answered in its time changed nothing.
        if (!std::exchange(m_watching, false))
            MidiHooks::talkNow(QStringLiteral("Status VEV 5 Connected"));
    }
    m_conn.setInterval(StatusTickMs);
    emit statusChanged();
}

void MidiController::reset()
{
    m_resetEnabled = false;
    emit resetEnabledChanged(false);
    m_rst.start();
    MIDI_RT_Module::KillMIDI(MIDI_RT_Module::Ending::Reset);
    m_init.start();
}
