// The table in the dining room: poker, drinks, a meal, tipping the dancer and
// the silverware.
#pragma once

#include <cstdint>

// The table's menu: 1 when the caller was thrown out, else 0.
int16_t Table();

// A drink: 1 when Garmond threw the caller out (a fourth drink), else 0.
int16_t GetDrink();

// A meal, once a visit.
void OrderMeal();

// A tip for the dancer; a lucky one tells the caller's room number.
void TipDancer();

// 1 when the caller was caught and thrown out, else 0.
int16_t StealSilverware();
