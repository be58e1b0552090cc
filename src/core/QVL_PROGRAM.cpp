// Record-level operations of a program: the bytes, name, category, initialisation, loading
// from SysEx, the Duro 5 import and the offset repair.
#include "core/QVL_PROGRAM.h"

#include "core/Resources.h"
#include "core/Services.h"
#include "core/ZUV_Zip.h"

#include <algorithm>

using namespace ProgramLayout;

namespace {

// Duro 5 record: name at 195..214, sequence length at 231, sequencer block from 233.
constexpr int Duro5Name = 195;
constexpr int Duro5SeqLength = 231;
constexpr int Duro5SeqBlock = 233;
constexpr int Duro5SeqBytes = 3001;                              // 233..3233 -> 190..3190
constexpr int Duro5MinSize = Duro5SeqBlock + Duro5SeqBytes;      // 3234
// Offset repair: a tempo below this marks a record shifted down by one byte from 39 on.
constexpr int PlausibleTempoFloor = 20;
// The repair writes 0 here and moves everything from this byte on up by one.
constexpr int ShiftFrom = FilterStateHigh;                       // 39
constexpr int NameCleanBelow = 20;
constexpr char Blank = ' ';

} // namespace

bool QVL_PROGRAM::SetData(const QByteArray &block)
{
    if (block.size() != Size)
        return false;
    m_data = block;
    // Assignment only shares the caller's buffer, so detaching gives the record its own bytes at
    // once.
    m_data.detach();
    return true;
}

bool QVL_PROGRAM::CopyFrom(const QVL_PROGRAM &other)
{
    if (&other == this)
        return OK();
    // A missing source holds 0 bytes, so SetData refuses it and this record stays as it was.
    return SetData(other.m_data);
}

int QVL_PROGRAM::byteAt(int index) const
{
    if (index < 0 || index >= m_data.size())
        return 0;
    // Plain char may be signed; without the cast a stored 255 could come back as -1.
    return quint8(m_data.at(index));
}

bool QVL_PROGRAM::setByte(int index, int value)
{
    if (index < 0 || index >= m_data.size())
        return false;
    m_data[index] = char(quint8(value & 0xFF));
    return true;
}

void QVL_PROGRAM::INITIALIZE()
{
    m_data = Resources::BlankProgram();
}

void QVL_PROGRAM::Initialize_Voice()
{
    if (!OK())
        return;
    const QByteArray blank = Resources::BlankProgram();
    // The end of the range is exclusive, hence the + 1. Byte 188, the sequencer switch, is left
    // alone here and by Initialize_Seq.
    std::copy(blank.cbegin(), blank.cbegin() + VoiceInitEnd + 1, m_data.begin());
}

void QVL_PROGRAM::Initialize_Seq()
{
    if (!OK())
        return;
    const QByteArray blank = Resources::BlankProgram();
    std::copy(blank.cbegin() + SeqCopyStart, blank.cend(), m_data.begin() + SeqCopyStart);
}

void QVL_PROGRAM::Initialize_Zero()
{
    m_data = QByteArray(Size, '\0');
}

QByteArray QVL_PROGRAM::Name() const
{
    if (!OK())
        return QByteArray(NameLength, Blank);
    return m_data.mid(NameStart, NameLength);
}

QString QVL_PROGRAM::nameText() const
{
    return QString::fromLatin1(Name());
}

void QVL_PROGRAM::SetNameA(const QByteArray &text)
{
    // Padding before cutting guarantees 20 bytes for the loop: a 3-byte name grows to 23, then is
    // cut to 20.
    const QByteArray padded = (text + QByteArray(NameLength, Blank)).left(NameLength);
    for (int i = 0; i < NameLength; ++i)
        setByte(NameStart + i, quint8(padded.at(i)));
}

void QVL_PROGRAM::SetNameA(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Other characters are dropped, not replaced, so "Bäss" is stored as "Bss".
        if (u >= NameCharMin && u <= NameCharMax)
            bytes.append(char(u));
    }
    SetNameA(bytes);
}

QString QVL_PROGRAM::trimName() const
{
    return nameText().trimmed();
}

QByteArray QVL_PROGRAM::NameCL()
{
    for (int i = NameStart; i <= NameEnd; ++i)
        if (OK() && byteAt(i) < NameCleanBelow)
            setByte(i, Blank);
    return Name();
}

int QVL_PROGRAM::Cat()
{
    const int c = byteAt(ProgramLayout::Category);
    if (c > CategoryMax) {
        // The repair changes the record itself: a stored 200 becomes 0.
        setByte(ProgramLayout::Category, 0);
        return 0;
    }
    return c;
}

int QVL_PROGRAM::Cat() const
{
    const int c = byteAt(ProgramLayout::Category);
    return c > CategoryMax ? 0 : c;
}

void QVL_PROGRAM::SetCat(int category)
{
    setByte(ProgramLayout::Category, category);
}

QString QVL_PROGRAM::Category()
{
    // On a non-const program this picks the repairing Cat(), so asking for the name may write byte
    // 179.
    return Services::categoryName(Cat());
}

bool QVL_PROGRAM::setSysexDat(const QByteArray &message)
{
    if (message.size() != ZUV_Zip::kEditDumpSize && message.size() != ZUV_Zip::kProgramDumpSize)
        return false;
    // SetData checks the unpacked size again, so a failed unpack leaves the old record in place.
    return SetData(ZUV_Zip::UnPackData(message));
}

bool QVL_PROGRAM::Import_TK5(const QByteArray &duro5)
{
    if (!OK() || duro5.size() < Duro5MinSize)
        return false;
    SetNameA(duro5.mid(Duro5Name, NameLength));
    // One run carries rests, ties, notes and velocities, each 43 places lower than in the source.
    // The last read is 233 + 3000 = 3233, which the size check above covers.
    for (int i = 0; i < Duro5SeqBytes; ++i)
        setByte(SeqRestFlags + i, quint8(duro5.at(Duro5SeqBlock + i)));
    setByte(SeqLength, quint8(duro5.at(Duro5SeqLength)));
    return true;
}

bool QVL_PROGRAM::fixOffset()
{
    if (!OK())
        return false;
    // In a shifted record the tempo place holds the clock divide, a small number such as 4.
    if (byteAt(Tempo) >= PlausibleTempoFloor) {
        Services::tellUser(QStringLiteral("Looking good! No need for a fix. "));
        return false;
    }
    // The moves read from this untouched copy; reading from the record being written would spread
    // the 0 at byte 39 through all later bytes.
    const QByteArray copy = m_data;
    setByte(ShiftFrom, 0);
    // Old byte 156 lands in 157 and old 157 in 158; the old last byte, 4095, drops out.
    for (int i = ShiftFrom + 1; i < Size; ++i)
        m_data[i] = copy.at(i - 1);
    return true;
}
