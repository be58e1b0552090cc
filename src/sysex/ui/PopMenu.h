#pragma once
// A context menu made from a list of texts: "-" is a separator, an empty text is skipped, every
// other text is an entry that answers its own index in the list.
#include <QStringList>
#include <QtGlobal>

class QMenu;

namespace Program_Module {

// Shows the menu at the screen position and returns the chosen text's index, or -1.
qint64 PopMenu(const QStringList &items, qint64 x, qint64 y);
// The menu PopMenu shows (the caller owns it); each entry's data is its index.
QMenu *buildPopMenu(const QStringList &items);

} // namespace Program_Module
