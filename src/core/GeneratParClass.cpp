#include "core/GeneratParClass.h"

#include "core/DataStore.h"
#include "core/GenParList.h"

namespace {

const QString GeneratorFile = QStringLiteral("soundGenT5.prfn");
const QString MorpherFile = QStringLiteral("soundMorphT5.prfn");

std::unique_ptr<GeneratorRandom> systemSeededRandom()
{
    return std::make_unique<SeededGeneratorRandom>(QRandomGenerator::system()->generate());
}

} // namespace

GeneratParClass::GeneratParClass()
    : GF_FILTER(FilterBlockSize, '\0')
    , GF_BUTSET(ButtonBlockSize, '\0')
    , GF_PADSET(PadBlockSize, '\0')
    , GF_MOMDAD(MomDadBlockSize, '\0')
    , randomFactory(systemSeededRandom)
{
    Init_Generator();
}

void GeneratParClass::Init_Generator()
{
    GenPar_Inx.assign(GenParList::Usable.begin(), GenParList::Usable.end());
    GenUsablePar_Count = int(GenPar_Inx.size()) - 1;
    for (int n = GenParList::FirstNameChar; n <= GenParList::LastNameChar; ++n)
        GenPar_Inx.push_back(n);
    GenPar_Count = int(GenPar_Inx.size()) - 1;
}

void GeneratParClass::set_ParFilter(int entry, bool on)
{
    if (entry >= 0 && entry < GF_FILTER.size())
        GF_FILTER[entry] = on ? 1 : 0;
}

void GeneratParClass::set_ButFilter(int led, bool on)
{
    if (led >= 0 && led < GF_BUTSET.size())
        GF_BUTSET[led] = on ? 1 : 0;
}

bool GeneratParClass::isExcluded(int entry) const
{
    return entry >= 0 && entry < GF_FILTER.size() && GF_FILTER.at(entry) != 0;
}

QString GeneratParClass::instanceFileName(int instance)
{
    if (instance == GeneratorInstance)
        return GeneratorFile;
    if (instance == MorpherInstance)
        return MorpherFile;
    return QString();
}

bool GeneratParClass::File_Load_Instance(int instance)
{
    const QString name = instanceFileName(instance);
    if (name.isEmpty())
        return false;
    const QString path = DataStore::path(name);
    const DataStore::Reading read = DataStore::read(path, DataStore::LargestSmallStore);
    // A missing or empty file is the normal first start. An unreadable one is told and kept by
    // the reader; the panel keeps its current settings.
    if (read.outcome == DataStore::Outcome::Missing || read.outcome == DataStore::Outcome::Unreadable
        || (read.outcome == DataStore::Outcome::Read && read.bytes.isEmpty()))
        return false;
    // Cut short or far too large: damaged. Kept aside, so the quit's write loses nothing.
    if (read.outcome == DataStore::Outcome::TooLarge || read.bytes.size() < InstanceFileSize) {
        DataStore::setAsideDamaged(path, QStringLiteral("it was not loaded and the current exclusions are kept"));
        return false;
    }
    const QByteArray &file = read.bytes;
    const int filterBytes = qMin(GenPar_Count + 1, FilterBlockSize);
    GF_FILTER.replace(0, filterBytes, file.left(filterBytes));
    GF_BUTSET.replace(0, LastButtonRestored + 1, file.mid(FilterBlockSize, LastButtonRestored + 1));
    GF_PADSET = file.mid(FilterBlockSize + ButtonBlockSize, PadBlockSize);
    if (file.size() < InstanceFileWithMomDad)
        default_MOMDAD(instance);
    else
        GF_MOMDAD = file.mid(InstanceFileSize, MomDadBlockSize);
    return true;
}

bool GeneratParClass::File_Save_Instance(int instance)
{
    const QString name = instanceFileName(instance);
    if (name.isEmpty())
        return false;
    const QByteArray file = GF_FILTER.left(FilterBlockSize) + GF_BUTSET.left(ButtonBlockSize)
                            + GF_PADSET.leftJustified(PadBlockSize, '\0', true);
    // Silent: the quit names a file it could not write, with the reason; the old file is then
    // untouched, and one that could not be read is never written over.
    return DataStore::write(DataStore::path(name), file);
}

void GeneratParClass::default_MOMDAD(int)
{
    // The reserved block has no default of its own: it keeps what it holds.
}
