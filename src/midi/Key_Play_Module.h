#pragma once
// The computer keyboard as a one-octave keyboard: z s x d c v g b h n j m are the notes of an
// octave, o and p step the octave, u and i the velocity, space silences everything. A held key
// plays once; its release (reported by the application's key tracker, since Qt cannot be asked
// whether a key is down) sends the note off of exactly the note it played.
#include <QString>
#include <array>

namespace Key_Play_Module {

inline constexpr int KeyCodes = 257;
// Held flags by key code (the codes of the key table).
extern std::array<bool, KeyCodes> NOTE_KEY;

// One key-down; true when note play used the key.
bool PlayNoteON(const QString &keyText);
// The key with this code went up: its note off, when it is a held note key.
void PlayNoteOff(int keyCode);
// Releases every held key (the application lost the focus).
void ReleaseAll();
void Play_Key_Note_On(int offset, int keyCode);
// The note off of the note the key with this code played (its note, channel as at the note on).
void Play_Key_Note_Off(int keyCode);

// The key code of a key text's first character, -1 when it is not in the table.
int keyCodeOf(const QString &keyText);

} // namespace Key_Play_Module
