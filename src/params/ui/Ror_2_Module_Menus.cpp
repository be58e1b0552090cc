/*
 * Builds the pop-up menus from which a named parameter value is picked, and runs them. Each
 * choosable row carries its value in the action's data, so the choice never has to be worked out
 * from the row's text or position. The Menu_ functions build a menu, hand it to ExecValueMenu,
 * which blocks until the menu closes, and destroy it after the value has been read.
 */
#include "params/ui/Ror_2_Module_Menus.h"

#include "params/Ror_2_Module.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <array>
#include <span>

namespace Ror_2_Module {

namespace {

// The value lists stop here even where a larger value would have a text (the split note).
constexpr qint64 LastListedValue = 100;
constexpr qint64 SourceCount = 20;
constexpr qint64 DestinationOff = 0;

// The span only points at its values; the lists below are namespace constants, so they outlive
// every menu built from them.
struct DestinationGroup {
    const char *title;
    std::span<const qint64> values;
};

constexpr qint64 OscDest[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};
constexpr qint64 FilterDest[] = {15, 16, 17};
constexpr qint64 MixerDest[] = {9, 10, 11, 12, 13, 44, 45, 46, 47};
constexpr qint64 EffectDest[] = {18, 19, 20, 21, 22, 23, 24, 25};
constexpr qint64 LfoDest[] = {26, 27, 28, 29, 30, 31};
constexpr qint64 EnvDest[] = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
// Together with "OFF" at the top level the groups cover 0 to 64; a new destination has to be added
// to one of them to be choosable.
constexpr qint64 ModDest[] = {49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64};
constexpr qint64 UnisonDest[] = {48};

// Destinations 9..12 stand under both OSCILLATORS and MIXER and give the same value.
const std::array<DestinationGroup, 8> DestinationGroups = {{
    {"OSCILLATORS", OscDest},
    {"FILTER", FilterDest},
    {"MIXER", MixerDest},
    {"EFFECTS", EffectDest},
    {"LFO", LfoDest},
    {"ENVELOPE", EnvDest},
    {"MODULATION", ModDest},
    {"UNISON", UnisonDest},
}};

void addRow(QMenu &menu, const QString &text, qint64 value)
{
    QAction *a = menu.addAction(text);
    // Stored as qint64 because ExecValueMenu reads the same type back.
    a->setData(QVariant::fromValue<qint64>(value));
}

} // namespace

// With a parent given, both the parent and the returned pointer own the menu, so release the
// pointer before the parent is destroyed.
std::unique_ptr<QMenu> BuildDestinationMenu(QWidget *parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    addRow(*menu, ValDes_Destination(DestinationOff), DestinationOff);
    for (const DestinationGroup &g : DestinationGroups) {
        QMenu *sub = menu->addMenu(QString::fromLatin1(g.title));
        for (qint64 v : g.values)
            addRow(*sub, ValDes_Destination(v), v);
    }
    return menu;
}

std::unique_ptr<QMenu> BuildSourceMenu(QWidget *parent)
{
    auto menu = std::make_unique<QMenu>(parent);
    for (qint64 v = 0; v < SourceCount; ++v)
        addRow(*menu, ValDes_Sources(v), v);
    return menu;
}

std::unique_ptr<QMenu> BuildValueMenu(qint64 kind, QWidget *parent)
{
    if (kind == Disp::Destination)
        return BuildDestinationMenu(parent);
    if (kind == Disp::Source)
        return BuildSourceMenu(parent);
    auto menu = std::make_unique<QMenu>(parent);
    for (qint64 v = 0; v <= LastListedValue; ++v) {
        const QString text = SndValDes(kind, v);
        // The first empty text ends the list: kind 5 stops at value 8 after eight rows, whereas
        // plain numbers run on to the limit of 100.
        if (text.isEmpty())
            break;
        addRow(*menu, text, v);
    }
    return menu;
}

qint64 ExecValueMenu(QMenu &menu, qint64 offset)
{
    const QPoint mouse = QCursor::pos();
    // The offset moves the menu left: with the pointer at x = 500 and an offset of 40 it opens at
    // x = 460.
    const QAction *chosen = menu.exec(QPoint(mouse.x() - int(offset), mouse.y()));
    // exec also returns actions triggered in a submenu, and null when the menu is dismissed. An
    // action without data stands for no value and counts as no choice; -1 cannot be mistaken for a
    // row, since rows start at 0.
    if (!chosen || !chosen->data().isValid())
        return -1;
    return chosen->data().value<qint64>();
}

qint64 Menu_Destination(qint64 offset, qint64 /*spare*/)
{
    auto menu = BuildDestinationMenu();
    return ExecValueMenu(*menu, offset);
}

qint64 Menu_Sources(qint64 offset, qint64 /*spare*/)
{
    auto menu = BuildSourceMenu();
    return ExecValueMenu(*menu, offset);
}

qint64 Menu_Parameter(qint64 kind, qint64 offset, qint64 spare)
{
    if (kind == Disp::Destination)
        return Menu_Destination(offset, spare);
    if (kind == Disp::Source)
        return Menu_Sources(offset, spare);
    auto menu = BuildValueMenu(kind);
    return ExecValueMenu(*menu, offset);
}

} // namespace Ror_2_Module
