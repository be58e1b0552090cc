#pragma once
// The value pop-up menus of the catalogue: a parameter that stands for a named choice takes its
// new value from a menu of its possible values, opened at the mouse pointer.
#include <QtGlobal>
#include <memory>

class QMenu;
class QWidget;

namespace Ror_2_Module {

// Builds the menu of a value-display kind without showing it. Every choosable row is a QAction
// whose data() is the value it stands for. Kind 7: "OFF" and eight submenus of destinations;
// kind 17: the twenty sources; any other kind: the texts of the values 0, 1, ... up to 100,
// ending before the first empty text.
std::unique_ptr<QMenu> BuildValueMenu(qint64 kind, QWidget *parent = nullptr);
std::unique_ptr<QMenu> BuildDestinationMenu(QWidget *parent = nullptr);
std::unique_ptr<QMenu> BuildSourceMenu(QWidget *parent = nullptr);

// Shows the menu of the kind at the mouse pointer moved `offset` units left, waits for the user
// and returns the chosen value, or -1 when the menu was closed without a choice. `spare` is
// handed on and not read.
qint64 Menu_Parameter(qint64 kind, qint64 offset, qint64 spare);
qint64 Menu_Destination(qint64 offset, qint64 spare);
qint64 Menu_Sources(qint64 offset, qint64 spare);

// Shows a built menu the same way and returns the chosen row's value or -1.
qint64 ExecValueMenu(QMenu &menu, qint64 offset);

} // namespace Ror_2_Module
