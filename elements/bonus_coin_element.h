#pragma once
// The multiplier balloons of the finish track. Each balloon reached raises the multiplier
// shown on the finish stage and adds a whole gem to the run's reward.

#include "elements/element.h"

class BonusCoinElement : public Element {
public:
    /// The finish multiplier: 1 at start-up and at every run set-up.
    static inline int XCount = 1;
    /// Reward per balloon reached, in tenths of a gem.
    static constexpr int BONUS_GEM_VALUE = 10;
};
