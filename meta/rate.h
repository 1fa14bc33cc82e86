#pragma once
// The rating prompt: shown once in the life of an install, on level 8. Four or five stars
// open the game's page in the app store; fewer are thanked with a toast.

#include "engine/engine.h"
#include "engine/handlers.h"

#include <string>

class Rate : public engine::Component {
public:
    static constexpr const char* RATE_SHOWED_KEY = "RATE_SHOWED_KEY";
    static constexpr int kPromptLevel = 8;
    /// The setting that holds the store page address without the app's identifier.
    static constexpr const char* kStorePagePrefixSetting = "storePagePrefix";

    /// The row of five stars: child i is star i, its child 0 the star's lit picture.
    engine::Ref<engine::Transform> starGroup;
    /// The prompt's visible body.
    engine::Ref<engine::GameObject> content;
    /// The star last pressed, from 0.
    int result = 0;

    void OnStarClick(int index);
    void OnRateClick();
    /// The store page of this app: the prefix setting followed by the app's identifier.
    static std::string StorePage();

    void visitFields(engine::FieldVisitor& v) override {
        v.field("starGroup", starGroup);
        v.field("content", content);
    }
    /// "OnRateClick" for the send button; each star's button is bound to OnStarClick with
    /// its own index when the prompt starts.
    void visitHandlers(engine::HandlerVisitor& v) override;

protected:
    void onStart() override;
};
