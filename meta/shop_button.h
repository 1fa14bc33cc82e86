#pragma once
// The home screen's way into the shop, with a notice badge while a skin waits to be worn.

#include "engine/engine.h"

class ShopButton : public engine::Component {
public:
    /// The notice badge.
    engine::Ref<engine::GameObject> noticeAnimation;

    /// The shield for 1.5 s, then the shop replaces every scene.
    void OpenShop();

    void visitFields(engine::FieldVisitor& v) override;
    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onEnable() override;
};
