/*
 * Keeps the state of a body made of parts: which are attached, how large the whole is, and when it
 * is too small to go on. Init comes first, since it settles the skin and links the parts; hits and
 * pickups then arrive through Decrease and Increase. Changes of parts pass through Connect and
 * Disconnect, which end in UpdateAnimation, where the gait and the choice between body and bubble
 * are worked out afresh from the parts alive. Changes of size pass through Resize, and effects are
 * borrowed from the shared CoolPool.
 */
#include "elements/blob.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "elements/cool_pool.h"
#include "elements/skin_model.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "meta/shop_manager.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(Blob, "Blob");

namespace tw = engine::tween;

namespace {
constexpr int kPoolSize = 2;
constexpr float kExplosionSeconds = 5.f;
constexpr float kResizeEffectSeconds = 1.f;
// Sizes are sums of steps of a tenth or so: in floats 1 - 0.1 - 0.1 - 0.1 reads a hair below
// 0.7, which must not count as smaller.
constexpr float kSizeTolerance = 1e-4f;

constexpr BlobType kAllTypes[] = {BlobType::Head,     BlobType::Body,    BlobType::ArmLeft,
                                  BlobType::ArmRight, BlobType::LegLeft, BlobType::LegRight};

// Win counts as well as Lose, so a body that shrinks away after the finish cannot turn a win into
// a loss.
bool RunEnded(const Gameplay& game) {
    const StateKey& state = game.stateManager.CurrentStateKey();
    return state == StateKey(Gameplay::GameState::Lose) ||
           state == StateKey(Gameplay::GameState::Win);
}
}  // namespace

void Blob::visitFields(engine::FieldVisitor& v) {
    v.field("explodeFX", explodeFX);
    v.field("splatFX", splatFX);
    v.field("increaseAnimation", increaseAnimation);
    v.field("decreaseAnimation", decreaseAnimation);
    v.field("basicSize", basicSize);
    v.field("growSize", growSize);
}

// Starts from the body's own skin, so the early returns leave that one in use: with no shop, with
// the default skin worn, or with a model that holds no SkinModel. Otherwise the own skin is hidden
// and skin_ moves to the copy.
void Blob::TakeSkin() {
    SkinModel* own = gameObject().getComponentInChildren<SkinModel>(true);
    skin_ = own;
    ShopManager* shop = ShopManager::Instance();
    if (!shop || !own) return;
    const std::string worn = shop->CurrentSkin();
    if (worn == ShopManager::DEFAULT_SKIN) return;
    // A skin whose model is no blob skin (a pet, say) leaves the body its own look.
    const engine::GameObject* model = shop->GetSkinModel(worn);
    if (!model || !model->getComponentInChildren<SkinModel>(true)) return;
    own->gameObject().setActive(false);
    engine::GameObject* copy = engine::world().instantiate(*model, &transform());
    skin_ = copy->getComponentInChildren<SkinModel>(true);
}

// TakeSkin runs first because the bubble, its material and the effect colour are read from skin_.
// Those in turn must be set before Dress, which paints with them, and the templates are dressed
// before the pool is filled from them.
void Blob::Init() {
    TakeSkin();
    SkinModel* skin = skin_.get();
    bubbleModel = skin ? skin->bubble : nullptr;
    animator_ = gameObject().getComponentInChildren<engine::Animator>(true);

    engine::MeshRenderer* bubbleLook =
        bubbleModel ? bubbleModel->getComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    bubbleMaterial_ = bubbleLook ? bubbleLook->sharedMaterial() : nullptr;
    if (bubbleLook && Gameplay::Instance)
        Gameplay::Instance->SetBubbleElementMaterial(bubbleMaterial_);
    effectColor_ = skin ? skin->mainColor : engine::Color::black();
    if (explodeFX) Dress(*explodeFX, EXPLODE_FX_TAG);
    if (splatFX) Dress(*splatFX, SPLAT_FX_TAG);
    if (bubbleModel) bubbleModel->setActive(false);

    if (CoolPool* pool = CoolPool::Instance()) {
        pool->Clear();
        const std::pair<const char*, engine::GameObject*> effects[] = {
            {EXPLODE_FX_TAG, explodeFX.get()},
            {SPLAT_FX_TAG, splatFX.get()},
            {INCREASE_ANIMATION_TAG, increaseAnimation.get()},
            {DECREASE_ANIMATION_TAG, decreaseAnimation.get()}};
        for (const auto& [tag, templ] : effects)
            if (templ) pool->Init(tag, *templ, kPoolSize);
        // Each copy is dressed once now, so that its renderer's materials are made before
        // play; it is dressed again whenever it is shown.
        for (const char* tag : {EXPLODE_FX_TAG, SPLAT_FX_TAG})
            if (auto copies = pool->pooledDict.find(std::string_view(tag)); copies != pool->pooledDict.end())
                for (const auto& copy : copies->second)
                    if (copy) Dress(*copy, tag);
    }
    // A few hits' worth, so that a hit during play allocates nothing.
    splats_.reserve(16);

    blobRenderers.clear();
    for (BlobRenderer* r : gameObject().getComponentsInChildren<BlobRenderer>())
        blobRenderers.emplace_back(r);
    blobMuscles.clear();
    muscles.clear();
    for (BlobMuscle* m : gameObject().getComponentsInChildren<BlobMuscle>()) {
        blobMuscles.emplace_back(m);
        // The first model of the same type wins. A part without one keeps a null link, and Connect
        // and Disconnect then log an error and leave it as it is.
        auto same = std::find_if(blobRenderers.begin(), blobRenderers.end(),
                                 [m](const auto& r) { return r && r->type == m->type; });
        m->blobRenderer = same != blobRenderers.end() ? same->get() : nullptr;
        muscles[m->type] = m;
        m->Init(*this);
    }
}

