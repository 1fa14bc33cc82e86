// The result screen's layout as a player sees it in a tall (9:16) and a wide (16:9) window:
// nothing but the title in the title's place and nothing of the run behind it, every text
// big enough to read, the next skin's picture uncovered, and the plain collect as much a
// button as the one that asks for a video.

#include "support/colour_contrast.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "meta/result_scene.h"
#include "rooms_fixture.h"

#include <cmath>

namespace {

using engine::ui::Widget;

using testing_support::contrast;

bool overlap(const engine::ui::ScreenRect& a, const engine::ui::ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

/// Whether the widget draws anything: a visible image or a text with letters.
bool draws(const Widget& w) {
    if (w.alpha <= 0.f || w.rect.size().x <= 0.f || w.rect.size().y <= 0.f) return false;
    if (const auto* text = w.object->getComponent<engine::ui::Text>();
        text && text->isActiveAndEnabled() && !text->text.empty() && text->color.a > 0.f)
        return true;
    const auto* image = w.object->getComponent<engine::ui::Image>();
    return image && image->isActiveAndEnabled() && image->color.a > 0.f;
}

struct Window {
    const char* name;
    engine::Vec2 size;
    friend void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }
};

class ResultLayout : public testing_support::RoomsTest,
                     public ::testing::WithParamInterface<Window> {
protected:
    /// The screen on its own (the sample figures of a screen without a run), settled.
    void openAt(engine::Vec2 size) {
        engine->input().mutableState().screenSize = size;
        open("Result");
        seconds(2.5f);  // the plain collect has popped in
        scene = world().findObjectOfType<ResultScene>();
        ASSERT_TRUE(scene);
    }
    std::vector<Widget> widgets() {
        std::vector<Widget> all, drawn;
        engine::ui::collectWidgets(world(), engine->input().screenSize(), all);
        for (const Widget& w : all)
            if (draws(w)) drawn.push_back(w);
        return drawn;
    }
    const Widget& widget(const std::vector<Widget>& all, const std::string& path) {
        const engine::GameObject* o = find(path);
        EXPECT_TRUE(o) << path;
        for (const Widget& w : all)
            if (w.object == o) return w;
        ADD_FAILURE() << path << " draws nothing";
        return all.front();
    }
    ResultScene* scene = nullptr;
};

TEST_P(ResultLayout, TheTitleStandsAloneOverABackdropThatHidesTheRun) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        openAt(GetParam().size);
        scene->winGroup->setActive(won);
        scene->loseGroup->setActive(!won);
        step();
        const std::vector<Widget> all = widgets();
        ASSERT_GT(all.size(), 10u);
        const Widget& backdrop = widget(all, "ResultCanvas/Dim");
        const Widget& title = widget(all, won ? "ResultCanvas/Win/Title" : "ResultCanvas/Lose/Title");
        // Drawn first, over the whole screen, opaque: nothing of the finish shows through.
        EXPECT_EQ(all.front().object, backdrop.object);
        EXPECT_FLOAT_EQ(backdrop.object->getComponent<engine::ui::Image>()->color.a * backdrop.alpha, 1.f);
        EXPECT_LE(backdrop.rect.min.x, 0.f);
        EXPECT_LE(backdrop.rect.min.y, 0.f);
        EXPECT_GE(backdrop.rect.max.x, GetParam().size.x);
        EXPECT_GE(backdrop.rect.max.y, GetParam().size.y);
        for (const Widget& w : all) {
            if (w.object == backdrop.object || w.object == title.object) continue;
            EXPECT_FALSE(overlap(w.rect, title.rect)) << w.object->name() << " is in the title's place";
            // Everything lies on the screen.
            EXPECT_GE(w.rect.min.x, -0.5f) << w.object->name();
            EXPECT_GE(w.rect.min.y, -0.5f) << w.object->name();
            EXPECT_LE(w.rect.max.x, GetParam().size.x + 0.5f) << w.object->name();
            EXPECT_LE(w.rect.max.y, GetParam().size.y + 0.5f) << w.object->name();
        }
    }
}

