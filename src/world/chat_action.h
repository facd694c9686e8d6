// The chat-action interpreter: turns a verb by a named actor into chat lines
// and actions for the other callers of the family.
#pragma once

#include <cstdint>

void ChatAction(const char* actor_name, const char* verb, int16_t target,
                int16_t npc_driven, int16_t npc_actor);
