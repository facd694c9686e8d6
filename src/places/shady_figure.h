// The shady figure in the basement, who buys a fairy, stolen flowers and
// stolen silverware.
#pragma once

// His menu; returns to the basement.
void ShadyFigure();
