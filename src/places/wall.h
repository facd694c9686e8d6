// The wall in the basement: twenty sayings shown scattered in random colours,
// and the caller's own saying added on top.
#pragma once

// The whole visit to the wall; returns to the basement menu.
void ExamineWall();
