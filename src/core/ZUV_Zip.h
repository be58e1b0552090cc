#pragma once
// 7-in-8 packing of a program for SysEx: 4096 bytes of 0..255 travel as 4688 bytes of 0..127,
// in groups of eight: one byte of high bits, then seven data bytes with bit 7 cleared.
#include <QByteArray>

namespace ZUV_Zip {

inline constexpr int kProgramSize = 4096;        // one program record
inline constexpr int kPackedSize = 4688;         // 586 groups of 8
inline constexpr int kGroupSize = 8;             // high-bit byte + 7 data bytes
inline constexpr int kGroupData = 7;
inline constexpr int kGroupCount = 586;
inline constexpr int kEditDumpSize = 4693;       // F0 10 5A 03, packed, F7
inline constexpr int kProgramDumpSize = 4695;    // F0 10 5A 02, bank, program, packed, F7
inline constexpr int kEditDumpPackedAt = 4;
inline constexpr int kProgramDumpPackedAt = 6;

// The 4688 packed bytes of a 4096-byte program; an empty array for any other length.
QByteArray PackData(const QByteArray &data);

// The 4096 program bytes carried by a whole dump (F0..F7): a 4693-byte edit-buffer dump or a
// 4695-byte program dump, told apart by length alone. An empty array for any other length.
// Every packed byte is masked with 7F first, so damaged input never yields a value above 255.
QByteArray UnPackData(const QByteArray &message);

// Unpacks 4688 packed bytes (no header) into 4096 program bytes; empty for any other length.
QByteArray UnPackRaw(const QByteArray &packed);

} // namespace ZUV_Zip
