/*
 * Dresses character models at the moment they are enabled. multigirl runs through its hair and
 * cloth entries in order, and LevelManager puts one fixed model under the player; the stored level
 * that Level reads plays no part in that choice.
 */
#include "elements/character_models.h"

ENGINE_REGISTER_COMPONENT(SkinInfo, "SkinInfo");
ENGINE_REGISTER_COMPONENT(multigirl, "multigirl");
ENGINE_REGISTER_COMPONENT(LevelManager, "LevelManager");

void multigirl::visitFields(engine::FieldVisitor& v) {
    v.field("hairs", hairs);
    v.field("materials", materials);
    v.field("meshRenderer", meshRenderer);
    v.field("girlDatas", girlDatas);
}

void multigirl::onEnable() {
    for (size_t i = 0; i < girlDatas.size(); ++i) {
        // Each entry overwrites the name, so three entries leave "A3-S" even if the last is
        // skipped. The material is likewise that of the last valid entry, but hairs add up, since
        // none is hidden here.
        gameObject().setName("A" + std::to_string(i + 1) + "-S");
        // An index outside its list ends only this entry (the hair after a bad cloth is skipped).
        const GirlData& d = girlDatas[i];
        if (!meshRenderer || d.clothIndex < 0 || size_t(d.clothIndex) >= materials.size()) continue;
        meshRenderer->setSharedMaterial(engine::loadMaterial(materials[size_t(d.clothIndex)]));
        if (d.hairIndex >= 0 && size_t(d.hairIndex) < hairs.size() && hairs[size_t(d.hairIndex)])
            hairs[size_t(d.hairIndex)]->setActive(true);
    }
}

int LevelManager::Level() const {
    return engine::Engine::current().store().getInt("SelectedLevel", 0);
}

void LevelManager::onEnable() {
    // Index 10 is the eleventh entry, so a list of ten or fewer does nothing.
    if (AllCheractors.size() <= 10 || !Player) return;
    const engine::GameObject* model = AllCheractors[10].get();
    if (!model) return;
    engine::GameObject* copy = engine::world().instantiate(*model, &Player->transform());
    // This sets the world position, not the local one: the copy starts at the world origin
    // wherever the player stands.
    copy->transform().setPosition({0.f, 0.f, 0.f});
    copy->transform().setRotation(engine::identityRotation());
}
