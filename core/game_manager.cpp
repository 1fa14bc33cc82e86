/*
 * Does its boot work once, on creation; Ads::Instance() is called only for its effect.
 */
#include "core/game_manager.h"

#include "services/ads.h"
#include "services/analytics.h"

ENGINE_REGISTER_COMPONENT(GameManager, "GameManager");

void GameManager::onCreate() {
    engine::time().setTargetFrameRate(60);
    engine::world().surviveLoads(&gameObject());
    Analytics::Instance()->RequestConversion();
    Ads::Instance();
}
