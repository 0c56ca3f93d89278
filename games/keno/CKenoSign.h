#pragma once
// The sign on the keno room's far wall: a board of the 80 numbers
// (CKenoDisplayNumbers) that shows the draw, with the round number in two
// digit panels (left and right) and a ball bouncing at either side. The
// paced steps that clear it and reveal a draw are CKenoSignSteps.

#include "CKenoDisplayNumbers.h"
#include "CKenoDisplayPanel.h"

class CKenoSign : public CKenoDisplayNumbers {
public:
    // 0 left, 1 right.
    CKenoDisplayPanel roundPanels[2];
};
