// The special verbs' work, named by the table rows that use it (chat_verbs.cpp)
// and written beside the interpreter (chat_verb_handlers.cpp).
#pragma once

struct VerbCall;

bool VerbAttack(VerbCall& call);
bool VerbHeal(VerbCall& call);
bool VerbBribe(VerbCall& call);
bool VerbKestrane(VerbCall& call);
bool VerbCarrot(VerbCall& call);
bool VerbCatchGnome(VerbCall& call);
bool VerbFoodFight(VerbCall& call);
bool VerbGypsyStats(VerbCall& call);
bool VerbHook(VerbCall& call);
bool VerbRob(VerbCall& call);
bool VerbRobGypsy(VerbCall& call);
bool VerbSleep(VerbCall& call);
bool VerbSteal(VerbCall& call);
bool VerbZonk(VerbCall& call);
