// The library file (".rir5_lib") and the copy of the library kept as "zedave.ini":
//
//   "rir-5   Libr>"   open marker, 13 bytes
//   items             4096 bytes each: category 0's in order, then 1's, … up to 30; byte 179
//                     of each item names its category
//   "<rir-5   Libr"   close marker, 13 bytes
//   records           "CATEGORY00" + name of 0, "CATEGORY01" + name of 1, … "CATEGORY30" + name
//
// With the sixteen fixed names and empty names for 16..30 the file is N × 4096 + 427 bytes.
#include "library/Library_Class.h"

#include "core/DataStore.h"
#include "core/ProgramLayout.h"
#include "library/NewLibrary_Module.h"
#include "sysex/File_Manager.h"
#include "core/T5_FileTypes.h"
#include "sysex/ZUV_FileL_Module.h"
#include "core/ZZZZZ.h"

#include <QDateTime>


namespace {

constexpr qsizetype kMinLibraryFile = 100;  // the writer's smallest file is far larger
constexpr int kLastNamedRecord = 29;       // the names are read from "CATEGORY00" up to "CATEGORY29"

// Bytes `from` .. `from + length` of `whole` as an array that shares whole's block (one more
// reference to it, no copy): the block stays while any such part does, and a change to a part
// gives that part a copy of its own first, as with any shared array. A file of 10,000 programs is
// 40 MB, which the categories then do not hold a second time.
QByteArray sharedPart(const QByteArray &whole, qsizetype from, qsizetype length)
{
    QByteArray part = whole;
    QByteArray::DataPointer &d = part.data_ptr();
    if (d.d_ptr() == nullptr) // bytes the array does not own (raw data): copied instead
        return whole.mid(from, length);
    d.ptr += from;
    d.size = length;
    return part;
}

} // namespace

QByteArray Library_Class::openMarker()
{
    return ZUV_FileL_Module::openMarker(ZUV_FileL_Module::TagLibrary);
}

QByteArray Library_Class::closeMarker()
{
    return ZUV_FileL_Module::closeMarker(ZUV_FileL_Module::TagLibrary);
}

QString Library_Class::AutoSaveName()
{
    return QStringLiteral("zedave.ini");
}

QByteArray Library_Class::cat_Label(qint64 category)
{
    return QByteArrayLiteral("CATEGORY") + QByteArray::number(category).rightJustified(2, '0');
}

bool Library_Class::holdsCategoryLabel(const QString &name)
{
    const QByteArray bytes = name.toLatin1();
    for (int n = 0; n < Categories; ++n) {
        if (bytes.contains(cat_Label(n)))
            return true;
    }
    return false;
}

QByteArray Library_Class::Collect_Data() const
{
    QByteArray all;
    for (const QByteArray &block : m_datas)
        all += block;
    return all;
}

QByteArray Library_Class::cat_FormatHeader(qint64 category) const
{
    return cat_Label(category) + (validCategory(category) ? Cat_Label[category].toLatin1() : QByteArray());
}

QByteArray Library_Class::cat_getCategories() const
{
    QByteArray records;
    for (int n = 0; n < Categories; ++n)
        records += cat_FormatHeader(n);
    return records;
}

QList<QByteArray> Library_Class::fileParts() const
{
    qsizetype items = 0;
    for (const QByteArray &block : m_datas)
        items += block.size();
    if (items < ItemSize)
        return {};
    QList<QByteArray> parts;
    parts.reserve(Categories + 3);
    parts << openMarker();
    for (const QByteArray &block : m_datas)
        parts << block;
    parts << closeMarker() << cat_getCategories();
    return parts;
}

QByteArray Library_Class::file_LibCollect() const
{
    const QList<QByteArray> parts = fileParts();
    qsizetype size = 0;
    for (const QByteArray &part : parts)
        size += part.size();
    // Put together in one block of its final size: the file is 40 MB at 10,000 programs.
    QByteArray file;
    file.reserve(size);
    for (const QByteArray &part : parts)
        file += part;
    return file;
}

bool Library_Class::isLibraryText(const QByteArray &text)
{
    return text.contains(openMarker());
}

