// Services a companion performs on another character for the caller's gold:
// robbing him, exhausting him or pleasing him; he learns of it by mail.
#pragma once

#include <cstdint>

// Each asks for the victim and sends the action; the caller's gold on hand
// loses `amount` only when the action was delivered.
void TakeGold(int32_t amount);
void AttackSomeone(int32_t amount);
void LaySomeone(int32_t amount);
