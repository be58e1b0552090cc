#include "templates/TemplateStoreFile.h"

#include "core/DataStore.h"
#include "core/Services.h"
#include "sysex/NewRejModule.h"

#include <QSet>

namespace TemplateStoreFile {

namespace {
constexpr int RecordSize = 4096;

// Keeps a store of the wrong size apart, so the next write does not replace what the user
// may still want; told once per file and run.
void keepBad(const QString &fileName, const QString &path)
{
    static QSet<QString> told;
    // A copy: the whole templates it holds stay in use and the store is written again at quit.
    const bool kept = DataStore::setAside(path, DataStore::SetAside::Copy);
    if (told.contains(fileName))
        return;
    told.insert(fileName);
    Services::tellUser(kept
        ? QStringLiteral("The template store %1 has the wrong size. A copy was kept as \"%1.bad\"; the "
                         "whole templates it holds are loaded.").arg(fileName)
        : QStringLiteral("The template store %1 has the wrong size; the whole templates it holds are "
                         "loaded, and the file is left as it is.").arg(fileName));
}
} // namespace

bool wholeSize(qint64 size)
{
    return size >= MarkersSize && (size - MarkersSize) % RecordSize == 0;
}

void load(const QString &fileName, const std::function<void(const QByteArray &)> &loader)
{
    // Read whatever its size: a store grows with every template the user keeps. One that could
    // not be read is told and kept by the reader, and loads nothing.
    const QString path = DataStore::path(fileName);
    const DataStore::Reading r = DataStore::read(path);
    if (r.outcome != DataStore::Outcome::Read || r.bytes.isEmpty())
        return;
    if (!wholeSize(r.bytes.size()))
        keepBad(fileName, path);
    if (r.bytes.size() >= MinimumLoad)
        loader(r.bytes);
}

bool save(const QString &fileName, const QByteArray &content, bool tellUser)
{
    return NewRejModule::Save_PREFER(fileName, content, tellUser);
}

} // namespace TemplateStoreFile
