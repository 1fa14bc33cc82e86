/*
 * Turns the player's trigger contacts into game events: a contact during play goes to an element
 * found from the touched object upward, and reaching the finish trigger lands the run.
 */
#include "elements/player_contact.h"

#include "base/game_const.h"
#include "core/gameplay.h"

ENGINE_REGISTER_COMPONENT(OnPlayerHit, "OnPlayerHit");
ENGINE_REGISTER_COMPONENT(WinTrigger, "WinTrigger");

void RelayPlayerContact(engine::Collider& other, IPlayerCollider& source) {
    Gameplay* game = Gameplay::Instance;
    if (!game || !game->IsPlaying()) return;
    const engine::GameObject& touched = other.gameObject();
    if (!GameConst::Data().elementLayer.contains(touched.layer())) return;
    if (Element* element = touched.getComponentInParent<Element>()) element->OnHit(&source);
}

void WinTrigger::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().layer() != playerLayer) return;
    // Switched off before landing, so further contacts do not land the run again.
    gameObject().setActive(false);
    if (Gameplay::Instance) Gameplay::Instance->Land();
}
