#include "elements/blob_elements.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "elements/player_behavior_controller.h"
#include "meta/sound_manager.h"

ENGINE_REGISTER_COMPONENT(BlobElement, "BlobElement");
ENGINE_REGISTER_COMPONENT(GateElement, "GateElement");

void BlobElement::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("render", render);
}

void BlobElement::OnHit(IPlayerCollider*) {
    gameObject().setActive(false);
    Gameplay* game = Gameplay::Instance;
    if (game && game->character && game->character->playerBehaviorController)
        game->character->playerBehaviorController->Increase(10);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("DM-CGS-32", 0.8f);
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

// No blob body is set up by the run: no contact source here is a blob part, so a gate
// changes nothing.
void GateElement::OnHit(IPlayerCollider*) {}

void GateElement::SetMaterial(std::shared_ptr<engine::Material> mat) {
    if (render) render->setSharedMaterial(std::move(mat));
}
