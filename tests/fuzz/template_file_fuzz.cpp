// Template files opened from the template windows: sequencer templates (".rir5_seq" and the
// ".duro5_seq" kind, whose records are converted) and filter templates (".rir5_filter"),
// through the open dialog's road (Files_Module::F_LOAD). Whatever the bytes, the store only gains
// whole records, no more than the file holds, and the templates saved through the Save command
// load back as the same templates. Templates the editor could hold (records of arbitrary bytes,
// the container's markers among them) are saved with the Save command as the layout stated below
// and open back exactly.
//
// Input: one byte choosing the kind (0 .rir5_seq, 1 .duro5_seq, 2 .rir5_filter; 3 and 4: sequencer
// or filter templates made from the rest of the input), then the file in the compact form.
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/TemplateStores.h"

#include "sysex/Files_Module.h"
#include "sysex/ZUV_FileL_Module.h"
#include "templates/Seq_Module.h"

#include <QFile>

namespace {

struct Kind
{
    int fileKind;
    const char *extension;
    Seq_Module::TemplateStore (*store)();
};

const Kind kKinds[] = {
    {Files_Module::KindSeqTemplates, ".rir5_seq", &Seq_Module::sequencerStore},
    {Files_Module::KindDuro5SeqTemplates, ".duro5_seq", &Seq_Module::sequencerStore},
    {Files_Module::KindFltTemplates, ".rir5_filter", &Seq_Module::filterStore},
};

QList<QByteArray> open(const Kind &kind, const QString &path)
{
    kind.store().clear();
    Fuzz::answerDialogWith(path);
    Files_Module::F_LOAD(kind.fileKind, QString(), 0, 0);
    return kind.store().records();
}


// ---- a template file, as this test states it ---------------------------------------------------
//   "rir-5SeqTmpl>" (filter templates: "rir-5FltTmpl>")   13 bytes
//   the templates, 4096 bytes each, in their order
//   "<rir-5SeqTmpl" ("<rir-5FltTmpl")                      13 bytes
void madeTemplates(bool filter, const uint8_t *data, size_t size)
{
    Fuzz::Draw draw(data, size);
    const Kind &kind = kKinds[filter ? 2 : 0];
    const QByteArray tag = filter ? QByteArrayLiteral("rir-5FltTmpl") : QByteArrayLiteral("rir-5SeqTmpl");
    const QByteArray openTag = tag + '>';
    const QByteArray closeTag = '<' + tag;
    QList<QByteArray> made;
    kind.store().clear();
    for (int n = draw.below(4) + 1; n > 0; --n) {
        QByteArray record = draw.record(4096, {closeTag, openTag, closeTag + openTag});
        // A record that starts with the close marker's text cannot be told from the marker, and
        // no template starts so.
        if (record.startsWith(closeTag))
            record[0] = '\0';
        made << record;
        kind.store().add(record);
    }
    const QString saved = Fuzz::dataFolder() + QStringLiteral("made") + QString::fromLatin1(kind.extension);
    Fuzz::answerDialogWith(saved);
    Files_Module::F_SAVE(kind.fileKind, QString(), 0, QByteArray());
    QFile file(saved);
    Fuzz::check(file.open(QIODevice::ReadOnly) && file.readAll() == openTag + made.join() + closeTag,
                "the template file written is not the layout of its templates");
    const QList<QByteArray> read = open(kind, saved);
    Fuzz::check(read == made, "the templates read are not the templates written",
                QStringLiteral("%1 written, %2 read").arg(made.size()).arg(read.size()));
}

} // namespace

void Fuzz::targetSetUp()
{
    Fuzz::wireTemplateStores();
}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    using namespace ZUV_FileL_Module;
    return {
        {QStringLiteral("rir5-seq"), '\0' + Fuzz::fold(makeContainer(TagSeqTemplates, Fuzz::programs(2, QStringLiteral("Seq "))))},
        {QStringLiteral("duro5-seq"), '\1' + Fuzz::fold(makeContainer(TagDuro5SeqTemplates, Fuzz::programs(2, QStringLiteral("Duro "))))},
        {QStringLiteral("rir5-filter"), '\2' + Fuzz::fold(makeContainer(TagFltTemplates, Fuzz::programs(2, QStringLiteral("Filter "))))},
        // Made templates: one holding a close marker, two with open and close markers.
        {QStringLiteral("made-sequencer"), QByteArray::fromHex("03" "0000" "03" "41424344" "01" "0010" "00")},
        {QStringLiteral("made-filter"), QByteArray::fromHex("04" "0001" "00" "07" "02" "0020" "02" "0ff0" "04")},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Fuzz::AfterInput release([] {
        Seq_Module::sequencerStore().clear();
        Seq_Module::filterStore().clear();
    });
    if (data[0] % 5 >= 3) {
        madeTemplates(data[0] % 5 == 4, data + 1, size - 1);
        return 0;
    }
    const Kind &kind = kKinds[data[0] % 5];
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 256 * 1024);
    const QString path = Fuzz::dataFolder() + QStringLiteral("opened") + QString::fromLatin1(kind.extension);
    Fuzz::putDataFile(QStringLiteral("opened") + QString::fromLatin1(kind.extension), bytes);
    const QList<QByteArray> first = open(kind, path);
    Fuzz::check(first.size() <= bytes.size() / 4096, "more templates than the file can hold");
    for (const QByteArray &r : first)
        Fuzz::check(r.size() == 4096, "a template that is not a whole record");
    if (first.isEmpty())
        return 0;
    // Saved through the window's Save command (always the own layout), then opened again.
    const int saveKind = kind.fileKind == Files_Module::KindFltTemplates ? Files_Module::KindFltTemplates
                                                                         : Files_Module::KindSeqTemplates;
    const QString saved = Fuzz::dataFolder() + (saveKind == Files_Module::KindFltTemplates ? QStringLiteral("saved.rir5_filter")
                                                                                           : QStringLiteral("saved.rir5_seq"));
    Fuzz::answerDialogWith(saved);
    Files_Module::F_SAVE(saveKind, QString(), 0, QByteArray());
    const QList<QByteArray> again = open(kKinds[saveKind == Files_Module::KindFltTemplates ? 2 : 0], saved);
    Fuzz::check(again == first, "template file save and open differ",
                QStringLiteral("%1 templates before, %2 after").arg(first.size()).arg(again.size()));
    return 0;
}
