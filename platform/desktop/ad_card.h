#pragma once
// The simulated video ad on screen: a full-window card of the engine's UI widgets, kept
// across scene loads and drawn over every screen. It says that the ad is simulated, what a
// rewarded one pays for, how many seconds are left (in words and on a bar), and has a close
// button that always works. It counts real time, so it runs while the game is frozen.

#include "engine/engine.h"
#include "engine/ui/widgets.h"

#include <functional>

namespace platform::desktop {

class AdCard final : public engine::Component {
public:
    /// How the card ended: Finished when its time ran out, Skipped by the close button,
    /// Failed when it was torn down on screen (the app closing).
    using Ended = std::function<void(engine::AdResult)>;

    /// Puts a card up for `seconds` of real time; `ended` is told once.
    static AdCard& open(bool rewarded, float seconds, Ended ended);
    /// Takes the card down without telling anyone.
    void dismiss();

    void onFrame() override;

protected:
    void onDestroy() override;

private:
    void build();
    void end(engine::AdResult result);

    bool rewarded_ = false;
    double startsAt_ = 0.0;
    double seconds_ = 0.0;
    int shownSeconds_ = -1;
    Ended ended_;
    engine::Ref<engine::ui::Text> countdown_;
    engine::Ref<engine::ui::Image> bar_;
};

}  // namespace platform::desktop
