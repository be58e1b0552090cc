// The template stores read when a template window first opens ("rir5seqlib.ini",
// "rir5fltlib.ini"). Whatever the bytes, a store only gains whole records, no more than the file
// holds, and what was loaded is written at quit into a file that loads back as the same
// templates, without a word about damage; a store that lost anything (any bytes beside the two
// markers around its whole records) is kept aside byte for byte.
//
// Besides, templates the editor could hold (records of arbitrary bytes, the container's markers
// among them) are written as the store and read back: the file is the layout stated below and
// the templates read are exactly those written.
//
// Input: one byte choosing the store (bit 0: sequencer or filter) and the road (bit 1: the file
// in the compact form, or templates made from the rest of the input).
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/TemplateStores.h"

#include "sysex/ZUV_FileL_Module.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateStoreFile.h"

#include <QFile>

namespace {

struct Kind
{
    const char *file;
    Seq_Module::TemplateStore (*store)();
    QByteArray (*save)();
    ZUV_FileL_Module::Loaded (*load)(const QByteArray &);
    const char *tag;
};

const Kind kKinds[] = {
    {TemplateStoreFile::SequencerStoreName, &Seq_Module::sequencerStore, &ZUV_FileL_Module::Save_Sequencer_Templates,
     &ZUV_FileL_Module::Load_Sequencer_Templates, "rir-5SeqTmpl"},
    {TemplateStoreFile::FilterStoreName, &Seq_Module::filterStore, &ZUV_FileL_Module::Save_Flt_Templates,
     &ZUV_FileL_Module::Load_Flt_Templates, "rir-5FltTmpl"},
};

// ---- a template store, as this test states it --------------------------------------------------
//   "rir-5SeqTmpl>" (the filter store: "rir-5FltTmpl>")   13 bytes
//   the templates, 4096 bytes each, in the order they were added
//   "<rir-5SeqTmpl" ("<rir-5FltTmpl")                      13 bytes
constexpr qsizetype kRecord = 4096;
constexpr qsizetype kMarkers = 26;

QByteArray storedBytes(const QString &name)
{
    QFile file(Fuzz::dataFolder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store read as the window's first opening reads it.
QList<QByteArray> readStore(const Kind &kind)
{
    kind.store().clear();
    TemplateStoreFile::load(QString::fromLatin1(kind.file), kind.load);
    return kind.store().records();
}

void madeTemplates(const Kind &kind, const uint8_t *data, size_t size)
{
    Fuzz::Draw draw(data, size);
    const QByteArray open = QByteArray(kind.tag) + '>';
    const QByteArray close = '<' + QByteArray(kind.tag);
    QList<QByteArray> made;
    for (int n = draw.below(4) + 1; n > 0; --n) {
        QByteArray record = draw.record(kRecord, {close, open, close + open});
        // A record that starts with the close marker's text cannot be told from the marker, and
        // no template starts so.
        if (record.startsWith(close))
            record[0] = '\0';
        made << record;
    }
    kind.store().clear();
    for (const QByteArray &r : made)
        kind.store().add(r);
    const QString name = QString::fromLatin1(kind.file);
    Fuzz::removeDataFile(name + QStringLiteral(".bad"));
    Fuzz::check(TemplateStoreFile::save(name, kind.save(), false), "the template store could not be written");
    Fuzz::check(storedBytes(name) == open + made.join() + close, "the template store written is not the layout of its templates");
    Fuzz::clearNotices();
    const QList<QByteArray> read = readStore(kind);
    Fuzz::check(read == made, "the templates read are not the templates written",
                QStringLiteral("%1 written, %2 read").arg(made.size()).arg(read.size()));
    Fuzz::check(Fuzz::notices().isEmpty() && !QFile::exists(Fuzz::dataFolder() + name + QStringLiteral(".bad")),
                "the store's own file was told as damaged", Fuzz::notices().join('|'));
}


} // namespace

void Fuzz::targetSetUp()
{
    // As the application wires them: the loaders add to the stores, the savers list them.
    Fuzz::wireTemplateStores();
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    using namespace ZUV_FileL_Module;
    return {
        {QStringLiteral("sequencer-2"), '\0' + Fuzz::fold(makeContainer(TagSeqTemplates, Fuzz::programs(2, QStringLiteral("Seq "))))},
        {QStringLiteral("sequencer-duro"), '\0' + Fuzz::fold(makeContainer(TagDuro5SeqTemplates, Fuzz::programs(1, QStringLiteral("Duro "))))},
        {QStringLiteral("filter-3"), '\1' + Fuzz::fold(makeContainer(TagFltTemplates, Fuzz::programs(3, QStringLiteral("Filter "))))},
        {QStringLiteral("made-sequencer"), QByteArray::fromHex("02" "0001" "0300" "41424344" "00" "0010" "00")},
        {QStringLiteral("made-filter"), QByteArray::fromHex("03" "0002" "00" "07" "01" "0020" "02")},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release([] {
        Seq_Module::sequencerStore().clear();
        Seq_Module::filterStore().clear();
    });
    if (size < 1)
        return 0;
    const Kind &kind = kKinds[data[0] & 1];
    if (data[0] & 2) {
        madeTemplates(kind, data + 1, size - 1);
        return 0;
    }
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 256 * 1024);
    const QString name = QString::fromLatin1(kind.file);
    Fuzz::removeDataFile(name + QStringLiteral(".bad"));
    Fuzz::putDataFile(name, bytes);
    const QList<QByteArray> first = readStore(kind);
    Fuzz::check(first.size() <= bytes.size() / 4096, "more templates than the store can hold");
    for (const QByteArray &r : first)
        Fuzz::check(r.size() == 4096, "a template that is not a whole record");
    if (!bytes.isEmpty() && bytes.size() != kMarkers + first.size() * kRecord)
        Fuzz::check(storedBytes(name + QStringLiteral(".bad")) == bytes, "a store that lost something was not kept aside as it was");
    if (first.isEmpty())
        return 0;
    // The quit writes the store; the next opening reads it.
    Fuzz::check(TemplateStoreFile::save(name, kind.save(), false), "the template store could not be written");
    Fuzz::clearNotices();
    const QList<QByteArray> again = readStore(kind);
    Fuzz::check(again == first, "the template store differs after a quit and an opening",
                QStringLiteral("%1 templates before, %2 after").arg(first.size()).arg(again.size()));
    Fuzz::check(Fuzz::notices().isEmpty(), "the store's own file was told as damaged", Fuzz::notices().join('|'));
    return 0;
}
