#include "templates/TemplateStoreFile.h"

#include "core/DataStore.h"
#include "core/Services.h"
#include "sysex/NewRejModule.h"

#include <QHash>

namespace TemplateStoreFile {

namespace {
constexpr int RecordSize = 4096;

// Keeps a damaged store apart, so the next write does not replace what the user may still
// want; told with what was loaded from it, once per run for the same content of the file.
void keepBad(const QString &fileName, const QString &path, const QByteArray &content,
             const ZUV_FileL_Module::Loaded &loaded)
{
    static QHash<QString, size_t> told;
    // A copy: the whole templates it holds stay in use and the store is written again at quit.
    const QString kept = DataStore::setAside(path, DataStore::SetAside::Copy);
    const size_t seen = qHash(content);
    if (told.contains(fileName) && told.value(fileName) == seen)
        return;
    told.insert(fileName, seen);
    const QString what = loaded.damage.isEmpty() ? QStringLiteral("The template store %1 is damaged").arg(fileName)
                                                 : QStringLiteral("The template store %1 is damaged (%2)").arg(fileName, loaded.damage);
    const QString taken = ZUV_FileL_Module::wholeRecordsLoaded(loaded.records, QStringLiteral("template"),
                                                               QStringLiteral("templates"));
    Services::tellUser(!kept.isEmpty() ? QStringLiteral("%1. A copy was kept as \"%2\"; %3.").arg(what, kept, taken)
                                       : QStringLiteral("%1; %2, and the file is left as it is.").arg(what, taken));
}
} // namespace

void load(const QString &fileName, const std::function<ZUV_FileL_Module::Loaded(const QByteArray &)> &loader)
{
    // Read whatever its size: a store grows with every template the user keeps. One that could
    // not be read is told and kept by the reader, and loads nothing.
    const QString path = DataStore::path(fileName);
    const DataStore::Reading r = DataStore::read(path);
    if (r.outcome != DataStore::Outcome::Read || r.bytes.isEmpty())
        return;
    const ZUV_FileL_Module::Loaded loaded = r.bytes.size() >= MinimumLoad ? loader(r.bytes) : ZUV_FileL_Module::Loaded{};
    // The writer leaves exactly the two markers around the records: anything else lost something.
    if (r.bytes.size() != MarkersSize + loaded.records * RecordSize || !loaded.damage.isEmpty())
        keepBad(fileName, path, r.bytes, loaded);
}

bool save(const QString &fileName, const QByteArray &content, bool tellUser)
{
    return NewRejModule::Save_PREFER(fileName, content, tellUser);
}

} // namespace TemplateStoreFile