// Call this after Init, since the copies are dressed in the colour and bubble material found
// there. No fewer than kPoolSize copies are asked for, so 0 hits still asks for 2.
void Blob::MakeRoomForHits(size_t hits) {
    splats_.reserve(hits);
    CoolPool* pool = CoolPool::Instance();
    if (!pool) return;
    const std::pair<const char*, engine::GameObject*> effects[] = {
        {EXPLODE_FX_TAG, explodeFX.get()},
        {SPLAT_FX_TAG, splatFX.get()},
        {DECREASE_ANIMATION_TAG, decreaseAnimation.get()}};
    for (const auto& [tag, templ] : effects) {
        if (!templ) continue;
        pool->Init(tag, *templ, std::max(static_cast<int>(hits), kPoolSize));
        if (tag == std::string_view(DECREASE_ANIMATION_TAG)) continue;
        // The new copies are dressed now, like the first ones, so their materials are made
        // before play.
        if (auto copies = pool->pooledDict.find(std::string_view(tag)); copies != pool->pooledDict.end())
            for (const auto& copy : copies->second)
                if (copy) Dress(*copy, tag);
    }
}

// The running tween is stopped first, so that two changes close together do not pull the scale
// towards two sizes. The scale is held at 0 or above; currentSize itself is not.
void Blob::Resize() {
    resizeTween.kill();
    resizeTween = tw::scaleTo(transform(), std::max(currentSize, 0.f), kResizeSeconds);
}

// A pickup does one or the other: a body with two parts missing needs two pickups to be whole and
// grows with the third.
void Blob::Increase() {
    if (BlobMuscle* missing = GetMissingMuscle())
        Connect(missing->type);
    else
        Increase(growSize);
}

void Blob::Increase(float size) {
    currentSize += size;
    Resize();
    if (engine::GameObject* fx = ShowEffect(INCREASE_ANIMATION_TAG))
        CoolPool::Instance()->Despawn(INCREASE_ANIMATION_TAG, fx, kResizeEffectSeconds);
}

void Blob::Decrease(float amount) {
    currentSize -= amount;
    Resize();
    UpdateAnimation();
    if (engine::GameObject* fx = ShowEffect(DECREASE_ANIMATION_TAG))
        CoolPool::Instance()->Despawn(DECREASE_ANIMATION_TAG, fx, kResizeEffectSeconds);
    // By tenths from 1, three cuts leave about 0.7 and the run goes on; the fourth leaves 0.6 and
    // falls through to the loss.
    if (currentSize >= kSmallestSize - kSizeTolerance) return;
    for (BlobType type : kAllTypes)
        if (muscles.contains(type)) Disconnect(type);
    // Disconnect runs UpdateAnimation, which brings the bubble out once the head and limbs are
    // gone, so the bubble is hidden after the loop and not before.
    if (bubbleModel) bubbleModel->setActive(false);
    Dead();
}

void Blob::Decrease(IPlayerCollider* collider) {
    if (auto* part = dynamic_cast<BlobMuscle*>(collider)) Disconnect(*part);
    // The bubble is looked at after the part has gone, so the hit that brings it out also shrinks
    // the body by growSize.
    if (bubbleModel && bubbleModel->activeSelf()) Decrease(growSize);

    if (engine::GameObject* burst = ShowEffect(EXPLODE_FX_TAG))
        CoolPool::Instance()->Despawn(EXPLODE_FX_TAG, burst, kExplosionSeconds);
    // The splat stays on the road, flat under the body, turned at random.
    if (engine::GameObject* splat = ShowEffect(SPLAT_FX_TAG)) {
        engine::Transform& t = splat->transform();
        // The product below applies from the right: the splat's own rotation, then this turn,
        // which lays its up axis along the body's, then the random turn about the vertical axis.
        engine::Quat upright(engine::normalize(t.up()), engine::normalize(transform().up()));
        float angle = engine::random().range(0.f, 360.f);
        t.setRotation(engine::eulerToQuat({0.f, angle, 0.f}) * upright * t.rotation());
        splats_.emplace_back(splat);
    }
}

void Blob::Dead() {
    Gameplay* game = Gameplay::Instance;
    if (!game || RunEnded(*game)) return;
    if (game->character) game->character->Lose();
    game->ChangeState(Gameplay::GameState::Lose);
}

