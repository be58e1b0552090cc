#include "prefs/SettingsText.h"

#include <QStringDecoder>

#include <limits>

namespace SettingsText {

namespace {
const char Utf8Bom[] = "\xEF\xBB\xBF";

// A line's text as written: a U+FEFF at the start of a line is the line's own character (only
// the file's first three bytes may be a byte-order mark), so it is decoded, not dropped.
QString lineText(QByteArrayView line)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decode(line);
}
} // namespace

std::optional<QStringList> splitLines(const QByteArray &bytes, qsizetype capacity)
{
    QByteArrayView rest(bytes);
    if (rest.startsWith(QByteArrayView(Utf8Bom)))
        rest = rest.sliced(3);

    QStringList lines;
    // The first line is taken before the end is tested, so an empty file still gives one line.
    do {
        if (capacity != NoLineLimit && lines.size() >= capacity)
            return std::nullopt;
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView line = end < 0 ? rest : rest.first(end);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(lineText(line));
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    } while (!rest.isEmpty());
    return lines;
}

QByteArray joinLines(const QStringList &lines)
{
    QByteArray out;
    // A first line that starts with U+FEFF would be read as a byte-order mark and lose it: the
    // file then starts with a mark of its own, which the reader drops.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        out += Utf8Bom;
    for (const QString &line : lines) {
        out += line.toUtf8();
        out += '\n';
    }
    return out;
}

std::optional<int> leadingNumber(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == u'-' || line[i] == u'+')) {
        negative = line[i] == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    qint64 value = 0;
    constexpr qint64 Limit = qint64(std::numeric_limits<int>::max()) + 1;
    while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') {
        value = std::min(Limit, value * 10 + (line[i].unicode() - u'0'));
        ++i;
    }
    if (i == firstDigit)
        return std::nullopt;
    if (negative)
        value = -value;
    // Digits after a decimal point are dropped, which truncates toward zero.
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

int numberOrZero(QStringView line)
{
    return leadingNumber(line).value_or(0);
}

bool isOn(QStringView line)
{
    return line.trimmed().compare(u"on", Qt::CaseInsensitive) == 0;
}

bool isOff(QStringView line)
{
    return line.trimmed().compare(u"off", Qt::CaseInsensitive) == 0;
}

QString switchText(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString oneLine(const QString &text)
{
    QString line = text;
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

} // namespace SettingsText
