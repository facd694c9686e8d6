// The deck, the deal, the house ranking of hands, the winner, the means tests
// and the opponents' bank trips of five-card stud.
#include "games/poker_rules.h"

#include <cassert>

#include "host/saturate.h"
#include "host/random.h"

// Slot 0 never holds a card and stays 0, so draws of 1..52 index the deck directly.
void FillDeck(int16_t deck[53]) {
  deck[0] = 0;
  for (int n = 1; n <= 52; ++n) deck[n] = static_cast<int16_t>(n);
}

// For example, card 26 gives rank 13 (the ace) and suit 2 (clubs), and card 14 gives rank 1 (the
// two) of clubs.
void CardOf(int n, int16_t* rank, int16_t* suit) {
  assert(n >= 1 && n <= 52);
  *rank = static_cast<int16_t>(n % 13 == 0 ? 13 : n % 13);
  *suit = static_cast<int16_t>((n - 1) / 13 + 1);
}

// The deck must come from FillDeck. Each card drawn is zeroed, so no card is dealt twice, and five
// players take only 25 of the 52.
void DealHands(PokerPlayer* first, int16_t deck[53]) {
  for (int slot = 1; slot <= 5; ++slot) {
    for (PokerPlayer* p = first; p != nullptr; p = p->next) {
      int card;
      do {
        card = g_rand(51) + 1;
      } while (deck[card] == 0);
      deck[card] = 0;
      CardOf(card, &p->rank[slot], &p->suit[slot]);
    }
  }
}

void AnalyzeHand(PokerPlayer& p) {
  // count[r] is how many cards of rank r the hand holds; index 0 stays unused.
  int count[14] = {};
  for (int slot = 1; slot <= 5; ++slot) {
    assert(p.rank[slot] >= 1 && p.rank[slot] <= 13);
    ++count[p.rank[slot]];
  }
  for (int16_t& v : p.value) v = 0;
  int straight = 0;
  int highest = 0;
  for (int r = 1; r <= 13; ++r) {
    if (count[r] == 0) continue;
    highest = r;
    // This counts neighbouring ranks held equally often. Five single cards in a row, such as ranks
    // 3 to 7, give 4, which marks a straight.
    if (r > 1 && count[r] == count[r - 1]) ++straight;
    if (count[r] == 2) {
      if (p.value[kOnePair] == 0) {
        p.value[kOnePair] = static_cast<int16_t>(r);
      } else {
        // Ranks are scanned upward, so with two pairs the higher one lands here. Fours and kings
        // give one pair 3 and two pair 12.
        p.value[kTwoPair] = static_cast<int16_t>(r);
      }
    }
    if (count[r] == 3) p.value[kThreeOfAKind] = static_cast<int16_t>(r);
    if (count[r] == 4) p.value[kFourOfAKind] = static_cast<int16_t>(r);
  }
  p.value[kHighCard] = static_cast<int16_t>(highest);
  p.value[kStraight] = static_cast<int16_t>(straight >= 4 ? highest : 0);
  if (p.value[kThreeOfAKind] != 0 && p.value[kOnePair] != 0) {
    p.value[kFullHouse] = p.value[kThreeOfAKind];
  }
  bool flush = true;
  for (int slot = 2; slot <= 5; ++slot) flush = flush && p.suit[slot] == p.suit[1];
  if (flush) {
    // Every flush gets the same value 6, whatever its cards.
    p.value[kFlush] = 6;
    if (p.value[kStraight] != 0) {
      p.value[kStraightFlush] = static_cast<int16_t>(highest);
      if (highest == 13) p.value[kRoyalFlush] = 13;
    }
  }
}

PokerPlayer* PickWinner(PokerPlayer* first) {
  for (int category = kRoyalFlush; category <= kHighCard; ++category) {
    PokerPlayer* best = nullptr;
    int best_value = 0;
    for (PokerPlayer* p = first; p != nullptr; p = p->next) {
      // The strict comparison keeps the earlier player on equal values.
      if (p->value[category] > best_value) {
        best_value = p->value[category];
        best = p;
      }
    }
    if (best != nullptr) return best;
  }
  return first;  // not reached: every hand has a high card
}

bool CannotPayAnte(int32_t gold, int32_t bank) {
  // Gold 0 and bank 20 give 0 + 19.6, which is below 20, so the caller cannot pay.
  return static_cast<double>(gold) + kBankShare * static_cast<double>(bank) < kAnte;
}

bool CannotCover(int32_t bet, int32_t gold, int32_t bank) {
  // A bet of 100 against gold 50 and bank 50 gives 50 + 49 = 99, so it cannot be covered.
  return static_cast<double>(bet) > static_cast<double>(gold) + kBankShare * static_cast<double>(bank);
}

void OpponentWithdrawal(PokerPlayer& opponent, int32_t amount) {
  // `amount` only decides the refill. Bank 3000 and amount 4000 make the bank 23000; then 5000
  // moves, leaving 18000.
  if (opponent.bank < amount) opponent.bank = AddGold(opponent.bank, kHouseRefill);
  const int32_t moved = opponent.bank > kOpponentWithdrawal ? kOpponentWithdrawal : opponent.bank;
  opponent.bank -= moved;
  opponent.gold = AddGold(opponent.gold, moved);
}
