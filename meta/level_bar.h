#pragma once
// The chapter bar: one dot per level of the current chapter, a line filled up to the current
// level, and the chapter's last dot marked special.

#include "base/event_subscription.h"
#include "engine/ui/widgets.h"

class LevelBar : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    /// Parent of the dots. Each dot's children, by position: 0 level ahead, 1 level done,
    /// 2 current level, 3 the number text, 4 the special icon shown instead of the number.
    engine::Ref<engine::Transform> dotGroup;
    engine::Ref<engine::ui::Image> fill;
    int startAppearLevel = 1;
    int dotAmount = 1;
    int chapterIndex = 0;

    void Init(int level);
    void OnLevelWarmup(GameEvent, engine::Component*, const EventParam&) {}
    void OnLevelStart(GameEvent, engine::Component*, const EventParam&) {}
    /// Animates the current dot to "done".
    void OnLevelEnd(GameEvent, engine::Component* sender, const EventParam& param);
    void SetStatus(engine::Transform& dot, int status);
    void SetSpecial(engine::Transform& dot, bool isSpecial);

    void visitFields(engine::FieldVisitor& v) override;

protected:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    EventSubscription levelWarmup_;
    EventSubscription levelStart_;
    EventSubscription levelEnd_;
};
