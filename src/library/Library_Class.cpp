#include "library/Library_Class.h"

#include "core/Declaration_Module.h"
#include "core/ProgramLayout.h"
#include "library/NewLibrary_Module.h"
#include "core/ZZZZZ.h"

#include <algorithm>

namespace {

constexpr int kNameBlankBelow = 20; // name bytes 0..19 read as blanks
constexpr char kBlank = ' ';
constexpr int kLabelLength = 10;    // "CATEGORY00"

} // namespace

Library_Class::Library_Class()
{
    for (int n = 0; n < Categories; ++n)
        Cat_Label[n] = NewLibrary_Module::Default_Category(n);
}

const QByteArray &Library_Class::DATAS(qint64 category) const
{
    static const QByteArray none;
    return validCategory(category) ? m_datas[category] : none;
}

bool Library_Class::validItem(qint64 category, qint64 index) const
{
    return validCategory(category) && index >= 0 && index < getCatSize(category);
}

bool Library_Class::AddItem(QByteArray &item, qint64 category)
{
    if (!validCategory(category) || item.size() != ItemSize)
        return false;
    item[ProgramLayout::Category] = char(category);
    m_datas[category] += item;
    return true;
}

void Library_Class::DeleteItem(qint64 index, qint64 category)
{
    if (validItem(category, index))
        m_datas[category].remove(index * ItemSize, ItemSize);
}

void Library_Class::DeleteItemS(const QList<qint64> &indexes, qint64 category)
{
    if (!validCategory(category) || indexes.isEmpty())
        return;
    const QByteArray &old = m_datas[category];
    const qint64 count = getCatSize(category);
    QByteArray kept;
    for (qint64 i = 0; i < count; ++i) {
        if (!indexes.contains(i))
            kept += old.sliced(i * ItemSize, ItemSize);
    }
    m_datas[category] = kept;
}

QByteArray Library_Class::getItem(qint64 index, qint64 category) const
{
    if (!validItem(category, index))
        return {};
    return m_datas[category].mid(index * ItemSize, ItemSize);
}

QString Library_Class::get_Name(qint64 category, qint64 index)
{
    if (!validItem(category, index))
        return {};
    QByteArray &block = m_datas[category];
    const qint64 at = index * ItemSize + ProgramLayout::NameStart;
    for (int k = 0; k < ProgramLayout::NameLength; ++k) {
        if (static_cast<unsigned char>(block.at(at + k)) < kNameBlankBelow)
            block[at + k] = kBlank;
    }
    return QString::fromLatin1(block.sliced(at, ProgramLayout::NameLength));
}

void Library_Class::set_Name(qint64 category, qint64 index, const QString &name)
{
    if (!validItem(category, index))
        return;
    QByteArray bytes = name.toLatin1() + QByteArray(24, kBlank);
    m_datas[category].replace(index * ItemSize + ProgramLayout::NameStart, ProgramLayout::NameLength,
                              bytes.left(ProgramLayout::NameLength));
}

void Library_Class::ReplaceItem(qint64 category, qint64 index, const QByteArray &item)
{
    if (!validItem(category, index) || item.size() != ItemSize)
        return;
    m_datas[category].replace(index * ItemSize, ItemSize, item);
}

qint64 Library_Class::getCatSize(qint64 category) const
{
    return validCategory(category) ? m_datas[category].size() / ItemSize : 0;
}

void Library_Class::ClearCat(qint64 category)
{
    if (validCategory(category))
        m_datas[category] = QByteArray();
}

void Library_Class::ClearAll()
{
    for (int n = 0; n < Categories; ++n)
        ClearCat(n);
}

bool Library_Class::hasData() const
{
    return std::any_of(m_datas.begin(), m_datas.begin() + FileNamedLast + 1,
                       [](const QByteArray &b) { return b.size() >= ItemSize; });
}

bool Library_Class::hasAnyItem() const
{
    return std::any_of(m_datas.begin(), m_datas.end(), [](const QByteArray &b) { return b.size() >= ItemSize; });
}

QString Library_Class::get_CategoryName(qint64 category) const
{
    const qsizetype p = CAT_DATA.indexOf(cat_Label(category));
    const qsizetype q = CAT_DATA.indexOf(cat_Label(category + 1));
    if (p >= 0 && q >= 0 && q - p - kLabelLength > 0)
        return QString::fromLatin1(CAT_DATA.sliced(p + kLabelLength, q - p - kLabelLength));
    return NewLibrary_Module::Default_Category(category);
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
    return static_cast<unsigned char>(m_datas[category].at(index * ItemSize + ProgramLayout::Category));
}

bool Library_Class::getPar_Arp(qint64 category, qint64 index) const
{
    return validItem(category, index) && m_datas[category].at(index * ItemSize + ProgramLayout::ArpOn) != 0;
}

bool Library_Class::getPar_Uni(qint64 category, qint64 index) const
{
    return validItem(category, index) && m_datas[category].at(index * ItemSize + ProgramLayout::UnisonOn) != 0;
}

QString Library_Class::get_BPM(qint64 category, qint64 index) const
{
    if (!validItem(category, index))
        return {};
    const int tempo = static_cast<unsigned char>(m_datas[category].at(index * ItemSize + ProgramLayout::Tempo));
    return QStringLiteral("BPM ") + QString::number(tempo);
}
