// Five-card stud's house rules: the ranking as a table of hands, the winner
// with its ties, the deck and the deal under a seeded generator, the means
// tests and the opponents' bank trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "games/poker_rules.h"
#include "host/random.h"

namespace {

// A hand written as five cards like "AS KS QS JS 10S" (rank then suit H C D S).
PokerPlayer Hand(const std::string& text) {
  PokerPlayer p{};
  size_t at = 0;
  for (int slot = 1; slot <= 5; ++slot) {
    const size_t end = text.find(' ', at);
    const std::string card = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end + 1;
    const std::string rank = card.substr(0, card.size() - 1);
    static const std::string kRanks[13] = {"2", "3", "4", "5", "6", "7", "8",
                                           "9", "10", "J", "Q", "K", "A"};
    for (int r = 0; r < 13; ++r) {
      if (kRanks[r] == rank) p.rank[slot] = static_cast<int16_t>(r + 1);
    }
    p.suit[slot] = static_cast<int16_t>(std::string("HCDS").find(card.back()) + 1);
    EXPECT_GE(p.rank[slot], 1) << card;
  }
  AnalyzeHand(p);
  return p;
}

// The first category a hand counts in, and its value there.
std::pair<int, int> Rank(const PokerPlayer& p) {
  for (int c = kRoyalFlush; c <= kHighCard; ++c) {
    if (p.value[c] != 0) return {c, p.value[c]};
  }
  return {0, 0};
}

TEST(PokerRulesTest, HandsRankByTheHouseRules) {
  struct Case { const char* hand; int category; int value; };
  const Case cases[] = {
      {"10S JS QS KS AS", kRoyalFlush, 13},
      {"9H 10H JH QH KH", kStraightFlush, 12},
      {"AD 2D 3D 4D 5D", kFlush, 6},            // the ace is only high: no straight
      {"7C 7D 7H 7S 2C", kFourOfAKind, 6},
      {"KC KD KH 3S 3C", kFullHouse, 12},
      {"3C 3D 3H KS KC", kFullHouse, 2},         // the rank of the three
      {"2H 9H JH 4H KH", kFlush, 6},
      {"5C 6D 7H 8S 9C", kStraight, 8},
      {"10C JD QH KS AC", kStraight, 13},
      {"AC 2D 3H 4S 5C", kHighCard, 13},         // no wheel
      {"QC QD QH 4S 9C", kThreeOfAKind, 11},
      {"4C 4D 9H 9S KC", kTwoPair, 8},           // the higher pair
      {"8C 8D 2H 5S KC", kOnePair, 7},
      {"2C 5D 9H JS KC", kHighCard, 12},
      {"2C 2D 3H 3S 4C", kTwoPair, 2},           // equal counts side by side are no straight
  };
  for (const Case& c : cases) {
    const auto [category, value] = Rank(Hand(c.hand));
    EXPECT_EQ(category, c.category) << c.hand;
    EXPECT_EQ(value, c.value) << c.hand;
  }
  // Two pair keeps the lower pair as its one-pair value.
  EXPECT_EQ(Hand("4C 4D 9H 9S KC").value[kOnePair], 3);
}

PokerPlayer* Table(std::vector<PokerPlayer>& players) {
  for (size_t i = 0; i + 1 < players.size(); ++i) players[i].next = &players[i + 1];
  players.back().next = nullptr;
  return &players[0];
}

TEST(PokerRulesTest, WinnerByCategoryThenValueThenSeat) {
  struct Case { std::vector<std::string> hands; int winner; };
  const Case cases[] = {
      {{"8C 8D 2H 5S KC", "8H 8S 3H 6S AC"}, 0},            // same pair: the earlier seat, no kickers
      {{"8C 8D 2H 5S KC", "9H 9S 3H 6S 4C"}, 1},            // the higher pair
      {{"AC AD 2H 5S KC", "3H 3S 4H 4S 6C"}, 1},            // two pair beats any pair
      {{"2H 9H JH 4H KH", "KC KD KH 3S 3C"}, 1},            // full house beats a flush
      {{"5C 6D 7H 8S 9C", "2S 4S 6S 8S 10S"}, 1},           // any flush beats any straight
      {{"2S 4S 6S 8S 10S", "3H 5H 7H 9H AH", "2D 4D 6D 8D JD"}, 0},  // between flushes the earlier seat
      {{"2C 5D 9H JS KC", "3C 6D 9D JH AC", "2D 5H 9S JC AD"}, 1},   // high card, first of the equal aces
  };
  for (const Case& c : cases) {
    std::vector<PokerPlayer> players;
    for (const std::string& h : c.hands) players.push_back(Hand(h));
    PokerPlayer* first = Table(players);
    EXPECT_EQ(PickWinner(first), &players[c.winner]) << c.hands[0] << " / " << c.hands[1];
  }
}

TEST(PokerRulesTest, CardsAreNumberedRankThenSuit) {
  struct Case { int card, rank, suit; };
  const Case cases[] = {{1, 1, 1}, {13, 13, 1}, {14, 1, 2}, {26, 13, 2}, {39, 13, 3}, {52, 13, 4}, {40, 1, 4}};
  for (const Case& c : cases) {
    int16_t rank, suit;
    CardOf(c.card, &rank, &suit);
    EXPECT_EQ(rank, c.rank) << c.card;
    EXPECT_EQ(suit, c.suit) << c.card;
    EXPECT_EQ((suit - 1) * 13 + rank, c.card);
  }
}

TEST(PokerRulesTest, DealGivesFiveDifferentCardsToEachOfFivePlayers) {
  for (unsigned seed = 1; seed <= 100; ++seed) {
    vornas_srand(seed);
    std::vector<PokerPlayer> players(5);
    PokerPlayer* first = Table(players);
    int16_t deck[53];
    FillDeck(deck);
    DealHands(first, deck);
    std::set<int> cards;
    for (const PokerPlayer& p : players) {
      for (int slot = 1; slot <= 5; ++slot) cards.insert((p.suit[slot] - 1) * 13 + p.rank[slot]);
    }
    EXPECT_EQ(cards.size(), 25u);
    int left = 0;
    for (int n = 1; n <= 52; ++n) left += deck[n] != 0;
    EXPECT_EQ(left, 27);
  }
}

TEST(PokerRulesTest, MeansOfTheCaller) {
  EXPECT_TRUE(CannotPayAnte(19, 1));    // 19 + 0.98 < 20: sent away
  EXPECT_FALSE(CannotPayAnte(19, 2));   // 19 + 1.96: the courier is offered
  EXPECT_FALSE(CannotPayAnte(20, 0));
  EXPECT_FALSE(CannotCover(100000, 100000, 0));
  EXPECT_TRUE(CannotCover(100, 50, 51));   // 50 + 49.98
  EXPECT_FALSE(CannotCover(100, 50, 52));  // 50 + 50.96
}

TEST(PokerRulesTest, OpponentMakesOneBankTripPerCall) {
  struct Case { int32_t gold, bank, amount, gold_after, bank_after; };
  const Case cases[] = {
      {0, 100000, 20, 5000, 95000},      // 5000 from a full bank
      {0, 3000, 20, 3000, 0},            // the whole of a small bank
      {0, 10, 20, 5000, 15010},          // a bank below the amount is refilled first
      {0, 0, 90000, 5000, 15000},        // one trip only, whatever the amount
  };
  for (const Case& c : cases) {
    PokerPlayer p{};
    p.gold = c.gold;
    p.bank = c.bank;
    OpponentWithdrawal(p, c.amount);
    EXPECT_EQ(p.gold, c.gold_after) << c.bank << " " << c.amount;
    EXPECT_EQ(p.bank, c.bank_after) << c.bank << " " << c.amount;
  }
}

}  // namespace