void Blob::Connect(BlobType type) {
    auto it = muscles.find(type);
    BlobMuscle* part = it != muscles.end() ? it->second.get() : nullptr;
    if (!part || !part->blobRenderer) {
        engine::log::error("Not found {}", engine::enumName(type));
        return;
    }
    part->Connect();
    UpdateAnimation();
}

void Blob::Disconnect(BlobType type) {
    auto it = muscles.find(type);
    BlobMuscle* part = it != muscles.end() ? it->second.get() : nullptr;
    if (!part || !part->blobRenderer) {
        engine::log::error("Not found {}", engine::enumName(type));
        return;
    }
    part->Disconnect();
    UpdateAnimation();
    engine::Engine::current().haptics().pulse(engine::HapticPulse::Light);
}

void Blob::Disconnect(BlobMuscle& part) {
    if (part.type != BlobType::Body) {
        Disconnect(part.type);
        return;
    }
    Disconnect(BlobType::ArmLeft);
    Disconnect(BlobType::ArmRight);
    Disconnect(BlobType::Head);
}

// The entry for the body takes off the arms and head instead of the body, so the body stays
// connected while the bubble rolls in its place.
void Blob::BubbleMode() {
    for (BlobType type : kAllTypes) {
        if (!muscles.contains(type)) continue;
        if (type == BlobType::Body) {
            Disconnect(BlobType::ArmLeft);
            Disconnect(BlobType::ArmRight);
            Disconnect(BlobType::Head);
        } else {
            Disconnect(type);
        }
    }
}

void Blob::HumanMode() {
    for (BlobType type : kAllTypes)
        if (muscles.contains(type)) Connect(type);
}

BlobMuscle* Blob::GetMissingMuscle() const {
    for (const auto& m : blobMuscles)
        if (m && !m->alive) return m.get();
    return nullptr;
}

bool Blob::Alive(BlobType type) const {
    auto it = muscles.find(type);
    return it != muscles.end() && it->second && it->second->alive;
}

int Blob::ConnectedParts() const {
    int n = 0;
    for (const auto& m : blobMuscles)
        if (m && m->alive) ++n;
    return n;
}

// Works from the alive flags, so it must run after a part has changed. A single leg on either side
// gives "oneleg"; none gives "crawl", which a body in its bubble is sent too.
void Blob::UpdateAnimation() {
    const bool left = Alive(BlobType::LegLeft);
    const bool right = Alive(BlobType::LegRight);
    const char* trigger = left && right ? "run" : left || right ? "oneleg" : "crawl";
    if (engine::Animator* anim = animator_.get()) anim->setTrigger(trigger);
    // The body part is left out of this test, because a body on its own is just what the bubble
    // stands for.
    bubbleOnly = !left && !right && !Alive(BlobType::Head) && !Alive(BlobType::ArmLeft) &&
                 !Alive(BlobType::ArmRight);
    if (bubbleModel) bubbleModel->setActive(bubbleOnly);
    auto body = muscles.find(BlobType::Body);
    if (body != muscles.end() && body->second && body->second->blobRenderer) {
        if (bubbleOnly)
            body->second->blobRenderer->Hide();
        else
            body->second->blobRenderer->Show();
    }
}

// The effect is coloured and moved before it plays, so that it starts at the body in the right
// colour. Null also covers a missing pool, which is why callers use CoolPool::Instance() unchecked
// after a non-null result. Giving the effect back is up to the caller.
engine::GameObject* Blob::ShowEffect(const char* tag) {
    CoolPool* pool = CoolPool::Instance();
    engine::GameObject* fx = pool ? pool->Spawn(tag) : nullptr;
    if (!fx) return nullptr;
    Dress(*fx, tag);
    fx->transform().setPosition(transform().position());
    if (auto* particles = fx->getComponentInChildren<engine::ParticleSystem>()) particles->play();
    return fx;
}

// Copies of an effect do not carry the colours given to a renderer's own material, so every
// effect shown is dressed again.
void Blob::Dress(engine::GameObject& effect, const char* tag) {
    const std::string_view kind = tag;
    if (kind == EXPLODE_FX_TAG) {
        if (auto* particles = effect.getComponentInChildren<engine::ParticleSystem>(true))
            particles->startColor = effectColor_;
        engine::Transform* first = effect.transform().child(0);
        auto* shard = first ? first->gameObject().getComponent<engine::MeshRenderer>() : nullptr;
        if (shard && bubbleMaterial_) shard->setSharedMaterial(bubbleMaterial_);
    } else if (kind == SPLAT_FX_TAG) {
        // The tint goes to the renderer's own material, whereas the shard above shares the
        // bubble's.
        if (auto* look = effect.getComponentInChildren<engine::MeshRenderer>(true))
            look->material()->color = effectColor_;
    }
}

// The splats are pooled copies, so they are hidden rather than destroyed; one that is already gone
// reads as null and is skipped.
void Blob::onDestroy() {
    for (const auto& splat : splats_)
        if (splat) splat->setActive(false);
}
