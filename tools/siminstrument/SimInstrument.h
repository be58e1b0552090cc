#pragma once
// A stand-in for the instrument, speaking its MIDI dialect: 32 banks of 16 programs and an edit
// buffer; it answers the program request (05) with a program dump (02), the edit-buffer request
// (06) with an edit-buffer dump (03), the global request (0E) with the global dump (0F), the
// play-list request (5D) with the play-list dump (5C) and the universal device inquiry with an
// identity reply of a keyboard or a module. It stores the program and edit-buffer dumps it
// receives and applies NRPN, control change and program change to its edit buffer. For error
// paths it can answer late, not at all, or with a damaged message.
//
// Messages come in whole through receive() and leave through the transmit signal; SimMidiPorts
// puts it on real MIDI ports, a loopback connects it in-process.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <array>
#include <vector>

class SimInstrument : public QObject
{
    Q_OBJECT
public:
    enum class Model { Keyboard, Module };
    enum class Answer { Normal, Late, Silent, Damaged };

    static constexpr int kBanks = 32;
    static constexpr int kPrograms = 16;
    static constexpr int kProgramSize = 4096;
    static constexpr int kGlobals = 27;           // settings sent one by one, NRPN 4096..4122
    static constexpr int kGlobalSettings = 30;    // settings in the dump, numbers 0..29
    static constexpr int kPlayListBytes = 320;
    static constexpr int kGlobalMidiChannel = 2;   // 0 all channels, else 1..16

    explicit SimInstrument(Model model = Model::Keyboard, QObject *parent = nullptr);

    void setModel(Model model) { m_model = model; }
    Model model() const { return m_model; }
    void setAnswer(Answer answer, int lateMs = 1500);
    Answer answer() const { return m_answer; }
    void setOsVersion(int major, int minor);

    QByteArray program(int bank, int prog) const;
    bool setProgram(int bank, int prog, const QByteArray &data);
    QByteArray editBuffer() const { return m_edit; }
    bool setEditBuffer(const QByteArray &data);
    // Global setting by its number (its byte 5 + number in the dump).
    int global(int index) const;
    void setGlobal(int index, int value);
    int controller(int number) const;
    int currentBank() const { return m_bank; }
    int currentProgram() const { return m_program; }

    // Every message received, in order.
    const QList<QByteArray> &received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

    // A knob turned on the instrument: the edit buffer changes and the NRPN goes out on the
    // instrument's channel (channel 1 when it listens to all).
    void turnKnob(int parameter, int value);

    // The messages as the instrument builds them.
    static QByteArray programDump(int bank, int prog, const QByteArray &data);
    static QByteArray editBufferDump(const QByteArray &data);
    QByteArray globalDump() const;
    QByteArray playListDump() const;
    QByteArray identityReply() const;
    // The initial content of a bank slot: distinct for every slot, using all 8 bits.
    static QByteArray initialProgram(int bank, int prog);

public slots:
    void receive(const QByteArray &message);

signals:
    void transmit(const QByteArray &message);
    // Every message as it comes in, before it is handled.
    void arrived(const QByteArray &message);

private:
    void handleSysex(const QByteArray &message);
    void handleChannel(const QByteArray &message);
    void applyNrpn(int number, int value);
    void reply(const QByteArray &message);
    bool listensTo(int channel) const;

    Model m_model;
    Answer m_answer = Answer::Normal;
    int m_lateMs = 1500;
    int m_osMajor = 1;
    int m_osMinor = 5;
    std::vector<QByteArray> m_banks;
    QByteArray m_edit;
    std::array<int, kGlobalSettings> m_globals{}; // by setting number
    std::array<int, 128> m_controllers{};
    QByteArray m_playLists;
    int m_bank = 0;
    int m_program = 0;
    int m_nrpnMsb = -1;
    int m_nrpnLsb = -1;
    int m_valueMsb = 0;
    int m_seqPlay = 0;
    int m_seqRec = 0;
    QList<QByteArray> m_received;
};
