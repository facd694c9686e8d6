// Services a companion performs on another character for the caller's gold:
// robbing him, exhausting him or pleasing him; he learns of it by mail.
#pragma once

#include <cstdint>

// Each asks for the victim and sends the action; the caller's gold on hand
// loses `amount` only when the action was delivered, and his record is written
// then.  An amount above the gold on hand by the time it is paid (another
// node's action took gold meanwhile) sends nothing and is refused with
// OfferAboveGold.
void TakeGold(int32_t amount);
void AttackSomeone(int32_t amount);
void LaySomeone(int32_t amount);

// The companion's refusal of an offer above the gold on hand, and a pause.
void OfferAboveGold();
