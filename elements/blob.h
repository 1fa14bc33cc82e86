#pragma once
// The blob body: a player body of six parts that grows and shrinks as a whole, loses parts
// when it is hit, crawls or rolls in a bubble once its legs are gone, and loses the run when
// it becomes too small. Each part touches elements on its own (BlobMuscle).

#include "elements/blob_muscle.h"
#include "engine/animator.h"
#include "engine/material.h"

#include <map>
#include <memory>
#include <vector>

class SkinModel;

class Blob : public engine::Component {
public:
    // Pool tags of the four effects.
    static constexpr const char* EXPLODE_FX_TAG = "EXPLODE_FX_TAG";
    static constexpr const char* SPLAT_FX_TAG = "SPLAT_FX_TAG";
    static constexpr const char* INCREASE_ANIMATION_TAG = "INCREASE_ANIMATION_TAG";
    static constexpr const char* DECREASE_ANIMATION_TAG = "DECREASE_ANIMATION_TAG";
    /// A body smaller than this has shrunk away.
    static constexpr float kSmallestSize = 0.7f;
    static constexpr float kResizeSeconds = 0.35f;

    std::vector<engine::Ref<BlobRenderer>> blobRenderers;
    std::vector<engine::Ref<BlobMuscle>> blobMuscles;
    engine::Ref<engine::GameObject> explodeFX;
    engine::Ref<engine::GameObject> splatFX;
    engine::Ref<engine::GameObject> increaseAnimation;
    engine::Ref<engine::GameObject> decreaseAnimation;
    float basicSize = 1.f;
    float growSize = 0.1f;
    engine::Ref<engine::GameObject> bubbleModel;
    float currentSize = 1.f;
    std::map<BlobType, engine::Ref<BlobMuscle>> muscles;
    engine::tween::TweenHandle resizeTween;
    bool bubbleOnly = false;

    engine::Animator* BlobAnimator() const { return animator_.get(); }
    /// The skin in use; null when the body has none.
    SkinModel* GetSkinModel() const { return skin_.get(); }
    float Size() const { return currentSize; }

    /// Takes the worn skin, gives the blob elements and gates of the run the bubble's look,
    /// fills the effect pools and links the parts.
    void Init();
    /// Makes sure the effects of `hits` knocks can show at once (splats stay for the rest of
    /// the run; bursts and shrinks for a while, and a wall can deal several in one moment),
    /// so that knocks in play take them from the pool rather than making new ones.
    void MakeRoomForHits(size_t hits);
    /// Reconnects the first missing part; with none missing the body grows by `growSize`.
    void Increase();
    void Increase(float size);
    /// A hit: the part touched falls off by the body rule, a lone bubble shrinks, and the body
    /// bursts and leaves a splat where it is.
    void Decrease(IPlayerCollider* collider);
    /// Shrinks; below the smallest size every part falls off and the run is lost.
    void Decrease(float amount);
    /// Loses the run (once: a run that has already ended stays as it is).
    void Dead();
    /// Only the body is left, rolling in its bubble.
    void BubbleMode();
    /// Every part is connected.
    void HumanMode();
    /// Connects or disconnects the part of that type; logs "Not found <type>" without one.
    void Connect(BlobType type);
    void Disconnect(BlobType type);
    /// A hit on the body takes both arms and the head (the body stays); any other part goes
    /// alone.
    void Disconnect(BlobMuscle& part);
    /// The first part, in gathering order, that is not connected; null when all are.
    BlobMuscle* GetMissingMuscle() const;
    /// Runs, hops on one leg or crawls by the legs left; the bubble shows, in place of the
    /// body, once the head, the arms and the legs are all gone.
    void UpdateAnimation();

    bool Alive(BlobType type) const;
    /// How many parts are connected.
    int ConnectedParts() const;

    void visitFields(engine::FieldVisitor& v) override;

protected:
    /// What the body left in the pool (a splat on the road) goes with it.
    void onDestroy() override;

private:
    void TakeSkin();
    void Resize();
    /// A pooled effect at the body's place, dressed in the skin's colours and playing;
    /// null without one.
    engine::GameObject* ShowEffect(const char* tag);
    void Dress(engine::GameObject& effect, const char* tag);

    engine::Ref<engine::Animator> animator_;
    engine::Ref<SkinModel> skin_;
    std::shared_ptr<engine::Material> bubbleMaterial_;
    engine::Color effectColor_ = engine::Color::black();
    std::vector<engine::Ref<engine::GameObject>> splats_;
};
