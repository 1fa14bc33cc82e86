/*
 * Carries out what each pickup does when touched: coins add to the run's reward, keys to the
 * profile, and food moves the wealth meter. Coins and keys hand their effect to the pool before
 * they hide themselves, as an effect still below them would vanish with them. If the game, the
 * meter or the profile is absent, its part is left out and the pickup still hides and plays its
 * sound.
 */
#include "elements/collectibles.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "elements/blob.h"
#include "elements/bonus_coin_element.h"
#include "elements/cool_pool.h"
#include "elements/player_behavior_controller.h"
#include "meta/profile.h"
#include "meta/sound_manager.h"

ENGINE_REGISTER_COMPONENT(CoinElement, "CoinElement");
ENGINE_REGISTER_COMPONENT(healthyFoodElement, "healthyFoodElement");
ENGINE_REGISTER_COMPONENT(FastFoodElement, "FastFoodElement");
ENGINE_REGISTER_COMPONENT(KeyElement, "KeyElement");

namespace {
void Hide(engine::GameObject* o) {
    if (o) o->setActive(false);
}
}  // namespace

void DetachEffect(engine::GameObject* effect) {
    if (!effect) return;
    // Parking comes before showing, so the effect is already out of the element when it turns
    // active. Without a pool it stays where it was and shares the fate of its parent.
    if (CoolPool* pool = CoolPool::Instance()) pool->Park(*effect);
    effect->setActive(true);
}

size_t DetachableEffects(const engine::GameObject& root) {
    // This counts elements by type, whether or not their effect is set, so it can only be too high
    // for these three. Another element type that calls DetachEffect must be added here, or the
    // room reserved from this count falls short.
    return root.getComponentsInChildren<CoinElement>(true).size() +
           root.getComponentsInChildren<KeyElement>(true).size() +
           root.getComponentsInChildren<BonusCoinElement>(true).size();
}

void CoinElement::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("earnCoinFx", earnCoinFx);
}

void CoinElement::Init() {
    Hide(earnCoinFx.get());
}

void CoinElement::OnHit(IPlayerCollider*) {
    if (Gameplay::Instance) Gameplay::Instance->EarnedGem += 1;
    // This has to come before the coin is hidden, while the effect may still be its child.
    DetachEffect(earnCoinFx.get());
    gameObject().setActive(false);
    SoundManager::Play("gem", 0.45f);
}

void healthyFoodElement::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("amount", amount);
}

// Unlike coins and keys, food has no effect to save, so it can hide itself first.
void healthyFoodElement::OnHit(IPlayerCollider*) {
    gameObject().setActive(false);
    if (PlayerBehaviorController* wealth = PlayerBehaviorController::OfRun())
        wealth->Increase(amount);
    SoundManager::Play("DM-CGS-32", 0.8f);
}

void FastFoodElement::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("amount", amount);
}

void FastFoodElement::OnHit(IPlayerCollider* collider) {
    gameObject().setActive(false);
    // The collider goes along with the loss, whereas a gain passes the amount alone.
    if (PlayerBehaviorController* wealth = PlayerBehaviorController::OfRun())
        wealth->Decrease(collider, amount);
    SoundManager::Play("hit-01", 1.f);
}

void KeyElement::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("fx", fx);
}

void KeyElement::Init() {
    Hide(fx.get());
}

void KeyElement::OnHit(IPlayerCollider*) {
    // The same name reads and writes: without an argument it returns the count, with one it stores
    // it.
    if (Profile* profile = Profile::Instance()) profile->KeyAmount(profile->KeyAmount() + 1);
    // Called after the profile has been written, so that a count read from it includes this key.
    if (Gameplay::Instance) Gameplay::Instance->ShowKeyAmount();
    DetachEffect(fx.get());
    gameObject().setActive(false);
    SoundManager::Play("DM-CGS-45", 0.5f);
    engine::Engine::current().haptics().pulse(engine::HapticPulse::Selection);
}
