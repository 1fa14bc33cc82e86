/*
 * Lays out the dots of the chapter that holds the current level and animates the current dot when
 * the level ends. At start, Init takes the level from the profile, derives the chapter from the
 * number of dots, and sets each numbered dot's status and special icon and the line's fill. Later
 * OnLevelEnd finds the current dot by the marker Init left showing.
 */
#include "meta/level_bar.h"

#include "engine/tween/tween.h"
#include "meta/profile.h"

namespace tw = engine::tween;

ENGINE_REGISTER_COMPONENT(LevelBar, "LevelBar");

namespace {
void showChild(engine::Transform& parent, int index, bool shown) {
    if (engine::Transform* c = parent.child(index)) c->gameObject().setActive(shown);
}
}  // namespace

void LevelBar::visitFields(engine::FieldVisitor& v) {
    v.field("canvasGroup", canvasGroup);
    v.field("dotGroup", dotGroup);
    v.field("fill", fill);
    v.field("startAppearLevel", startAppearLevel);
    v.field("dotAmount", dotAmount);
    v.field("chapterIndex", chapterIndex);
}

void LevelBar::onStart() {
    if (Profile* profile = Profile::Instance()) Init(profile->Level());
}

void LevelBar::onEnable() {
    levelWarmup_ =
        EventSubscription::Listen<&LevelBar::OnLevelWarmup>(GameEvent::OnLevelWarmup, this);
    levelStart_ = EventSubscription::Listen<&LevelBar::OnLevelStart>(GameEvent::OnLevelStart, this);
    levelEnd_ = EventSubscription::Listen<&LevelBar::OnLevelEnd>(GameEvent::OnLevelEnd, this);
}

void LevelBar::onDisable() {
    levelWarmup_.reset();
    levelStart_.reset();
    levelEnd_.reset();
}

void LevelBar::Init(int level) {
    gameObject().setActive(level >= startAppearLevel);
    engine::Transform* dots = dotGroup.get();
    if (!dots) {
        engine::log::error("Error: dotGroup is null!");
        return;
    }
    dotAmount = dots->childCount();
    // A bar without dots has no chapters to count.
    if (dotAmount < 1) return;
    // In 64 bits: the chapter of the largest level number has dots numbered beyond it.
    const int64_t before = int64_t(level) - 1;
    // Level 7 with five dots: `before` is 6, so chapterIndex is 1 and the dots read 6 to 10. Dot 1
    // is the current one, dot 4 (number 10) is special, and the line is filled to 1/4 * (6 % 5) =
    // 0.25.
    chapterIndex = static_cast<int>(before / dotAmount);
    for (int i = 0; i < dotAmount; ++i) {
        engine::Transform& dot = *dots->child(i);
        engine::Transform* label = dot.child(3);
        engine::ui::Text* text =
            label ? label->gameObject().getComponent<engine::ui::Text>() : nullptr;
        // A dot without a number text is left as it is, its status included.
        if (!text) continue;
        int64_t number = int64_t(chapterIndex) * dotAmount + i + 1;
        text->text = std::to_string(number);
        SetStatus(dot, number == level ? 2 : number < level ? 1 : 0);
        SetSpecial(dot, number % dotAmount == 0);
    }
    // One dot has no line to fill.
    if (fill && dotAmount > 1)
        fill->fillAmount = (1.f / float(dotAmount - 1)) * float(before % dotAmount);
}

void LevelBar::SetStatus(engine::Transform& dot, int status) {
    // The status is the position of the child to show; the other two are hidden.
    for (int i = 0; i < 3; ++i) showChild(dot, i, status == i);
}

void LevelBar::SetSpecial(engine::Transform& dot, bool isSpecial) {
    showChild(dot, 3, !isSpecial);
    showChild(dot, 4, isSpecial);
}

void LevelBar::OnLevelEnd(GameEvent, engine::Component*, const EventParam&) {
    if (!canvasGroup) return;
    canvasGroup->gameObject().setActive(true);
    engine::Transform* dots = dotGroup.get();
    if (!dots) return;
    for (int i = 0; i < dots->childCount(); ++i) {
        engine::Transform& dot = *dots->child(i);
        engine::Transform* current = dot.child(2);
        // Judged by the marker that shows, not by the profile, so it does not matter if the level
        // number has already gone up.
        if (!current || !current->gameObject().activeSelf()) continue;
        dot.setLocalScale(engine::Vec3(0.9f));
        // The dot may be gone before the delayed tween ends, so the callback tests a reference
        // before it swaps the markers.
        engine::Ref<engine::Transform> done(&dot);
        tw::scaleTo(dot, 1.1f, 0.35f).setDelay(1.f).setEase(tw::Ease::InOutBack).onComplete([done] {
            if (!done) return;
            showChild(*done, 1, true);
            showChild(*done, 2, false);
        });
    }
}
