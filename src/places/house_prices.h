// The boardinghouse's prices and pay: products of levels, charm and constants
// formed wide (fractional factors in extended precision) and held in 32 bits.
#pragma once

#include <cstdint>

// a x b x c, held within the signed 32-bit range.
int32_t HousePrice(int64_t a, int64_t b, int64_t c);

// trunc(a x factor x b) in extended precision, held within the signed 32-bit
// range.
int32_t HouseFactorPrice(int64_t a, double factor, int64_t b);

// A customer's pay upstairs: charm x 100.
inline int32_t CustomerPay(int16_t charm) { return HousePrice(charm, 100, 1); }

// A room's price: level x level x 5000.
inline int32_t RoomPrice(int16_t level) { return HousePrice(level, level, 5000); }
// The flowers' bargain for a room: level x 3750.0 x level.
inline int32_t BargainRoomPrice(int16_t level) { return HouseFactorPrice(level, 3750.0, level); }
