#pragma once
// The text form shared by the three settings files: one value per line, UTF-8, "\n" line ends
// ("\r\n" accepted on reading), numbers as decimal integers, switches as "on" / "off".
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace SettingsText {

inline constexpr qsizetype NoLineLimit = -1;

// Splits the bytes of a file into lines. An empty file is one empty line; a line end at the
// very end does not start another line. More than `capacity` lines gives no result at all
// (NoLineLimit accepts any number).
std::optional<QStringList> splitLines(const QByteArray &bytes, qsizetype capacity);

// The bytes of a file holding `lines`, each ended by "\n".
QByteArray joinLines(const QStringList &lines);

// The leading decimal of a line, the fraction dropped toward zero: "12.9" and "12abc" give 12,
// "-3.7" gives -3. Leading blanks are skipped. No digits gives no result. Values beyond the
// range of int are held at its ends.
std::optional<int> leadingNumber(QStringView line);
// The same, with 0 for a line that holds no number.
int numberOrZero(QStringView line);

// "on" / "off" in any letter case, blanks around the word ignored.
bool isOn(QStringView line);
bool isOff(QStringView line);
QString switchText(bool on);

// A value written as one line: line breaks inside it would shift every later line, so they
// become spaces.
QString oneLine(const QString &text);

} // namespace SettingsText
