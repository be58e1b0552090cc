/*
 * Plays the part of a MIDI instrument in memory. receive() logs each non-empty message, announces
 * it and passes it by its first byte to the SysEx or the channel handler. Requests are answered
 * through reply(), where the chosen answer mode may delay, drop or shorten the message. An NRPN
 * arrives as several control changes, so its parts are kept between messages until the low data
 * byte lets applyNrpn() store the value. A program change copies a bank slot into the edit buffer;
 * later edits stay there and do not reach the bank.
 */
#include "siminstrument/SimInstrument.h"

#include "core/ProgramLayout.h"
#include "core/ZUV_Zip.h"

#include <QTimer>
#include <algorithm>

namespace {

// The frame bytes are char because they are appended to and compared with QByteArray elements.
// Where char is signed, an element holding F7 would not equal the plain number 0xF7.
constexpr char kSysexStart = char(0xF0);
constexpr char kSysexEnd = char(0xF7);
constexpr quint8 kMaker = 0x10;
constexpr quint8 kDevice = 0x5A;
constexpr quint8 kUniversalNonRealtime = 0x7E;
constexpr quint8 kGeneralInformation = 0x06;
constexpr quint8 kIdentityRequest = 0x01;
constexpr quint8 kIdentityReply = 0x02;
constexpr quint8 kFamilyKeyboard = 0x5A;
constexpr quint8 kFamilyModule = 0x5B;

// Message types (byte 3).
constexpr quint8 kProgramDump = 0x02;
constexpr quint8 kEditDump = 0x03;
constexpr quint8 kProgramRequest = 0x05;
constexpr quint8 kEditRequest = 0x06;
constexpr quint8 kGlobalRequest = 0x0E;
constexpr quint8 kGlobalDump = 0x0F;
constexpr quint8 kPlayListDump = 0x5C;
constexpr quint8 kPlayListRequest = 0x5D;

constexpr int kTypeAt = 3;
// A program dump carries bank and program at the same two places as a request, so handleSysex()
// reads both kinds with these positions.
constexpr int kRequestBankAt = 4;
constexpr int kRequestProgramAt = 5;
// F0, maker, device, type, bank, program, F7.
constexpr int kProgramRequestSize = 7;
constexpr int kGlobalsAt = 5;

// The k-th global NRPN carries setting k, counted over the numbers that are sent one by one:
// settings 7, 15 and 23 travel only in the dump.
int settingOfNrpn(int k)
{
    // The skipped numbers must be tested in rising order, as each step already counts the earlier
    // ones: k 6 stays 6, k 7 becomes 8, k 14 becomes 15 and then 16, and k 26 ends at 29.
    int n = k;
    for (int skipped : {7, 15, 23})
        if (n >= skipped)
            ++n;
    return n;
}

// Channel messages.
constexpr int kStatusControl = 0xB0;
constexpr int kStatusProgram = 0xC0;
constexpr int kCcBankSelect = 32;
constexpr int kCcNrpnMsb = 99;
constexpr int kCcNrpnLsb = 98;
constexpr int kCcDataMsb = 6;
constexpr int kCcDataLsb = 38;
// Equal to the program size: numbers below it address bytes of the edit buffer, and the global
// settings follow directly.
constexpr int kNrpnGlobalBase = 4096;
constexpr int kNrpnSeqPlay = 4198;
constexpr int kNrpnSeqRecord = 4199;

// Reads a byte as 0 to 255, so that status bytes such as F0 do not turn negative where char is
// signed. The index must lie inside the message.
quint8 at(const QByteArray &m, int i)
{
    return static_cast<quint8>(m.at(i));
}

QByteArray header(quint8 type)
{
    QByteArray h;
    h.append(kSysexStart).append(char(kMaker)).append(char(kDevice)).append(char(type));
    return h;
}

} // namespace

SimInstrument::SimInstrument(Model model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    // Slots are stored bank after bank, giving the index bank * 16 + program that program() and
    // setProgram() use: bank 1, program 2 is slot 18.
    m_banks.reserve(kBanks * kPrograms);
    for (int b = 0; b < kBanks; ++b)
        for (int p = 0; p < kPrograms; ++p)
            m_banks.push_back(initialProgram(b, p));
    m_edit = m_banks.front();
    for (int i = 0; i < kGlobalSettings; ++i)
        m_globals[static_cast<std::size_t>(i)] = i % 8;
    // The loop above gave this setting the value 2, which would limit the instrument to MIDI
    // channel 2; 0 makes it listen to all.
    m_globals[kGlobalMidiChannel] = 0;
    m_playLists = QByteArray(kPlayListBytes, '\0');
    // Kept below 128 because the bytes go into a SysEx message unpacked, where a data byte has
    // only 7 bits.
    for (int i = 0; i < kPlayListBytes; ++i)
        m_playLists[i] = char(i % 128);
}

