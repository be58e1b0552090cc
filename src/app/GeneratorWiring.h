#pragma once
// Joins the generator engine to its widgets: Pad_Pop shows the grouped parameter menu.
namespace GeneratorWiring {

void connect();

} // namespace GeneratorWiring
