// Naming another character at a prompt: asked again after a list or a name
// not found, until one is resolved into `opponent` or the caller gives up.
#pragma once

// Reads a character's name or number after `prompt` (our own text, shown as
// it is): up to 20 characters into `line` (21 bytes).  "List" or "L" shows
// the list `list_which` gives (ShowPlayersList) and asks again; `quit_word`,
// its first letter or an empty line gives up (false).  Any other answer is
// looked up (CheckInput); found, it is in `opponent` (true), otherwise the
// line is ended and the prompt asked again.
bool AskForOpponent(const char* prompt, char* line, int list_which, const char* quit_word);