QByteArray SimInstrument::initialProgram(int bank, int prog)
{
    QByteArray data(kProgramSize, '\0');
    // For bank 1, program 2 the seed is 18 and byte 0 becomes 18 * 131 = 2358, of which the low 8
    // bits are 54. Seeds 256 apart, such as banks 0 and 16, give the same pattern, so only the
    // name laid over it can tell them apart.
    const int seed = bank * kPrograms + prog;
    for (int i = 0; i < kProgramSize; ++i)
        data[i] = char((i * 37 + seed * 131 + (i >> 5) * seed) & 0xFF);
    // A name as the instrument's own programs carry: printable, padded with blanks.
    const QByteArray name = QStringLiteral("Sim %1-%2").arg(bank, 2, 10, QLatin1Char('0'))
                                .arg(prog, 3, 10, QLatin1Char('0')).toLatin1()
                                .leftJustified(ProgramLayout::NameLength, ' ', true);
    // The name has been padded or cut to exactly NameLength, so the replacement does not change
    // the program's size.
    data.replace(ProgramLayout::NameStart, ProgramLayout::NameLength, name);
    return data;
}

// A negative delay counts as 0. Calling this without a delay sets it back to the default, even if
// another one was chosen before.
void SimInstrument::setAnswer(Answer answer, int lateMs)
{
    m_answer = answer;
    m_lateMs = std::max(0, lateMs);
}

void SimInstrument::setOsVersion(int major, int minor)
{
    // The version travels as SysEx data bytes, which hold 7 bits.
    m_osMajor = major & 0x7F;
    m_osMinor = minor & 0x7F;
}

QByteArray SimInstrument::program(int bank, int prog) const
{
    if (bank < 0 || bank >= kBanks || prog < 0 || prog >= kPrograms)
        return {};
    return m_banks[static_cast<std::size_t>(bank * kPrograms + prog)];
}

// Also the way in for received dumps: a bad slot or a wrong length is refused and the bank stays
// as it was.
bool SimInstrument::setProgram(int bank, int prog, const QByteArray &data)
{
    if (bank < 0 || bank >= kBanks || prog < 0 || prog >= kPrograms || data.size() != kProgramSize)
        return false;
    m_banks[static_cast<std::size_t>(bank * kPrograms + prog)] = data;
    return true;
}

bool SimInstrument::setEditBuffer(const QByteArray &data)
{
    // applyNrpn() writes at any position of a full program, so the buffer must never take another
    // length.
    if (data.size() != kProgramSize)
        return false;
    m_edit = data;
    return true;
}

int SimInstrument::global(int index) const
{
    return index >= 0 && index < kGlobalSettings ? m_globals[static_cast<std::size_t>(index)] : -1;
}

void SimInstrument::setGlobal(int index, int value)
{
    // An unknown index is ignored. Values wrap to 7 bits, so 128 is stored as 0.
    if (index >= 0 && index < kGlobalSettings)
        m_globals[static_cast<std::size_t>(index)] = value & 0x7F;
}

int SimInstrument::controller(int number) const
{
    return number >= 0 && number < 128 ? m_controllers[static_cast<std::size_t>(number)] : -1;
}

QByteArray SimInstrument::programDump(int bank, int prog, const QByteArray &data)
{
    const QByteArray packed = ZUV_Zip::PackData(data);
    // An empty result stands for data that could not be packed; reply() sends nothing for it.
    if (packed.isEmpty())
        return {};
    QByteArray m = header(kProgramDump);
    m.append(char(bank & 0x7F)).append(char(prog & 0x7F)).append(packed).append(kSysexEnd);
    return m;
}

QByteArray SimInstrument::editBufferDump(const QByteArray &data)
{
    const QByteArray packed = ZUV_Zip::PackData(data);
    if (packed.isEmpty())
        return {};
    QByteArray m = header(kEditDump);
    m.append(packed).append(kSysexEnd);
    return m;
}

