#pragma once
// The bonus level kind. Every ten regular levels are followed by a bonus level, a level asset
// of its own ("Levels/Bonus1", ...) in which the runner wears the blob body in place of her
// own: gates make it grow, blob pickups put lost parts back, harm knocks parts off, and the
// run is lost when the body shrinks away. A level asset is a bonus level when it carries this
// component next to its Level.

#include "engine/engine.h"

#include <cstddef>

class Blob;
class Character;

class BonusLevel : public engine::Component {
public:
    /// How many bonus level assets there are; they take turns.
    static constexpr int bonusLevelCount = 1;
    /// Regular levels between two bonus levels.
    static constexpr int regularLevelsBetween = 10;

    /// The blob character the runner wears in this level.
    engine::AssetRef<engine::GameObject> blobCharacter;

    /// Whether the profile level `level` is a bonus level: 11, 22, 33, ...
    static bool IsBonusLevel(int level);
    /// The bonus level asset played at `level`; null for a regular level (or a missing asset,
    /// which is logged: the regular level is played then).
    static const engine::GameObject* AssetFor(int level);

    /// Hides the runner's own body and switches its contact shapes off, then sets a copy of
    /// the blob character up under her head, so that it steers and jumps with her. Null (and
    /// the runner unchanged) when the blob character is missing.
    Blob* WearBlobBody(Character& character);
    /// How many hits this level's elements can deal that knock a part off the blob (each
    /// leaves a splat): one for every box standing and every cube's hit left, one for each
    /// other obstacle that hurts without killing and for each fast food.
    size_t HarmfulHits() const;

    void visitFields(engine::FieldVisitor& v) override { v.field("blobCharacter", blobCharacter); }
};
