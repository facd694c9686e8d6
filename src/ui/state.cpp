// Definition of the screens' state; zero until the terminal test sets it.
#include "ui/state.h"

uint8_t answered;

void ResetUiState() { answered = 0; }
