/*
 * Polls the current run on every frame and shows the gem counter and pause button only while it is
 * being played. Show and ShowGems compare with the last state, so an unchanged frame touches no
 * object.
 */
#include "meta/run_hud.h"

#include "core/gameplay.h"
#include "engine/tween/tween.h"

#include <string>

namespace tw = engine::tween;

ENGINE_REGISTER_COMPONENT(RunHud, "RunHud");

namespace {
constexpr float kPopScale = 1.3f;
constexpr float kPopTime = 0.25f;
}  // namespace

void RunHud::visitFields(engine::FieldVisitor& v) {
    v.field("gems", gems);
    v.field("gemText", gemText);
    v.field("pauseButton", pauseButton);
}

void RunHud::onStart() {
    // `shown_` starts true, so this first call gets past the comparison and really hides both
    // objects.
    Show(false);
}

void RunHud::Show(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    if (gems) gems->setActive(shown);
    if (pauseButton) pauseButton->setActive(shown);
}

void RunHud::ShowGems(int earned) {
    if (earned == shownGems_) return;
    // The initial -1 keeps the first count from popping, and a fall back to 0 in a new run doesn't
    // pop either.
    bool grew = shownGems_ >= 0 && earned > shownGems_;
    shownGems_ = earned;
    if (gemText) gemText->text = std::to_string(earned);
    if (grew && gems) {
        engine::Transform& t = gems->transform();
        // A pop still running would go on writing the scale, so it is stopped before the new one
        // starts from 1.3.
        tw::killAll(t);
        t.setLocalScale(engine::Vec3(kPopScale));
        tw::scaleTo(t, 1.f, kPopTime).setEase(tw::Ease::OutBack);
    }
}

void RunHud::onFrame() {
    Gameplay* game = Gameplay::Instance;
    bool playing = game && game->IsPlaying();
    Show(playing);
    // Integer division drops the rest: an EarnedGem of 57 shows 5.
    if (playing) ShowGems(game->EarnedGem / 10);
}