bool Library_Class::file_Load(const QByteArray &text, ZUV_FileL_Module::Loaded *loaded)
{
    const ZUV_FileL_Module::Container c = ZUV_FileL_Module::locateContainer(ZUV_FileL_Module::TagLibrary, text);
    if (loaded)
        *loaded = {0, ZUV_FileL_Module::damageOf(c)};
    if (!c.found || c.length < ItemSize)
        return false;
    const qint64 count = c.length / ItemSize;
    const char *items = text.constData() + c.start;
    const auto categoryOf = [items](qint64 k) {
        return qint64(static_cast<unsigned char>(items[k * ItemSize + ProgramLayout::Category]));
    };
    // All or nothing: one item naming a category the library does not have refuses the file.
    for (qint64 k = 0; k < count; ++k) {
        if (!validCategory(categoryOf(k)))
            return false;
    }
    // Each run of items of one category is appended to it as a whole (each item already names
    // that category). A category that was empty takes its first run as a part of the text itself.
    for (qint64 k = 0; k < count;) {
        const qint64 category = categoryOf(k);
        qint64 next = k + 1;
        while (next < count && categoryOf(next) == category)
            ++next;
        const qsizetype from = c.start + k * ItemSize;
        const qsizetype length = (next - k) * ItemSize;
        QByteArray &block = m_datas[category];
        if (block.isEmpty())
            block = sharedPart(text, from, length);
        else
            block.append(text.constData() + from, length);
        k = next;
    }
    if (loaded)
        loaded->records = count;
    DATA_FILE = text;
    // The names are looked for only after the items, so no item's bytes are taken for a label.
    const QByteArray tail = text.mid(c.end);
    const qsizetype p = tail.indexOf(cat_Label(0));
    const qsizetype q = p < 0 ? -1 : tail.indexOf(cat_Label(kLastNamedRecord), p);
    CAT_DATA = q > p ? tail.mid(p, q - p) : QByteArray();
    file_Load_LibCaps();
    return true;
}

void Library_Class::file_Load_LibCaps()
{
    for (int n = 0; n < NamedCategories; ++n)
        Cat_Label[n] = NewLibrary_Module::Default_Category(n);
    for (int n = NamedCategories; n <= FileNamedLast; ++n) {
        const QString name = get_CategoryName(n);
        Cat_Label[n] = holdsCategoryLabel(name) ? NewLibrary_Module::Default_Category(n) : name;
    }
}

bool Library_Class::file_Save_Library_As(const QString &suggestedName)
{
    const QByteArray file = file_LibCollect();
    if (file.size() < kMinLibraryFile) {
        ZZZZZ::Notice(QStringLiteral("Nothing to save."));
        return false;
    }
    return File_Manager::File_Save_As(file, QStringLiteral("Save ") + NewLibrary_Module::SYNTH_NAME + QStringLiteral(" Program Library"),
                                      T5_FileTypes::T5_Library().filter(), suggestedName);
}

bool Library_Class::file_Load_Library_As()
{
    const std::optional<QByteArray> bytes = File_Manager::File_Load_As(
        QStringLiteral("Load ") + NewLibrary_Module::SYNTH_NAME + QStringLiteral(" Program Library"),
        T5_FileTypes::T5_Library().filter(), QString());
    if (!bytes || bytes->size() < ItemSize)
        return false;
    return file_Load(*bytes);
}

bool Library_Class::PreSave_Lib()
{
    // An empty library is stored too, so programs deleted in this run do not come back. A store
    // that could not be read at start is refused by the writer, and the quit names it. Written
    // from its parts, so the categories are not first copied into one block; a store that
    // already holds them is left as it is by the writer (a large one takes seconds to write).
    const QList<QByteArray> parts = fileParts();
    return DataStore::write(DataStore::path(AutoSaveName()), QList<QByteArrayView>(parts.cbegin(), parts.cend()));
}

void Library_Class::PreLoad_Lib()
{
    // Read whatever its size: the library grows with every program the user keeps.
    const QString path = DataStore::path(AutoSaveName());
    const DataStore::Reading r = DataStore::read(path);
    if (r.outcome != DataStore::Outcome::Read)
        return; // missing: an empty library; unreadable: told, and kept by the reader
    if (r.bytes.isEmpty())
        return; // an empty library
    ZUV_FileL_Module::Loaded loaded;
    if (file_Load(r.bytes, &loaded)) {
        if (loaded.damage.isEmpty())
            return;
        // Cut short, or a piece before the closing marker: its whole programs are in, and the
        // file as it was stays beside for the user before the next quit writes the library (one
        // that cannot be copied is kept unread instead, never written over).
        const bool copied = DataStore::setAside(path, DataStore::SetAside::Copy);
        ZZZZZ::Notice(QStringLiteral("The saved library (%1) is damaged (%2). %3%4.")
                          .arg(AutoSaveName(), loaded.damage,
                               copied ? QStringLiteral("A copy was kept as \"%1.bad\"; ").arg(AutoSaveName())
                                      : QStringLiteral("The saved file is left as it is; "),
                               ZUV_FileL_Module::wholeRecordsLoaded(loaded.records, QStringLiteral("program"),
                                                                    QStringLiteral("programs"))));
        return;
    }
    // Something that is no library: keep it for the user, then start empty.
    const bool kept = DataStore::setAside(path);
    ZZZZZ::Notice(kept ? QStringLiteral("The saved library (%1) is damaged. It was kept as \"%1.bad\" and "
                                        "the library starts empty.")
                             .arg(AutoSaveName())
                       : QStringLiteral("The saved library (%1) is damaged; the library starts empty and the "
                                        "saved file is left as it is.")
                             .arg(AutoSaveName()));
}
