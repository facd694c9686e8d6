// Record files of a test board written straight from records and read back:
// the character files with their side files, and item files.
#pragma once

#include <string>
#include <vector>

#include "host/player_record.h"
#include "items/item_record.h"

// PLAYER.DAT (or NPC.DAT) bytes: the whole records, one after another.
std::string EncodedRecords(const std::vector<PlayerRecord>& records);

// PLAYERS.INV (or NPCS.INV) bytes: each record's inventory side record,
// owned by the first letter of its name as the module marks it.
std::string EncodedSideRecords(const std::vector<PlayerRecord>& records);

// Record `index` of the record file bytes `full`, with its pack from the side
// file bytes `side` when that holds it; fields the bytes do not reach stay
// zero.
PlayerRecord DecodedRecord(const std::string& full, int index, const std::string& side = "");

// An item file (SPECIAL.DAT and the like): the 16-bit count, then the records.
std::string EncodedItems(const std::vector<TreasureRecord>& items);
