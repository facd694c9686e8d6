// The chat-action interpreter.  Not built yet: this seam announces nothing, so
// "LOGONNOW!" and "LOGOFFNOW!" reach no other node for now.
#include "world/chat_action.h"

void ChatAction(const char*, const char*, int16_t, int16_t, int16_t) {}
