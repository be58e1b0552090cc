#pragma once
// Connects the library to the start, the quit and the hooks through which lower layers reach
// it (category names, the copy buffer, the library follow-up of the edit-buffer dump, the SysEx
// import). The application calls install() once before the start sequence; tests call it too.
namespace LibraryServices {

void install();

} // namespace LibraryServices
