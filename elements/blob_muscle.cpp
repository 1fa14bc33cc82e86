/*
 * Connects and disconnects one body part: the `alive` flag switches its contacts at once, while a
 * tween carries the scale and, on the way out, hides the model only when the shrinking is done.
 */
#include "elements/blob_muscle.h"

#include "elements/blob.h"
#include "elements/player_contact.h"

ENGINE_REGISTER_COMPONENT(BlobRenderer, "BlobRenderer");
ENGINE_REGISTER_COMPONENT(BlobMuscle, "BlobMuscle");

namespace tw = engine::tween;

void BlobMuscle::Init(Blob& blob) {
    blob_ = &blob;
}

void BlobMuscle::Connect() {
    alive = true;
    // A shrink left running would hide the model again on completion.
    scaleTween.kill();
    if (BlobRenderer* model = blobRenderer.get()) model->Show();
    scaleTween = tw::scaleTo(transform(), 1.f, kScaleSeconds);
}

void BlobMuscle::Disconnect() {
    alive = false;
    scaleTween.kill();
    // The tween goes with this part's object, and with this part (onDestroy).
    scaleTween = tw::scaleTo(transform(), 0.f, kScaleSeconds).onComplete([this] {
        if (BlobRenderer* model = blobRenderer.get()) model->Hide();
    });
}

void BlobMuscle::onTriggerEnter(engine::Collider& other) {
    if (alive) RelayPlayerContact(other, *this);
}
