/*
 * Contact reactions that call into the current run, and a start-up routine that picks blocks. The
 * jump pads leave their contact shapes on and so work again, while the speed pad switches its own
 * off before it calls Gameplay.
 */
#include "elements/boosters.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "engine/tween/tween.h"

ENGINE_REGISTER_COMPONENT(Kicker, "Kicker");
ENGINE_REGISTER_COMPONENT(MegaKicker, "MegaKicker");
ENGINE_REGISTER_COMPONENT(Springs, "Springs");
ENGINE_REGISTER_COMPONENT(SpeedUp, "SpeedUp");
ENGINE_REGISTER_COMPONENT(SlideCoinsTogller, "SlideCoinsTogller");

namespace {
void JumpRunner() {
    Gameplay* game = Gameplay::Instance;
    if (game && game->character) game->character->Jump();
}
}  // namespace

void Kicker::OnHit(IPlayerCollider*) {
    JumpRunner();
}

void Springs::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("model", model);
}

void Springs::OnHit(IPlayerCollider*) {
    JumpRunner();
    if (model) engine::tween::moveLocalY(model->transform(), 0.5f, 0.1f);
}

void SpeedUp::OnHit(IPlayerCollider*) {
    DisableContactShapes(gameObject());
    if (Gameplay::Instance) Gameplay::Instance->SpeedUp();
}

void SlideCoinsTogller::onStart() {
    startRoutine(Toggle());
}

engine::Routine SlideCoinsTogller::Toggle() {
    // References are gathered first because the routine spans many frames; an element destroyed
    // meanwhile tests as null and is skipped.
    std::vector<engine::Ref<BlockElement>> found;
    for (BlockElement* b : gameObject().getComponentsInChildren<BlockElement>(false))
        found.emplace_back(b);
    for (const auto& b : found) {
        if (!b || b->blocks.empty()) continue;
        b->actives.assign(b->blocks.size(), false);
        co_await engine::nextFrame();
        if (!b) continue;
        const int r = engine::random().range(0, static_cast<int>(b->blocks.size()));
        // The lists may have changed during the wait, so the sizes are matched again before the
        // write. With three blocks and r = 1 the flags end as false, true, false.
        if (b->actives.size() != b->blocks.size()) b->actives.assign(b->blocks.size(), false);
        b->actives[static_cast<size_t>(r)] = true;
        co_await engine::nextFrame();
        if (b) b->Init();
    }
}
