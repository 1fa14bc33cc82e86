#pragma once
// Scenery themes of the level parts.

#include "engine/engine.h"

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
