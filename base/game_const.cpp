/*
 * Caches the settings on first use; the engine's teardown clears the pointer, so the next engine
 * loads afresh.
 */
#include "base/game_const.h"

ENGINE_REGISTER_COMPONENT(GameConst, "GameConst");

GameConst& GameConst::Data() {
    if (!data) {
        // The static owner keeps the defaults alive behind the raw pointer.
        static std::unique_ptr<GameConst> fallback;
        data = engine::resources().load<GameConst>("GameConst");
        if (!data) {
            fallback = std::make_unique<GameConst>();
            data = fallback.get();
        }
        // The asset belongs to this run of the engine.
        engine::Engine::current().addTeardownHook([] { data = nullptr; });
    }
    return *data;
}
