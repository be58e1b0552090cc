/*
 * Finds and decodes test vectors, and gives tests their folders, whole-file access and repeatable
 * records. Folder settings are read from the environment at each call, so they must be set before
 * the call that needs them. Paths from vectorFiles can go to readFile, whose lines readHexLine
 * then decodes one at a time.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

namespace TestSupport {

QString vectorsDir()
{
    return qEnvironmentVariable("RIR5_VECTORS_DIR");
}

QStringList vectorFiles(const QString &pattern)
{
    QStringList out;
    // Folder order comes first, then name order; a file name present in two folders is listed
    // twice.
    for (const QString &folder : vectorsDir().split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            if (name.contains(pattern) && name.endsWith(QStringLiteral(".txt")))
                out << dir.filePath(name);
        }
    }
    return out;
}

std::vector<QByteArray> readHexLine(const QByteArray &line)
{
    std::vector<QByteArray> out;
    for (const QByteArray &field : line.trimmed().split(' ')) {
        // Doubled spaces give empty fields, dropped here, so a blank line yields an empty vector.
        if (!field.isEmpty())
            out.push_back(QByteArray::fromHex(field));
    }
    return out;
}

QString outputDir()
{
    QString dir = qEnvironmentVariable("RIR5_TEST_OUTPUT_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/rir5-test-output");
    QDir().mkpath(dir);
    return dir;
}

QString makeTempDir(const QString &prefix)
{
    // Static because each QTemporaryDir deletes its folder when destroyed.
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QString base = qEnvironmentVariable("HOME");
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir().mkpath(base + QStringLiteral("/tmp"));
    dirs.push_back(std::make_unique<QTemporaryDir>(base + QStringLiteral("/tmp/") + prefix + QStringLiteral("-XXXXXX")));
    return dirs.back()->path();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QByteArray randomRecord(quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray r(4096, '\0');
    for (char &c : r)
        c = char(rng.bounded(256));
    // Overwrites 20 random bytes with letters: seed 0 starts at 'D', as 159 % 26 is 3.
    for (int i = 159; i < 179; ++i)
        r[i] = char('A' + (seed + i) % 26);
    r[179] = char(seed % 16);
    return r;
}

} // namespace TestSupport
