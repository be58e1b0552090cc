#include "library/Library_Class.h"

#include "core/Declaration_Module.h"
#include "core/ProgramLayout.h"
#include "library/NewLibrary_Module.h"
#include "core/ZZZZZ.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kNameBlankBelow = 20; // name bytes 0..19 read as blanks
constexpr char kBlank = ' ';
// A category name read from a file ends at its first control byte: below a blank, or DEL.
// Latin-1 letters (0xA0 and above) are kept.
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

} // namespace

Library_Class::Library_Class()
{
    for (int n = 0; n < Categories; ++n)
        Cat_Label[n] = NewLibrary_Module::Default_Category(n);
}

QByteArray Library_Class::DATAS(qint64 category) const
{
    QByteArray items;
    if (!validCategory(category))
        return items;
    items.reserve(m_cats[category].size() * ItemSize);
    for (const Record &r : m_cats[category])
        items.append(r.data(), ItemSize);
    return items;
}

bool Library_Class::validItem(qint64 category, qint64 index) const
{
    return validCategory(category) && index >= 0 && index < getCatSize(category);
}

char *Library_Class::writableItem(qint64 category, qint64 index)
{
    Record &r = m_cats[category][index];
    if (r.shared) {
        r.own = QByteArray(r.shared, ItemSize);
        const char *was = r.shared;
        r.shared = nullptr;
        release(was);
        settleSources();
    }
    return r.own.data();
}

bool Library_Class::holdsBytes(const char *data, qsizetype size) const
{
    // The sources never overlap: only the last one that starts before the end can reach in.
    const std::less<const char *> before;
    auto s = m_sources.lower_bound(data + size);
    if (s == m_sources.begin())
        return false;
    --s;
    return before(data, s->first + s->second.bytes.size());
}

void Library_Class::release(const char *shared)
{
    auto s = m_sources.upper_bound(shared);
    if (s == m_sources.begin())
        return;
    --s;
    --s->second.live;
}

void Library_Class::settleSources()
{
    // A source is repacked once a sixth of its records are gone: so the bytes held for shared
    // records stay within 1.2 times theirs, and each repack follows as many releases as a sixth
    // of what it moves.
    for (auto s = m_sources.begin(); s != m_sources.end();) {
        const Source &source = s->second;
        auto next = std::next(s);
        if (source.live <= 0)
            m_sources.erase(s);
        else if (source.live * 6 < source.placed * 5)
            repack(s);
        s = next;
    }
}

void Library_Class::repack(Sources::iterator source)
{
    // Packed where they are: the records still there move down over the gaps, in the order of
    // their places, and the bytes past the last of them are let go. Only bytes already held are
    // moved (no second block of the same size is made, and nothing new is mapped), so this costs
    // a copy within memory already in use, not a fresh block of the records' size.
    QByteArray bytes = std::move(source->second.bytes);
    m_sources.erase(source);
    const char *from = bytes.constData();
    const char *to = from + bytes.size();
    const std::less<const char *> before;
    std::vector<Record *> held;
    for (QList<Record> &records : m_cats) {
        for (Record &r : records) {
            if (r.shared && !before(r.shared, from) && before(r.shared, to))
                held.push_back(&r);
        }
    }
    if (held.empty())
        return;
    std::sort(held.begin(), held.end(), [&](const Record *a, const Record *b) { return before(a->shared, b->shared); });
    char *base = bytes.data(); // a copy only if someone else still shares these bytes
    qsizetype at = 0;
    for (const Record *r : held) {
        const qsizetype was = r->shared - from;
        if (was != at)
            std::memmove(base + at, base + was, size_t(ItemSize));
        at += ItemSize;
    }
    bytes.truncate(at);
    bytes.squeeze();
    const char *now = bytes.constData();
    for (size_t k = 0; k < held.size(); ++k)
        held[k]->shared = now + qsizetype(k) * ItemSize;
    const qint64 count = qint64(held.size());
    m_sources[now] = Source{bytes, count, count};
}

bool Library_Class::AddItem(QByteArray &item, qint64 category)
{
    if (!validCategory(category) || item.size() != ItemSize)
        return false;
    item[ProgramLayout::Category] = char(category);
    m_cats[category].append(Record{nullptr, item});
    return true;
}

void Library_Class::DeleteItem(qint64 index, qint64 category)
{
    if (!validItem(category, index))
        return;
    const char *shared = m_cats[category].at(index).shared;
    m_cats[category].remove(index);
    if (shared) {
        release(shared);
        settleSources();
    }
}

void Library_Class::DeleteItemS(const QList<qint64> &indexes, qint64 category)
{
    if (!validCategory(category) || indexes.isEmpty())
        return;
    QList<Record> &records = m_cats[category];
    const qint64 count = records.size();
    std::vector<bool> gone(size_t(count), false);
    bool any = false;
    for (qint64 i : indexes) {
        if (i >= 0 && i < count) {
            gone[size_t(i)] = true;
            any = true;
        }
    }
    if (!any)
        return;
    // Only the records from the first deleted one on move.
    qint64 kept = 0;
    while (!gone[size_t(kept)])
        ++kept;
    bool released = false;
    for (qint64 i = kept; i < count; ++i) {
        if (gone[size_t(i)]) {
            if (records[i].shared) {
                release(records[i].shared);
                released = true;
            }
        } else {
            records[kept++] = std::move(records[i]);
        }
    }
    records.resize(kept);
    if (released)
        settleSources();
}

