// Minerva's trailer on the trail: her menu of services, her game, the chance
// to rob her and her crystal ball.
#pragma once

// The trailer, entered from the trail (key V); returns when the caller leaves.
void VisitGypsy();
