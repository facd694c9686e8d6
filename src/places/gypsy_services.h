// Minerva's paid services against another character: her assassins, who kill
// a non-player character, and her demon, who spies on anyone.
#pragma once

// Assassination of a non-player character for level x level x 10000 gold.
void Assasinate();

// The gypsy's report on a named character, telling more the more is paid.
void Spy();

// Reads a character's name or number after a prompt: up to 20 characters
// into `line` (21 bytes).  "List" or "L" shows the list `list_which` gives
// (ShowPlayersList) and asks again; returns false for `quit_word`, its first
// letter or an empty line.
bool AskForCharacter(const char* prompt, char* line, int list_which, const char* quit_word);
