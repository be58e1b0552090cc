#pragma once
// Draws one picture of the resource folder in the editor's look.
#include "PictureTable.h"

#include <QImage>

namespace Pictures {

QImage draw(const PictureTable::Row &row);

} // namespace Pictures
