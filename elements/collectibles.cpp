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
ENGINE_REGISTER_COMPONENT(BonusCoinElement, "BonusCoinElement");

namespace {
void Hide(engine::GameObject* o) {
    if (o) o->setActive(false);
}
}  // namespace

void DetachEffect(engine::GameObject* effect) {
    if (!effect) return;
    if (CoolPool* pool = CoolPool::Instance()) pool->Park(*effect);
    effect->setActive(true);
}

size_t DetachableEffects(const engine::GameObject& root) {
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
    DetachEffect(earnCoinFx.get());
    gameObject().setActive(false);
    SoundManager::Play("gem", 0.45f);
}

void healthyFoodElement::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("amount", amount);
}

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
    if (Profile* profile = Profile::Instance()) profile->KeyAmount(profile->KeyAmount() + 1);
    if (Gameplay::Instance) Gameplay::Instance->ShowKeyAmount();
    DetachEffect(fx.get());
    gameObject().setActive(false);
    SoundManager::Play("DM-CGS-45", 0.5f);
    engine::Engine::current().haptics().pulse(engine::HapticPulse::Selection);
}

void BonusCoinElement::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("model", model);
    v.field("earnCoinFx", earnCoinFx);
    v.field("textMesh", textMesh);
    v.field("balloonRender", balloonRender);
    v.field("textRender", textRender);
    v.field("radius", radius);
}

void BonusCoinElement::Init() {
    if (earnCoinFx) earnCoinFx->gameObject().setActive(false);
    Hide(model.get());
}

void BonusCoinElement::OnHit(IPlayerCollider* collider) {
    Gameplay* game = Gameplay::Instance;
    if (!game || game->Finished()) return;
    DisableContactShapes(gameObject());
    engine::GameObject* head = game->character ? game->character->Head() : nullptr;
    if (!head || !earnCoinFx) return;
    // A grown blob body touches a balloon from farther away: its reach grows with it.
    auto* part = dynamic_cast<BlobMuscle*>(collider);
    const float size = part && part->GetBlob() ? part->GetBlob()->Size() : 1.f;
    const engine::Vec3 reach = head->transform().transformPoint({0.f, 0.5f * size, 0.f});
    const float d = glm::distance(reach, earnCoinFx->transform().position());
    if (d >= radius * size) {
        game->Land();
        return;
    }
    XCount += 1;
    game->EarnedGem += BONUS_GEM_VALUE;
    DetachEffect(&earnCoinFx->gameObject());
    if (balloonRender) balloonRender->gameObject().setActive(false);
    if (model) model->transform().setLocalPosition({0.f, 0.04f, 1.2f});
    SoundManager::Play("DM-CGS-32", 0.5f);
}

void BonusCoinElement::PrepareFade() {
    if (balloonRender) balloonRender->ownMaterials();
    if (textRender) textRender->material();
}

void BonusCoinElement::SetAlpha(float alpha) {
    if (balloonRender) {
        auto& own = balloonRender->ownMaterials();
        for (size_t i = 0; i < own.size() && i < 2; ++i)
            if (own[i]) own[i]->color.a = alpha;
    }
    if (textRender)
        if (engine::Material* label = textRender->material()) label->color.a = alpha;
}

void BonusCoinElement::SetColor(engine::Color mainColor, engine::Color) {
    if (balloonRender)
        if (engine::Material* body = balloonRender->material()) body->color = mainColor;
    if (earnCoinFx) earnCoinFx->startColor = mainColor;
    if (textRender)
        if (engine::Material* label = textRender->material()) label->color = engine::Color::white();
}

void BonusCoinElement::SetText(const std::string& text) {
    if (textMesh) textMesh->text = text;
}
