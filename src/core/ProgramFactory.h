#pragma once
// Our own programs: the blank program and the 256 factory programs. The resource generator
// writes them into the resource folder, and the editor falls back on the same bytes when a
// resource file is missing or damaged. Every byte lies inside its parameter's range.
#include <QByteArray>
#include <QString>

namespace ProgramFactory {

inline constexpr int FactoryPrograms = 256;
inline constexpr char BlankName[] = "Basic Program";

// The blank program: a plain two-oscillator sound, name "Basic Program", category 0.
QByteArray blankProgram();
// Factory program 0..255 (bank = index / 16, slot = index % 16).
QByteArray factoryProgram(int index);
// The 16 factory banks, 1,048,576 bytes.
QByteArray factoryPayload();
// The container file: open marker, payload, close marker (1,048,602 bytes). Empty when the
// payload would contain the close marker.
QByteArray factoryFile();

// Clamps every byte that has a range in the catalogue into that range (the two-byte values
// 34/35 and 38/39 as wholes). Does nothing to bytes without a descriptor.
void clampToCatalogue(QByteArray &record);

} // namespace ProgramFactory