QByteArray SimInstrument::globalDump() const
{
    QByteArray m = header(kGlobalDump);
    // One byte precedes the settings, so setting 2 stands at byte 7, and the message has 4 + 1 +
    // 30 + 1 = 36 bytes.
    m.append(char(0));
    for (int v : m_globals)
        m.append(char(v & 0x7F));
    m.append(kSysexEnd);
    return m;
}

QByteArray SimInstrument::playListDump() const
{
    QByteArray m = header(kPlayListDump);
    m.append(m_playLists).append(kSysexEnd);
    return m;
}

// F0 7E <device> 06 02 <maker> <family lo> <family hi> <member lo> <member hi> <version x4> F7
QByteArray SimInstrument::identityReply() const
{
    QByteArray m;
    m.append(kSysexStart).append(char(kUniversalNonRealtime)).append(char(0x7F))
        .append(char(kGeneralInformation)).append(char(kIdentityReply)).append(char(kMaker))
        .append(char(m_model == Model::Keyboard ? kFamilyKeyboard : kFamilyModule)).append(char(0))
        .append(char(0)).append(char(0))
        .append(char(m_osMajor)).append(char(m_osMinor)).append(char(0)).append(char(0))
        .append(kSysexEnd);
    return m;
}

void SimInstrument::receive(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    // Logged before the signal, so a slot connected to arrived() finds the message last in
    // received() while banks and edit buffer still show the old state.
    m_received.append(message);
    emit arrived(message);
    if (at(message, 0) == 0xF0)
        handleSysex(message);
    else
        handleChannel(message);
}

void SimInstrument::handleSysex(const QByteArray &m)
{
    // Five bytes are the shortest request, F0, maker, device, type, F7. The check also makes the
    // reads up to byte 4 below valid.
    if (m.size() < 5 || m.back() != kSysexEnd)
        return;
    // The device byte of the inquiry is not compared, so any value there gets an answer.
    if (at(m, 1) == kUniversalNonRealtime && at(m, 3) == kGeneralInformation && at(m, 4) == kIdentityRequest) {
        reply(identityReply());
        return;
    }
    if (at(m, 1) != kMaker || at(m, 2) != kDevice)
        return;
    switch (at(m, kTypeAt)) {
    case kProgramRequest:
        if (m.size() == kProgramRequestSize) {
            const int bank = at(m, kRequestBankAt);
            const int prog = at(m, kRequestProgramAt);
            // The bytes are read unsigned, so only the upper limits need a test. A request for a
            // slot that does not exist gets no answer.
            if (bank < kBanks && prog < kPrograms)
                reply(programDump(bank, prog, program(bank, prog)));
        }
        break;
    case kEditRequest:
        reply(editBufferDump(m_edit));
        break;
    case kGlobalRequest:
        reply(globalDump());
        break;
    case kPlayListRequest:
        reply(playListDump());
        break;
    case kProgramDump:
        // The length is checked before unpacking, and setProgram() then checks slot and size.
        // Storing a dump sends no answer.
        if (m.size() == ZUV_Zip::kProgramDumpSize)
            setProgram(at(m, kRequestBankAt), at(m, kRequestProgramAt), ZUV_Zip::UnPackData(m));
        break;
    case kEditDump:
        if (m.size() == ZUV_Zip::kEditDumpSize)
            setEditBuffer(ZUV_Zip::UnPackData(m));
        break;
    default:
        break;
    }
}

bool SimInstrument::listensTo(int channel) const
{
    const int setting = m_globals[kGlobalMidiChannel];
    // The setting counts channels from 1 and the status byte from 0: setting 3 matches channel 2.
    // A setting above 16 matches none, and channel messages are then ignored.
    return setting == 0 || setting - 1 == channel;
}

