// Linked, as objects, into the test programs of the folders above the drawn controls: the
// controls take the core's resource pictures, as the editor's start-up gives them
// (AppWiring::connectAll), before any test runs.
#include "core/Resources.h"
#include "widgets/WidgetPictures.h"

namespace {

const bool g_installed = (WidgetPictures::setResourceProvider(&Resources::itemPicture), true);

} // namespace
