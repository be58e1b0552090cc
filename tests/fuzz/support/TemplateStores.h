#pragma once
// For the targets that read templates: the template loaders and savers wired to the two
// template stores as the application wires them (the windows left out).

namespace Fuzz {

void wireTemplateStores();

} // namespace Fuzz
