/*
 * The choice to show the prompt is made once, at start, from a stored flag and the player's level.
 * A star press only records its index and repaints the row. The send button then hides the prompt,
 * sets the flag and acts on the last index recorded.
 */
#include "meta/rate.h"

#include "engine/ui/button.h"
#include "meta/profile.h"
#include "services/utils.h"

ENGINE_REGISTER_COMPONENT(Rate, "Rate");

void Rate::visitHandlers(engine::HandlerVisitor& v) {
    v.handler("OnRateClick", [this] { OnRateClick(); });
}

void Rate::onStart() {
    // An absent flag reads as -1, and 0 counts the same; only a value above 0 hides the prompt.
    bool show = engine::Engine::current().store().getInt(RATE_SHOWED_KEY, -1) <= 0 &&
                Profile::Instance()->Level() == kPromptLevel;
    if (engine::GameObject* body = content.get()) body->setActive(show);
    engine::Transform* stars = starGroup.get();
    if (!stars) return;
    engine::Ref<Rate> self(this);
    for (int i = 0; i < stars->childCount(); ++i)
        if (auto* button = stars->child(i)->gameObject().getComponent<engine::ui::Button>())
            button->addClickHandler([self, i] {
                if (self) self->OnStarClick(i);
            });
}

void Rate::OnStarClick(int index) {
    result = index;
    engine::Transform* stars = starGroup.get();
    if (!stars) return;
    for (int i = 0; i < stars->childCount(); ++i) {
        engine::Transform* star = stars->child(i);
        if (star->childCount() == 0) continue;
        // Pressing star 2 lights stars 0 to 2 and darkens 3 and 4.
        star->child(0)->gameObject().setActive(i <= index);
    }
}

void Rate::OnRateClick() {
    gameObject().setActive(false);
    engine::Engine::current().store().setInt(RATE_SHOWED_KEY, 1);
    // Indices start at 0: the third star gives 2 and a toast, the fourth gives 3 and the store
    // page.
    if (result < 3) {
        kestrum::Utils::Toast("Thank for rating!");
        return;
    }
    engine::Engine& e = engine::Engine::current();
    if (e.app().setting(kStorePagePrefixSetting).empty()) {
        engine::log::warn("No '{}' setting: the store page is not opened", kStorePagePrefixSetting);
        return;
    }
    e.links().openURL(StorePage());
}

std::string Rate::StorePage() {
    engine::AppInfo& app = engine::Engine::current().app();
    return app.setting(kStorePagePrefixSetting) + app.identifier();
}
