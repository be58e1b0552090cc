// The generator's and the morpher's settings files ("soundGenT5.prfn", "soundMorphT5.prfn"):
// exclusion list, LEDs and the pad record. Whatever the bytes, a file is taken whole or leaves
// the settings as they were, and settings that were taken are written at quit into a file that
// the next start reads back as the same settings.
//
// Input: one byte choosing the file (even: generator, odd: morpher), then the file in the
// compact form.
#include "fuzz/support/FuzzSupport.h"

#include "core/GeneratParClass.h"

namespace {

bool sameSettings(const GeneratParClass &a, const GeneratParClass &b)
{
    return a.GF_FILTER == b.GF_FILTER && a.GF_BUTSET == b.GF_BUTSET && a.GF_PADSET == b.GF_PADSET;
}

} // namespace

void Fuzz::targetSetUp() {}

QList<Fuzz::Seed> Fuzz::targetSeeds()
{
    GeneratParClass engine;
    engine.GF_FILTER[3] = 1;
    engine.GF_BUTSET[2] = 1;
    QByteArray file = engine.GF_FILTER.left(GeneratParClass::FilterBlockSize)
                      + engine.GF_BUTSET.left(GeneratParClass::ButtonBlockSize)
                      + QByteArray("Pad preset").leftJustified(GeneratParClass::PadBlockSize, '\0');
    return {
        {QStringLiteral("generator"), '\0' + Fuzz::fold(file)},
        {QStringLiteral("morpher"), '\1' + Fuzz::fold(file)},
        {QStringLiteral("with-reserved-block"), '\0' + Fuzz::fold(file + QByteArray(100, '\x01'))},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Fuzz::AfterInput release(nullptr);
    if (size < 1)
        return 0;
    const int instance = data[0] & 1 ? GeneratParClass::MorpherInstance : GeneratParClass::GeneratorInstance;
    const QString name = GeneratParClass::instanceFileName(instance);
    const QByteArray bytes = Fuzz::unfold(data + 1, size - 1, 8 * 1024);
    Fuzz::removeDataFile(name + QStringLiteral(".bad"));
    Fuzz::putDataFile(name, bytes);
    GeneratParClass engine;
    const GeneratParClass untouched;
    if (!engine.File_Load_Instance(instance)) {
        Fuzz::check(sameSettings(engine, untouched), "a refused settings file changed the settings");
        return 0;
    }
    Fuzz::check(engine.GF_PADSET.size() == GeneratParClass::PadBlockSize, "the pad block is not 100 bytes");
    Fuzz::check(engine.File_Save_Instance(instance), "the settings file could not be written");
    Fuzz::clearNotices();
    GeneratParClass next;
    Fuzz::check(next.File_Load_Instance(instance), "the engine's own settings file was refused");
    Fuzz::check(sameSettings(engine, next), "settings file save and load differ");
    Fuzz::check(Fuzz::notices().isEmpty(), "the engine's own settings file was told as damaged", Fuzz::notices().join('|'));
    return 0;
}
