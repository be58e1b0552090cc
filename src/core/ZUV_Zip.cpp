/*
 * Converts program records to and from the 7-bit form that SysEx data bytes require. Packing and
 * unpacking walk the same groups, so any change to the layout must be made in both.
 */
#include "core/ZUV_Zip.h"

namespace ZUV_Zip {

namespace {
constexpr unsigned char kLowBits = 0x7F;
constexpr unsigned char kHighBit = 0x80;
}

QByteArray PackData(const QByteArray &data)
{
    if (data.size() != kProgramSize)
        return {};
    QByteArray out(kPackedSize, '\0');
    const auto *in = reinterpret_cast<const unsigned char *>(data.constData());
    for (int g = 0; g < kGroupCount; ++g) {
        unsigned char high = 0;
        for (int k = 0; k < kGroupData; ++k) {
            // 585 full groups cover bytes 0 to 4094, so group 585 holds only byte 4095; its other
            // six places keep the zeros the array was filled with.
            const int src = g * kGroupData + k;
            if (src >= kProgramSize)
                break; // the last group carries one byte, the rest is filler
            const unsigned char v = in[src];
            // Bit k stands for data byte k of the group: 81 05 FF sets bits 0 and 2, giving 05 01
            // 05 7F. With k at most 6, the high-bit byte itself stays below 80.
            if (v & kHighBit)
                high |= static_cast<unsigned char>(1u << k);
            out[g * kGroupSize + 1 + k] = static_cast<char>(v & kLowBits);
        }
        out[g * kGroupSize] = static_cast<char>(high);
    }
    return out;
}

QByteArray UnPackRaw(const QByteArray &packed)
{
    if (packed.size() != kPackedSize)
        return {};
    QByteArray out(kProgramSize, '\0');
    const auto *in = reinterpret_cast<const unsigned char *>(packed.constData());
    for (int g = 0; g < kGroupCount; ++g) {
        const unsigned char high = in[g * kGroupSize] & kLowBits;
        for (int k = 0; k < kGroupData; ++k) {
            const int dst = g * kGroupData + k;
            if (dst >= kProgramSize)
                break; // filler of the last group is dropped, whatever it holds
            unsigned char v = in[g * kGroupSize + 1 + k] & kLowBits;
            if (high & (1u << k))
                v |= kHighBit;
            out[dst] = static_cast<char>(v);
        }
    }
    return out;
}

QByteArray UnPackData(const QByteArray &message)
{
    // The mid calls cut off the header and the closing F7, leaving exactly the length UnPackRaw
    // accepts.
    if (message.size() == kEditDumpSize)
        return UnPackRaw(message.mid(kEditDumpPackedAt, kPackedSize));
    if (message.size() == kProgramDumpSize)
        return UnPackRaw(message.mid(kProgramDumpPackedAt, kPackedSize));
    return {};
}

} // namespace ZUV_Zip
