#include "templates/TemplateStoreFile.h"

#include "core/Services.h"
#include "sysex/NewRejModule.h"

#include <QFile>
#include <QSet>

namespace TemplateStoreFile {

namespace {
constexpr int RecordSize = 4096;

// Keeps a store of the wrong size apart, so the next write does not replace what the user
// may still want; told once per file and run.
void keepBad(const QString &fileName)
{
    static QSet<QString> told;
    const QString path = NewRejModule::PREFER_FOLDER() + fileName;
    const QString bad = path + QStringLiteral(".bad");
    QFile::remove(bad);
    const bool kept = QFile::copy(path, bad);
    if (told.contains(fileName))
        return;
    told.insert(fileName);
    Services::tellUser(kept
        ? QStringLiteral("The template store %1 has the wrong size. A copy was kept as \"%1.bad\"; the "
                         "whole templates it holds are loaded.").arg(fileName)
        : QStringLiteral("The template store %1 has the wrong size; the whole templates it holds are "
                         "loaded.").arg(fileName));
}
} // namespace

bool wholeSize(qint64 size)
{
    return size >= MarkersSize && (size - MarkersSize) % RecordSize == 0;
}

void load(const QString &fileName, const std::function<void(const QByteArray &)> &loader)
{
    const QByteArray content = NewRejModule::Load_PREFER(fileName);
    if (content.isEmpty())
        return;
    if (!wholeSize(content.size()))
        keepBad(fileName);
    if (content.size() >= MinimumLoad)
        loader(content);
}

bool save(const QString &fileName, const QByteArray &content, bool tellUser)
{
    return NewRejModule::Save_PREFER(fileName, content, tellUser);
}

} // namespace TemplateStoreFile
