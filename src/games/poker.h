// Five-card stud in the dining room against one to four non-player characters
// (or the house player): an ante, two cards, one bet that everyone matches,
// three more cards, and the best hand takes the pot.
#pragma once

#include <cstdint>

#include "games/poker_rules.h"

// The table: the players in table order (the caller first) and the player
// being worked on; both null while no game runs.
namespace poker_table {
extern PokerPlayer* head;
extern PokerPlayer* cur;
}  // namespace poker_table

// The bank courier the caller may call when short of gold (the boardinghouse
// installs it); without one, asking for him brings nothing.
void SetPokerCourier(void (*courier)());

// The whole game, from the invitation to leaving the table.
void poker();

// Invitation, rules on request and the seating; true when the caller quits at once.
bool poker_init();

// Collects the ante from every player into `pot`; false when the caller
// cannot or will not pay.
bool get_ante(int32_t* pot);

// Makes `cur` able to pay `amount`; false only when the caller declines the
// courier.
bool withdrawal(int32_t amount);

// Deals five cards to every player.
void deal(int16_t deck[53]);

// Shows the first `count` cards (2 or 5) of every hand.
void print_card(int count);

// The betting; false when the caller leaves.
bool get_bet(int32_t* pot);

// Fills every player's category values.
void analyze_hand();

// Finds the winner, pays him the pot and writes every record at the table;
// shows nothing.  Returns the winner.
PokerPlayer* pick_winner(int32_t* pot);

// The winner's window (or line and pause): who took the pot.
void ShowWinner(const PokerPlayer* winner, int32_t pot);

// Writes the opponents' changes since their last write into their records.
void UpdateInfo();

// Empties the table.
void Destroy();
