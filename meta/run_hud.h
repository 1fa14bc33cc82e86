#pragma once
// The run's own corner of the HUD while it is being played: the gems earned so far (the
// run's EarnedGem in whole gems, what the result screen pays before the wealth is added),
// which pop as they grow, and the pause button.

#include "engine/engine.h"
#include "engine/ui/widgets.h"

class RunHud : public engine::Component {
public:
    /// Shown while the run is being played.
    engine::Ref<engine::GameObject> gems;
    engine::Ref<engine::ui::Text> gemText;
    engine::Ref<engine::GameObject> pauseButton;

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onStart() override;
    void onFrame() override;

private:
    void Show(bool shown);
    void ShowGems(int gems);

    bool shown_ = true;
    int shownGems_ = -1;
};
