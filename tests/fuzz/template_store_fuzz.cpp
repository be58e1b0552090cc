// The template stores read when a template window first opens ("rir5seqlib.ini",
// "rir5fltlib.ini"). Whatever the bytes, a store only gains whole records, no more than the file
// holds, and what was loaded is written at quit into a file that loads back as the same
// templates, without a word about damage.
//
// Input: one byte choosing the store (even: sequencer, odd: filter), then the file in the
// compact form.
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/TemplateStores.h"

#include "sysex/ZUV_FileL_Module.h"
#include "templates/Seq_Module.h"
#include "templates/TemplateStoreFile.h"

namespace {

struct Kind
{
    const char *file;
    Seq_Module::TemplateStore (*store)();
    QByteArray (*save)();
    ZUV_FileL_Module::Loaded (*load)(const QByteArray &);
};

const Kind kKinds[] = {
    {TemplateStoreFile::SequencerStoreName, &Seq_Module::sequencerStore, &ZUV_FileL_Module::Save_Sequencer_Templates,
     &ZUV_FileL_Module::Load_Sequencer_Templates},
    {TemplateStoreFile::FilterStoreName, &Seq_Module::filterStore, &ZUV_FileL_Module::Save_Flt_Templates,
     &ZUV_FileL_Module::Load_Flt_Templates},
};

// The store read as the window's first opening reads it.
QList<QByteArray> readStore(const Kind &kind)
{
    kind.store().clear();
    TemplateStoreFile::load(QString::fromLatin1(kind.file), kind.load);
    return kind.store().records();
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
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 256 * 1024);
    const QString name = QString::fromLatin1(kind.file);
    Fuzz::removeDataFile(name + QStringLiteral(".bad"));
    Fuzz::putDataFile(name, bytes);
    const QList<QByteArray> first = readStore(kind);
    Fuzz::check(first.size() <= bytes.size() / 4096, "more templates than the store can hold");
    for (const QByteArray &r : first)
        Fuzz::check(r.size() == 4096, "a template that is not a whole record");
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