TEST_P(ResultLayout, EveryTextIsBigEnoughToRead) {
    // Small windows of either shape: 360 x 640 and 1280 x 720 pixels.
    const engine::Vec2 size = GetParam().size.x < GetParam().size.y ? engine::Vec2(360.f, 640.f)
                                                                    : engine::Vec2(1280.f, 720.f);
    for (bool won : {true, false}) {
        openAt(size);
        scene->winGroup->setActive(won);
        scene->loseGroup->setActive(!won);
        step();
        int texts = 0;
        for (const Widget& w : widgets()) {
            const auto* text = w.object->getComponent<engine::ui::Text>();
            if (!text) continue;
            ++texts;
            EXPECT_GE(text->fontSize * w.pixelsPerUnit.y, 16.f)
                << w.object->name() << ": \"" << text->text << "\"";
        }
        EXPECT_GE(texts, 5);
    }
}

TEST_P(ResultLayout, ThePlainCollectIsAButtonAsBigAsTheVideoOneAndEveryLabelReads) {
    openAt(GetParam().size);
    const std::vector<Widget> all = widgets();
    const Widget& collect = widget(all, "ResultCanvas/Win/Collect");
    const Widget& video = widget(all, "ResultCanvas/Win/XGem");
    EXPECT_TRUE(collect.object->getComponent<engine::ui::Button>()->interactable);
    EXPECT_GE(collect.rect.size().x, video.rect.size().x - 0.5f);
    EXPECT_GE(collect.rect.size().y, video.rect.size().y - 0.5f);

    const engine::Color backdrop = find("ResultCanvas/Dim")->getComponent<engine::ui::Image>()->color;
    for (const char* button : {"ResultCanvas/Win/Collect", "ResultCanvas/Win/XGem",
                               "ResultCanvas/Lose/Skip", "ResultCanvas/Lose/Retry"}) {
        SCOPED_TRACE(button);
        scene->winGroup->setActive(std::string(button).find("/Win/") != std::string::npos);
        scene->loseGroup->setActive(!scene->winGroup->activeSelf());
        const engine::GameObject* face = find(button);
        ASSERT_TRUE(face);
        engine::Color c = face->getComponent<engine::ui::Image>()->color;
        engine::Color drawn{c.r * c.a + backdrop.r * (1.f - c.a), c.g * c.a + backdrop.g * (1.f - c.a),
                            c.b * c.a + backdrop.b * (1.f - c.a)};
        for (const engine::ui::Text* label : face->getComponentsInChildren<engine::ui::Text>()) {
            // A label on a backing of its own reads against that backing.
            const auto* own = label->gameObject().getComponent<engine::ui::Image>();
            EXPECT_GE(contrast(label->color, own ? own->color : drawn), 4.5f) << label->text;
        }
    }
}

TEST_P(ResultLayout, TheNextSkinsPictureShowsWithNothingOverIt) {
    openAt(GetParam().size);
    // A fresh player's next skin is the second of the list, which has a picture.
    EXPECT_EQ(scene->fillSkin->sprite, "Skins/Preview/Corgi");
    EXPECT_EQ(scene->fillSkin->gameObject().parent()->getComponent<engine::ui::Image>()->sprite,
              "Skins/Preview/Corgi");
    ASSERT_TRUE(scene->skinPlaceholder);
    EXPECT_FALSE(scene->skinPlaceholder->activeInHierarchy());
    // The filled part in the picture's own colours.
    EXPECT_EQ(scene->fillSkin->color, engine::Color::white());
}

INSTANTIATE_TEST_SUITE_P(Windows, ResultLayout,
                         ::testing::Values(Window{"Tall", {1080.f, 1920.f}},
                                           Window{"Wide", {1920.f, 1080.f}}),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