void SimInstrument::handleChannel(const QByteArray &m)
{
    const int status = at(m, 0);
    const int kind = status & 0xF0;
    if (status >= 0xF0 || !listensTo(status & 0x0F))
        return;
    if (kind == kStatusProgram && m.size() >= 2) {
        // The number is remembered even when no such slot exists, but then the edit buffer keeps
        // its content. A valid change replaces the buffer, edits included.
        m_program = at(m, 1) & 0x7F;
        if (m_bank < kBanks && m_program < kPrograms)
            m_edit = program(m_bank, m_program);
        return;
    }
    if (kind != kStatusControl || m.size() < 3)
        return;
    const int cc = at(m, 1) & 0x7F;
    const int v = at(m, 2) & 0x7F;
    m_controllers[static_cast<std::size_t>(cc)] = v;
    switch (cc) {
    case kCcBankSelect:
        // Takes effect with the next program change; the edit buffer is not touched yet.
        m_bank = v;
        break;
    case kCcNrpnMsb:
        m_nrpnMsb = v;
        break;
    case kCcNrpnLsb:
        m_nrpnLsb = v;
        break;
    case kCcDataMsb:
        m_valueMsb = v;
        break;
    case kCcDataLsb:
        // The low data byte completes an NRPN, so it has to come last. Value 300 for number 34
        // arrives as 99:0, 98:34, 6:2, 38:44, and 2 * 128 + 44 is 300. Number and high byte stay
        // in force, so another low byte alone changes the same parameter again. Until both number
        // halves have come, they are -1 and nothing is applied.
        if (m_nrpnMsb >= 0 && m_nrpnLsb >= 0)
            applyNrpn(m_nrpnMsb * 128 + m_nrpnLsb, m_valueMsb * 128 + v);
        break;
    default:
        break;
    }
}

// Expects a number of 0 or more, which both callers ensure. Numbers that fit no range below are
// ignored.
void SimInstrument::applyNrpn(int number, int value)
{
    // The cutoff and the filter state span two bytes of the program, low byte first; every other
    // parameter is one byte.
    constexpr int kCutOffLow = 34;
    constexpr int kFilterStateLow = 38;
    if (number == kCutOffLow || number == kFilterStateLow) {
        const int v = std::clamp(value, 0, 16383); // what one NRPN carries
        // The program stores these values in base 256 although the NRPN carried them in base 128:
        // 300 becomes 44 in the first byte and 1 in the next.
        m_edit[number] = char(v % 256);
        m_edit[number + 1] = char(v / 256);
    } else if (number < kProgramSize) {
        m_edit[number] = char(std::clamp(value, 0, 255));
    } else if (number < kNrpnGlobalBase + kGlobals) {
        // Number 4103 is the eighth global NRPN, k 7, and sets setting 8.
        setGlobal(settingOfNrpn(number - kNrpnGlobalBase), value);
    } else if (number == kNrpnSeqPlay) {
        m_seqPlay = value != 0;
    } else if (number == kNrpnSeqRecord) {
        m_seqRec = value != 0;
    }
}

void SimInstrument::turnKnob(int parameter, int value)
{
    if (parameter < 0 || parameter > 16383 || value < 0 || value > 16383)
        return;
    // Applied before sending, so receivers of the signal already find the new value. If the
    // parameter is the MIDI channel itself, number 4098, the messages go out on the new channel.
    applyNrpn(parameter, value);
    const int setting = m_globals[kGlobalMidiChannel];
    const char status = char(kStatusControl | (setting == 0 ? 0 : setting - 1));
    // The number goes first and the low data byte last, the order handleChannel() itself relies
    // on. Number 4098 is sent as 32 and 2.
    const int pairs[4][2] = {{kCcNrpnMsb, parameter / 128}, {kCcNrpnLsb, parameter % 128},
                             {kCcDataMsb, value / 128}, {kCcDataLsb, value % 128}};
    for (const auto &p : pairs) {
        QByteArray m;
        m.append(status).append(char(p[0])).append(char(p[1]));
        emit transmit(m);
    }
}

void SimInstrument::reply(const QByteArray &message)
{
    if (message.isEmpty())
        return;
    switch (m_answer) {
    case Answer::Normal:
        emit transmit(message);
        break;
    case Answer::Silent:
        break;
    case Answer::Late:
        // The message is copied when the request is handled, so later edits do not alter it. With
        // this object as context, the timer does not fire once the object is destroyed.
        QTimer::singleShot(m_lateMs, this, [this, message]() { emit transmit(message); });
        break;
    case Answer::Damaged: {
        // One byte lost in the middle: still framed F0..F7, but one byte short.
        QByteArray damaged = message;
        // A global dump of 36 bytes loses byte 18 and leaves with 35.
        damaged.remove(damaged.size() / 2, 1);
        emit transmit(damaged);
        break;
    }
    }
}
