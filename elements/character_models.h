#pragma once
// The small components the character models carry: their skis, their hair and cloth
// variants, and the extra model a level shows.

#include "engine/engine.h"
#include "engine/material.h"

#include <string>
#include <vector>

/// Hides the ski of a character model when it is shown.
class SkinInfo : public engine::Component {
public:
    engine::Ref<engine::GameObject> SkiObject;
    void visitFields(engine::FieldVisitor& v) override { v.field("SkiObject", SkiObject); }

protected:
    void onEnable() override {
        if (SkiObject) SkiObject->setActive(false);
    }
};

struct GirlData {
    int hairIndex = 0;
    int clothIndex = 0;
    void visitFields(engine::FieldVisitor& v) {
        v.field("hairIndex", hairIndex);
        v.field("clothIndex", clothIndex);
    }
};

/// A girl model that can wear several hair and cloth combinations.
class multigirl : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> hairs;
    std::vector<std::string> materials;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::vector<GirlData> girlDatas;

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onEnable() override;
};

/// Puts the eleventh character model under the player when shown.
class LevelManager : public engine::Component {
public:
    std::vector<engine::AssetRef<engine::GameObject>> AllCheractors;
    engine::Ref<engine::GameObject> Player;
    /// The stored "SelectedLevel".
    int Level() const;

    void visitFields(engine::FieldVisitor& v) override {
        v.field("AllCheractors", AllCheractors);
        v.field("Player", Player);
    }

protected:
    void onEnable() override;
};
