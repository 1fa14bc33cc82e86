#pragma once
// Scenery themes of the level parts, and the choice of the level asset by level number.

#include "base/singleton.h"

enum class EnvironmentTheme : int32_t {
    BlueCity = 0,
    PurpleCity = 1,
    Abstract = 2,
    ConeAbstract = 3,
    Water = 4
};
ENGINE_ENUM_NAMES(EnvironmentTheme, "BlueCity", "PurpleCity", "Abstract", "ConeAbstract", "Water")

/// Scenery of a level part: one variant per theme, in theme order.
class EnvironmentPart : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> themes;

    /// Shows exactly the variant of `theme` (Water shares the fourth variant) and hides the
    /// others; a variant index beyond the list leaves them all hidden.
    void ActiveTheme(EnvironmentTheme theme);

    void visitFields(engine::FieldVisitor& v) override { v.field("themes", themes); }
};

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
