/*
 * Judges each touch of a finish-track balloon as a reach or a miss, and gives the balloon its
 * colour, text and fade. OnHit measures the distance from above the runner's head to the pop
 * effect: a reach raises the multiplier all balloons share and the run's reward, a miss calls Land
 * on the game. PrepareFade belongs before a fade, so that the materials SetAlpha writes to already
 * exist.
 */
#include "elements/bonus_coin_element.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "elements/blob.h"
#include "elements/blob_muscle.h"
#include "elements/collectibles.h"
#include "meta/sound_manager.h"

ENGINE_REGISTER_COMPONENT(BonusCoinElement, "BonusCoinElement");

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
    if (model) model->setActive(false);
}

void BonusCoinElement::OnHit(IPlayerCollider* collider) {
    Gameplay* game = Gameplay::Instance;
    if (!game || game->Finished()) return;
    // The shapes go off before the distance is judged, so a miss uses the balloon up just as a
    // reach does.
    DisableContactShapes(gameObject());
    engine::GameObject* head = game->character ? game->character->Head() : nullptr;
    if (!head || !earnCoinFx) return;
    // A grown blob body touches a balloon from farther away: its reach grows with it.
    auto* part = dynamic_cast<BlobMuscle*>(collider);
    // A collider that is no blob muscle, or a muscle without a blob, counts as size 1.
    const float size = part && part->GetBlob() ? part->GetBlob()->Size() : 1.f;
    // The height is given in the head's own space. At size 2 and radius 1.5 the point lies 1 unit
    // above the head and the balloon is reached below a distance of 3; exactly 3 is a miss.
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
        // Only the first two materials fade; a shorter list or an empty entry is passed over.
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
