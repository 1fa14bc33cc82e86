#pragma once
// The six parts of the blob body. Each part is a contact source of its own and carries the
// model that shows while it is connected.

#include "elements/element.h"
#include "engine/tween/tween.h"

class Blob;

enum class BlobType : int32_t {
    Head = 0,
    Body = 1,
    ArmLeft = 2,
    ArmRight = 3,
    LegLeft = 4,
    LegRight = 5
};
ENGINE_ENUM_NAMES(BlobType, "Head", "Body", "ArmLeft", "ArmRight", "LegLeft", "LegRight")

/// The visible model of one part.
class BlobRenderer : public engine::Component {
public:
    BlobType type = BlobType::Head;

    void Show() { gameObject().setActive(true); }
    void Hide() { gameObject().setActive(false); }

    void visitFields(engine::FieldVisitor& v) override { v.field("blobType", type); }
};

/// One part of the body; it touches elements only while it is connected (`alive`).
class BlobMuscle : public engine::Component, public IPlayerCollider {
public:
    static constexpr float kScaleSeconds = 0.35f;

    BlobType type = BlobType::Head;
    bool alive = true;
    /// The model of the same type, linked by the body's set-up.
    engine::Ref<BlobRenderer> blobRenderer;
    engine::tween::TweenHandle scaleTween;

    void Init(Blob& blob);
    Blob* GetBlob() const { return blob_.get(); }
    /// Shows the model and grows the part back to full size.
    void Connect();
    /// Shrinks the part away, then hides its model.
    void Disconnect();

    /// The player's contact relay, for a connected part.
    void onTriggerEnter(engine::Collider& other) override;

    void visitFields(engine::FieldVisitor& v) override { v.field("blobType", type); }

protected:
    void onDestroy() override { scaleTween.kill(); }

private:
    engine::Ref<Blob> blob_;
};
