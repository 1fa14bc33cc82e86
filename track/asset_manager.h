#pragma once
// The choice of the level asset by the profile's level number.

#include "base/singleton.h"

class AssetManager : public Singleton<AssetManager> {
public:
    static constexpr int levelCount = 10;

    /// The level asset for the profile's level: "Levels/Level" + (((L - 1) % 10) + 1).
    const engine::GameObject* GetLevel();
    /// The level asset with exactly this number.
    const engine::GameObject* GetLevel(int level);
    /// The asset number the profile level L selects (truncating remainder, as integers do).
    static int AssetNumber(int L) {
        return static_cast<int>((int64_t{L} - 1) % levelCount + 1);  // no overflow at the limit
    }
};
