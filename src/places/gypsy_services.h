// Minerva's paid services against another character: her assassins, who kill
// a non-player character, and her demon, who spies on anyone.
#pragma once

// Assassination of a non-player character for level x level x 10000 gold.
void Assasinate();

// The gypsy's report on a named character, telling more the more is paid.
void Spy();
