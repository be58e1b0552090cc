#pragma once
// Helpers shared by the tests: the vector files of the shared folder, a temporary data folder,
// whole files written and read, and the folder where tests leave screenshots for a reviewer.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace TestSupport {

// The folders of the byte vectors (RIR5_VECTORS_DIR, set by CTest: the project's own copy, then
// the shared folder's where it is beside the project), separated by ':'.
QString vectorsDir();
// Every file in the vectors folders whose name contains `pattern` (for example "packing").
QStringList vectorFiles(const QString &pattern);
// One line of a vector file split at spaces, each field decoded from hexadecimal.
std::vector<QByteArray> readHexLine(const QByteArray &line);
// Where tests write pictures for review (RIR5_TEST_OUTPUT_DIR); created on demand.
QString outputDir();
// A fresh empty folder under the test home, removed at the end of the process.
QString makeTempDir(const QString &prefix);
// Writes `bytes` as the whole file at `path` (its folder made when missing); false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
// The whole file at `path`; empty when it is missing or cannot be read.
QByteArray readFile(const QString &path);
// Bytes as "F0 10 5A ..." for readable assertion messages.
QString hex(const QByteArray &bytes);
// A 4096-byte program record of random bytes 0..255 drawn from `seed`, with a readable name and
// a category 0..15, so it stays a plausible program while every bit of the packing is used.
QByteArray randomRecord(quint32 seed);

} // namespace TestSupport
