#pragma once
// The key split, bank and program section: its captions and lines, the sixteen program
// buttons with the current one lit, the factory lamp, and the three seven-segment characters
// that show the current bank (1..9, A..G) and program (01..16).
#include <QtGlobal>
#include <array>

class QPainter;
class Section_Class;

namespace BankDisplayPainter {

inline constexpr int kGlyphWidth = 24;
inline constexpr int kGlyphHeight = 33;
inline constexpr int kGlyphPitch = 35;

// Glyph cells of the display for a bank (0..31) and program (0..15), clamped:
// bank character, tens and units of the program number counted from 1.
std::array<int, 3> displayCells(qint64 bank, qint64 program);
// The characters those cells show ("1", "0", "4"; bank cells 10..16 read "A".."G").
std::array<char, 3> displayText(qint64 bank, qint64 program);

void indii_20_bnr(Section_Class &s, QPainter &g);
void Print_LED_7_H(Section_Class &s, QPainter &g);
void Set_Program(Section_Class &s, QPainter &g);

} // namespace BankDisplayPainter
