/*
 * Turns a table of rows into a tree of items and passes on later changes to that tree. The
 * constructor gives the rows to addRow one at a time; addRow walks from the bar down to the
 * parent, makes the row's members and appends them there. After the build, a setter of an item
 * climbs to the bar and calls notify, which runs the observers in the order they were added.
 */
#include "menus/MenuBar.h"

#include "core/Declaration_Module.h"

#include <QStringList>

namespace {

void collect(const MenuItem &from, std::vector<MenuItem *> &out)
{
    for (const auto &c : from.children()) {
        out.push_back(c.get());
        collect(*c, out);
    }
}

// "1" … "9", "A" … "G": the character that ends a bank's short label ("U-1", "F-G").
QString bankCharacter(int bank)
{
    // mid(2) drops the two characters before the bank's own, so "U-1" leaves "1". The remainder
    // keeps the number within 0 to 15: bank 17 is treated as 1.
    return Declaration_Module::FormatBankSmall(bank % 16).mid(2);
}

} // namespace

MenuBar::MenuBar(const QString &name, std::span<const MenuRow> rows)
    : MenuItem(name, QString())
{
    for (const MenuRow &row : rows)
        addRow(row);
}

void MenuBar::addRow(const MenuRow &row)
{
    MenuItem *parent = this;
    const QString path = QString::fromLatin1(row.parent);
    // An empty path yields no steps, so the parent stays the bar itself.
    for (const QString &step : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        parent = parent->Child(step);
        // A table names only parents that it appended earlier; a wrong path is a table fault.
        Q_ASSERT_X(parent, "MenuBar", qPrintable(path));
        if (!parent)
            return;
    }
    const QString name = QString::fromLatin1(row.name);
    const QString shortcut = QString::fromLatin1(row.shortcut);
    // With index 0 and count 16, the tenth pass has member 9 and makes an item with Index 9.
    for (int member = 0; member < row.count; ++member) {
        QString text = QString::fromLatin1(member > 0 && row.laterText ? row.laterText : row.text);
        std::optional<int> index;
        if (row.index != MenuRow::kNoIndex)
            index = row.index + member;
        // A row without an Index uses the member's position in the array instead.
        if (row.caption == MenuRow::Caption::BankDigit)
            text += bankCharacter(index.value_or(member));
        std::unique_ptr<MenuItem> item;
        switch (row.kind) {
        case Kind::Quit:
            item = std::make_unique<QuitMenuItem>(name, text, shortcut);
            break;
        case Kind::Apple:
            item = std::make_unique<AppleMenuItem>(name, text, shortcut);
            break;
        case Kind::Plain:
            item = std::make_unique<MenuItem>(name, text, shortcut, index);
            break;
        }
        parent->AddMenu(std::move(item));
    }
}

std::vector<MenuItem *> MenuBar::items() const
{
    std::vector<MenuItem *> out;
    collect(*this, out);
    return out;
}

void MenuBar::notify(MenuItem &item, Change change)
{
    for (const Observer &o : m_observers)
        o(item, change);
}
