/*
 * Turns contacts with pickups and gates into changes of the blob body, its size or its lost parts.
 * A contact source is traced to its body through BlobOf, which gives null for a source that is no
 * blob part: a pickup still pays out then, while a gate ignores the contact.
 */
#include "elements/blob_elements.h"

#include "elements/blob.h"
#include "elements/player_behavior_controller.h"
#include "meta/sound_manager.h"

ENGINE_REGISTER_COMPONENT(BlobElement, "BlobElement");
ENGINE_REGISTER_COMPONENT(GateElement, "GateElement");

void BlobElement::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("render", render);
}

namespace {
/// The blob body a contact source belongs to, when it is one of its parts.
Blob* BlobOf(IPlayerCollider* collider) {
    auto* part = dynamic_cast<BlobMuscle*>(collider);
    return part ? part->GetBlob() : nullptr;
}
}  // namespace

void BlobElement::OnHit(IPlayerCollider* collider) {
    gameObject().setActive(false);
    if (PlayerBehaviorController* wealth = PlayerBehaviorController::OfRun()) wealth->Increase(10);
    SoundManager::Play("DM-CGS-32", 0.8f);
    // Picked up by the blob body, it puts a lost part back, or makes the body grow.
    if (Blob* blob = BlobOf(collider)) blob->Increase();
}

void BlobElement::SetMaterial(std::shared_ptr<engine::Material> mat) {
    if (render) render->setSharedMaterial(std::move(mat));
}

void GateElement::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("blobModel", blobModel);
    v.field("maceModel", maceModel);
    v.field("render", render);
}

void GateElement::Init() {
    hitCollider = gameObject().getComponentInChildren<engine::Collider>(true);
    if (blobModel) blobModel->setActive(true);
    if (maceModel) maceModel->setActive(false);
}

void GateElement::OnHit(IPlayerCollider* collider) {
    Blob* blob = BlobOf(collider);
    if (!blob) return;
    // Closed once the source is known to be a blob part. Left open, a second part touching the
    // gate would find both models hidden and shrink the blob.
    if (hitCollider) hitCollider->setEnabled(false);
    if (blobModel && blobModel->activeSelf()) {
        // The overload with a size grows the body even while parts are missing, unlike the
        // pickup's Increase, which puts a part back first.
        blob->Increase(0.2f);
        SoundManager::Play("DM-CGS-32", 1.f);
    } else {
        blob->Decrease(0.2f);
        SoundManager::Play("hit-01", 1.f);
    }
    if (blobModel) blobModel->setActive(false);
    if (maceModel) maceModel->setActive(false);
}

void GateElement::SetMaterial(std::shared_ptr<engine::Material> mat) {
    if (render) render->setSharedMaterial(std::move(mat));
}
