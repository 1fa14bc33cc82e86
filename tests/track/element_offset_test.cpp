// An element from a prefab sits on the centre line of its road; its offset moves what it
// shows and touches to the side and up.

#include "elements/element_run.h"
#include "support/vector_expect.h"

namespace {

class ElementOffsetRun : public element_testing::ElementRun {};

TEST_F(ElementOffsetRun, MovesThePrefabsChildrenOnceWhenTheCopyIsMade) {
    writeRoad(1, 40.f,
              {R"({"name": "Plain", "prefab": "Elements/Coin", "set": {"CoinElement": {"position": 10}}})",
               R"({"name": "Shifted", "prefab": "Elements/Coin", "set": {"CoinElement": {"position": 20}},
                   "components": [{"type": "ElementOffset", "offset": [1.5, 0.5, 0]}]})"});
    loadRun(1);
    engine::GameObject* plain = find("Plain");
    engine::GameObject* shifted = find("Shifted");
    ASSERT_TRUE(plain && shifted);
    // The road runs along +z from the origin: the elements sit on it, their bodies 0.8 up.
    testing_support::expectNear(plain->transform().child(0)->position() - plain->transform().position(),
                                {0.f, 0.8f, 0.f});
    const engine::Vec3 root = shifted->transform().position();
    EXPECT_NEAR(root.x, 0.f, 1e-4f);
    testing_support::expectNear(shifted->transform().child(0)->position() - root, {1.5f, 1.3f, 0.f});
}

}  // namespace
