#pragma once
// The template windows joined to the rest of the application: the template files' loader and
// writer, the quit sequence's store, and the PLAY lamp.
namespace TemplatesWiring {
void connect();
}
