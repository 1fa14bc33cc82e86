#pragma once
// The two elements of the blob family: a pickup that raises the wealth meter, and a gate that
// only the blob body reacts to. Both take the look of the blob's bubble.

#include "elements/element.h"
#include "engine/collider.h"
#include "engine/material.h"

class BlobElement : public Element {
public:
    engine::Ref<engine::MeshRenderer> render;

    void Init() override {}
    /// Hidden first, then 10 wealth points and the pickup sound; a part of the blob body
    /// picking it up also puts a lost part back (or the body grows).
    void OnHit(IPlayerCollider* collider) override;
    void ManualValidate() override { Init(); }
    void SetMaterial(std::shared_ptr<engine::Material> mat);

    void visitFields(engine::FieldVisitor& v) override;
};

class GateElement : public Element {
public:
    engine::Ref<engine::GameObject> blobModel;
    engine::Ref<engine::GameObject> maceModel;
    engine::Ref<engine::MeshRenderer> render;
    engine::Ref<engine::Collider> hitCollider;

    /// Finds its contact shape; shows the growing model, hides the harmful one.
    void Init() override;
    /// Only a part of a blob body counts, once: the blob grows by 0.2 through the growing
    /// model, shrinks by 0.2 through the harmful one. The player's own relay never changes a
    /// gate.
    void OnHit(IPlayerCollider* collider) override;
    void SetMaterial(std::shared_ptr<engine::Material> mat);

    void visitFields(engine::FieldVisitor& v) override;
};