QByteArray Library_Class::getItem(qint64 index, qint64 category) const
{
    if (!validItem(category, index))
        return {};
    const Record &r = m_cats[category].at(index);
    return r.shared ? QByteArray(r.shared, ItemSize) : r.own;
}

QString Library_Class::get_Name(qint64 category, qint64 index) const
{
    if (!validItem(category, index))
        return {};
    // Read only: a list paints every name it shows through here, and a paint changes nothing
    // in the store (no record gets a block of its own, no bytes move).
    return nameText(itemData(category, index) + ProgramLayout::NameStart);
}

QString Library_Class::nameText(const char *at)
{
    QByteArray name(at, ProgramLayout::NameLength);
    std::replace_if(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < kNameBlankBelow; },
                    kBlank);
    return QString::fromLatin1(name);
}

void Library_Class::set_Name(qint64 category, qint64 index, const QString &name)
{
    if (!validItem(category, index))
        return;
    const QByteArray bytes = name.toLatin1().leftJustified(ProgramLayout::NameLength, kBlank, true);
    std::memcpy(writableItem(category, index) + ProgramLayout::NameStart, bytes.constData(), ProgramLayout::NameLength);
}

void Library_Class::ReplaceItem(qint64 category, qint64 index, const QByteArray &item)
{
    if (!validItem(category, index) || item.size() != ItemSize)
        return;
    Record &r = m_cats[category][index];
    const char *was = r.shared;
    r = Record{nullptr, item};
    if (was) {
        release(was);
        settleSources();
    }
}

qint64 Library_Class::getCatSize(qint64 category) const
{
    return validCategory(category) ? m_cats[category].size() : 0;
}

void Library_Class::ClearCat(qint64 category)
{
    if (!validCategory(category))
        return;
    for (const Record &r : std::as_const(m_cats[category])) {
        if (r.shared)
            release(r.shared);
    }
    m_cats[category] = QList<Record>();
    settleSources();
}

void Library_Class::ClearAll()
{
    for (int n = 0; n < Categories; ++n)
        ClearCat(n);
}

bool Library_Class::hasData() const
{
    return std::any_of(m_cats.begin(), m_cats.begin() + FileNamedLast + 1,
                       [](const QList<Record> &c) { return !c.isEmpty(); });
}

bool Library_Class::hasAnyItem() const
{
    return std::any_of(m_cats.begin(), m_cats.end(), [](const QList<Record> &c) { return !c.isEmpty(); });
}

QString Library_Class::get_CategoryName(qint64 category) const
{
    // Between its label and the next category's; the last one runs to the end of the file. Only
    // as much of it is a name as a rename gives one: at most kNameMaxBytes, up to its first
    // control byte (a rename takes none). The rest (a damaged tail, a line end or anything a tool
    // added behind the last name) is ignored, and the file is still taken. Nothing left is no
    // name: the default.
    const qsizetype p = CAT_DATA.indexOf(cat_Label(category));
    const qsizetype q = category + 1 < Categories ? CAT_DATA.indexOf(cat_Label(category + 1)) : CAT_DATA.size();
    if (!validCategory(category) || p < 0 || q < 0 || q - p - LabelLength <= 0)
        return NewLibrary_Module::Default_Category(category);
    QByteArrayView name =
        QByteArrayView(CAT_DATA).sliced(p + LabelLength, std::min<qsizetype>(q - p - LabelLength, kNameMaxBytes));
    const auto control = std::find_if(name.begin(), name.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < kFirstPrintable || b == kDelete;
    });
    name = name.first(control - name.begin());
    return name.isEmpty() ? NewLibrary_Module::Default_Category(category) : QString::fromLatin1(name);
}

qint64 Library_Class::firstNameNotWhole() const
{
    // The labels as the names are found by them (the first of each), each one behind the one
    // before: a name is whole when the next category's label follows it.
    if (!CAT_DATA.startsWith(cat_Label(0)))
        return 0;
    qsizetype at = 0;
    for (int n = 0; n + 1 < Categories; ++n) {
        const qsizetype next = CAT_DATA.indexOf(cat_Label(n + 1));
        if (next < at + LabelLength)
            return n;
        at = next;
    }
    return -1;
}

void Library_Class::SEND_Item(qint64 index, qint64 category) const
{
    QVL_PROGRAM program;
    if (program.SetData(getItem(index, category)))
        ZZZZZ::Send_Edit_Program(program, Declaration_Module::LIVEEDIT);
}

qint64 Library_Class::get_Cat(qint64 category, qint64 index) const
{
    if (!validItem(category, index))
        return 0;
    return static_cast<unsigned char>(itemData(category, index)[ProgramLayout::Category]);
}

bool Library_Class::getPar_Arp(qint64 category, qint64 index) const
{
    return validItem(category, index) && itemData(category, index)[ProgramLayout::ArpOn] != 0;
}

bool Library_Class::getPar_Uni(qint64 category, qint64 index) const
{
    return validItem(category, index) && itemData(category, index)[ProgramLayout::UnisonOn] != 0;
}

QString Library_Class::get_BPM(qint64 category, qint64 index) const
{
    if (!validItem(category, index))
        return {};
    const int tempo = static_cast<unsigned char>(itemData(category, index)[ProgramLayout::Tempo]);
    return QStringLiteral("BPM ") + QString::number(tempo);
}
