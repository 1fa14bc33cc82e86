// Scenery themes, the choice of the level asset by level number, a level's fog, camera and
// light overrides, and the scrolling water.

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "support/engine_fixture.h"
#include "support/vector_expect.h"
#include "track/asset_manager.h"
#include "track/environment.h"
#include "track/environment_settings.h"
#include "track/water_scroll.h"

#include <cmath>

namespace {

using engine::Vec3;
using testing_support::EngineTest;

// The cycle counts from one, so 10 and 20 give asset 10, where a plain remainder by ten would give
// 0. Level 25 gives 5, and 11 starts over at 1. Level 0 lies outside the cycle and stays 0.
TEST(AssetManagerLevels, LevelNumbersCycleThroughTheTenAssets) {
    struct Case {
        int level, asset;
    };
    for (Case c : {Case{1, 1}, Case{10, 10}, Case{11, 1}, Case{20, 10}, Case{25, 5}, Case{0, 0}})
        EXPECT_EQ(AssetManager::AssetNumber(c.level), c.asset) << "level " << c.level;
}

// Each call of Shown builds its own part with fresh variants, so several calls in one test don't
// affect each other. The result follows the order of the themes list and reads each variant's own
// active flag.
class ThemeTest : public EngineTest {
protected:
    /// A scenery part with `count` variants; returns which of them show after ActiveTheme.
    std::vector<bool> Shown(int count, EnvironmentTheme theme) {
        engine::GameObject* part = make("Scenery");
        auto* env = part->addComponent<EnvironmentPart>();
        for (int i = 0; i < count; ++i) env->themes.emplace_back(make("Variant", part));
        env->ActiveTheme(theme);
        std::vector<bool> shown;
        for (auto& v : env->themes) shown.push_back(v->activeSelf());
        return shown;
    }
};

// ConeAbstract and Water both select index 3, so a list of four serves both. With three variants
// that index equals the list's size, and the theme must hide everything instead of reading past
// the end.
TEST_F(ThemeTest, ExactlyTheThemesVariantShowsAndWaterSharesTheFourth) {
    using V = std::vector<bool>;
    EXPECT_EQ(Shown(4, EnvironmentTheme::BlueCity), (V{true, false, false, false}));
    EXPECT_EQ(Shown(4, EnvironmentTheme::Abstract), (V{false, false, true, false}));
    EXPECT_EQ(Shown(4, EnvironmentTheme::ConeAbstract), (V{false, false, false, true}));
    EXPECT_EQ(Shown(4, EnvironmentTheme::Water), (V{false, false, false, true}));
    // A variant beyond the list leaves every variant hidden.
    EXPECT_EQ(Shown(3, EnvironmentTheme::Water), (V{false, false, false}));
    // The single variant is hidden too: the first one is no fallback for a theme whose own variant
    // is absent.
    EXPECT_EQ(Shown(1, EnvironmentTheme::PurpleCity), (V{false}));
}

// The helpers only build the scene. The settings take effect at the first step, so a test can
// still change the returned component before then.
class EnvironmentSettingsTest : public EngineTest {
protected:
    // The position differs from the template's, so both a move and the lack of one can be seen.
    engine::Camera* MainCamera() {
        engine::GameObject* o = make("Main Camera");
        o->transform().setPosition({1.f, 2.f, 3.f});
        auto* c = o->addComponent<engine::Camera>();
        c->isMain = true;
        return c;
    }
    // The level stands at z 100 so that the template's world and local positions differ: local z
    // -2 becomes world z 98. Copying the local position by mistake would fail the test.
    EnvironmentSettings* Settings(bool withCamera) {
        engine::GameObject* level = make("Level");
        level->transform().setPosition({0.f, 0.f, 100.f});
        auto* s = level->addComponent<EnvironmentSettings>();
        s->fog = true;
        s->fogColor = {0.2f, 0.3f, 0.4f, 1.f};
        s->fogMode = engine::FogMode::ExponentialSquared;
        s->fogStart = 12.f;
        s->fogEnd = 80.f;
        s->fogDensity = 0.02f;
        s->overrideCanmeraSettings = true;
        if (withCamera) {
            // The holder puts the template two levels below the settings, so looking only at
            // direct children would miss it.
            engine::GameObject* t = make("Template", make("Holder", level));
            t->setActive(false);  // found also when inactive
            t->transform().setLocalPosition({0.f, 5.f, -2.f});
            t->transform().setLocalEulerAngles({25.f, 0.f, 0.f});
            auto* c = t->addComponent<engine::Camera>();
            // The component is disabled as well as its object, and its values must still be
            // copied.
            c->setEnabled(false);
            c->fieldOfView = 72.f;
            c->nearClipPlane = 0.5f;
            c->farClipPlane = 250.f;
            c->clearMode = engine::ClearMode::SolidColor;
            c->backgroundColor = {0.9f, 0.8f, 0.7f, 1.f};
        }
        return s;
    }
};

TEST_F(EnvironmentSettingsTest, AtStartTheFogAndTheTemplateCameraAreApplied) {
    engine::Camera* main = MainCamera();
    EnvironmentSettings* s = Settings(true);
    step();
    const engine::RenderSettings& r = engine->renderSettings();
    EXPECT_TRUE(r.fog);
    EXPECT_EQ(r.fogColor, engine::Color(0.2f, 0.3f, 0.4f, 1.f));
    EXPECT_EQ(r.fogMode, engine::FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(r.fogStartDistance, 12.f);
    EXPECT_FLOAT_EQ(r.fogEndDistance, 80.f);
    EXPECT_FLOAT_EQ(r.fogDensity, 0.02f);

    // Settings() never assigns this field, so a value here shows that the component found the
    // template by itself.
    ASSERT_TRUE(s->cameraConfig);
    // The template's world position (level at z 100) and its local rotation.
    testing_support::expectNear(main->transform().position(), {0.f, 5.f, 98.f}, 1e-4f);
    EXPECT_LT(engine::angleBetween(main->transform().localRotation(),
                                   engine::eulerToQuat({25.f, 0.f, 0.f})),
              0.01f);
    EXPECT_FLOAT_EQ(main->fieldOfView, 72.f);
    EXPECT_FLOAT_EQ(main->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(main->farClipPlane, 250.f);
    EXPECT_EQ(main->clearMode, engine::ClearMode::SolidColor);
    EXPECT_EQ(main->backgroundColor, engine::Color(0.9f, 0.8f, 0.7f, 1.f));
}

TEST_F(EnvironmentSettingsTest, WithoutATemplateCameraOnlyTheFogChanges) {
    engine::Camera* main = MainCamera();
    // MainCamera sets no field of view or background, so a default-made camera holds the values to
    // expect.
    const engine::Camera before;
    // The camera override is still on here; the absent template alone must keep the main camera as
    // it was.
    Settings(false);
    step();
    EXPECT_FLOAT_EQ(engine->renderSettings().fogStartDistance, 12.f);
    testing_support::expectNear(main->transform().position(), {1.f, 2.f, 3.f}, 0.f);
    EXPECT_FLOAT_EQ(main->fieldOfView, before.fieldOfView);
    EXPECT_EQ(main->backgroundColor, before.backgroundColor);
}

TEST_F(EnvironmentSettingsTest, TheCameraOverrideOffLeavesTheCameraAlone) {
    engine::Camera* main = MainCamera();
    EnvironmentSettings* s = Settings(true);
    // This has to come before the first step, which is when the camera would be overridden.
    s->overrideCanmeraSettings = false;
    step();
    EXPECT_FLOAT_EQ(main->fieldOfView, engine::Camera().fieldOfView);
    testing_support::expectNear(main->transform().position(), {1.f, 2.f, 3.f}, 0.f);
}

// The light is copied only by an explicit call with the override on; each condition is tried alone
// before both are met.
TEST_F(EnvironmentSettingsTest, LightSettingsAreCopiedOnlyWhenAskedAndOverridden) {
    EnvironmentSettings* s = Settings(false);
    engine::GameObject* t = make("LightTemplate", &s->gameObject());
    t->transform().setLocalEulerAngles({40.f, 30.f, 0.f});
    auto* from = t->addComponent<engine::Light>();
    from->color = {1.f, 0.5f, 0.25f, 1.f};
    from->intensity = 0.6f;
    engine::Light* sun = make("Sun")->addComponent<engine::Light>();

    const engine::Color unchanged = sun->color;
    step();  // starting applies no light
    EXPECT_EQ(sun->color, unchanged);
    s->ApplyLightSettings(sun);  // the override is off
    EXPECT_EQ(sun->color, unchanged);

    // Switched on after the start, so the flag has to be read at the time of the call.
    s->overrideLightSettings = true;
    s->ApplyLightSettings(nullptr);  // no light given: nothing
    s->ApplyLightSettings(sun);
    EXPECT_EQ(sun->color, engine::Color(1.f, 0.5f, 0.25f, 1.f));
    EXPECT_FLOAT_EQ(sun->intensity, 0.6f);
    EXPECT_LT(engine::angleBetween(sun->transform().localRotation(),
                                   engine::eulerToQuat({40.f, 30.f, 0.f})),
              0.01f);
}

// The two materials differ in whether they have a second texture, which decides how much there is
// to scroll.
class WaterScrollTest : public EngineTest {
protected:
    void SetUp() override {
        start(content.root());
        content.write("Materials/Water.json",
                      R"({"color": [0, 0, 1, 1],
                          "textures": {"_MainTex": "Textures/A", "_MainTex2": "Textures/B"}})");
        content.write("Materials/Plain.json", R"({"textures": {"_MainTex": "Textures/A"}})");
    }
    WaterScroll* Water(const char* material) {
        engine::GameObject* o = make("Water");
        // The renderer goes on first, so the object already has one when WaterScroll is added.
        o->addComponent<engine::MeshRenderer>()->materials = {material};
        return o->addComponent<WaterScroll>();
    }
    testing_support::TempContent content;
};

// Thirty frames make half a second, so the offsets are speed times 0.5: (0.25, 0.125) for the
// first texture and (-0.5, 1) for the second. The negative speed checks that drift can run
// backwards.
TEST_F(WaterScrollTest, BothTexturesDriftWithTheGameClock) {
    WaterScroll* w = Water("Materials/Water");
    w->scrollSpeed = 0.5f;
    w->scrollSpeedY = 0.25f;
    w->scrollSpeed2 = -1.f;
    w->scrollSpeedY2 = 2.f;
    step(30);
    const float T = 30.f / 60.f;
    engine::Material* m = w->rend->material();
    ASSERT_TRUE(m);
    testing_support::expectNear({m->textures.at("_MainTex").offset, 0.f}, {T * 0.5f, T * 0.25f, 0.f},
                                1e-4f);
    testing_support::expectNear({m->textures.at("_MainTex2").offset, 0.f}, {-T, T * 2.f, 0.f},
                                1e-4f);
    // Without tiling the scales are untouched; the shared material is not changed either.
    EXPECT_EQ(m->textures.at("_MainTex").scale, engine::Vec2(1.f));
    // Loading by name gives the shared material. Its offset is still zero, so the scrolling works
    // on the renderer's own copy and other users of the material don't drift along.
    EXPECT_EQ(engine::loadMaterial("Materials/Water")->textures.at("_MainTex").offset,
              engine::Vec2(0.f));
}

// The y scale is 0.97 - 0.03 * |sin|, so it is 0.97 where the sine is zero and 0.94 where it
// peaks.
TEST_F(WaterScrollTest, TheTilingWaveSwingsBetween094And097) {
    WaterScroll* w = Water("Materials/Water");
    w->Tiling = true;
    // Both start outside the range, so the first sample replaces them.
    float low = 10.f, high = -10.f;
    // 240 frames are 4 seconds, or 20 radians at factor 5, which passes several peaks and zeros.
    // Frame 19 is at 1.583, close to a peak, and frame 113 at 9.417, close to 3 pi, so both limits
    // are met within 0.001.
    for (int f = 1; f <= 240; ++f) {
        step();
        engine::Material* m = w->rend->material();
        float v = m->textures.at("_MainTex").scale.y;
        EXPECT_FLOAT_EQ(m->textures.at("_MainTex").scale.x, 2.f);
        // index has run f frames; the wave of the first texture has the factor 5.
        EXPECT_NEAR(v, 0.97f - 0.03f * std::fabs(std::sin(float(f) / 60.f * 5.f)), 1e-4f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_NEAR(low, 0.94f, 1e-3f);
    EXPECT_NEAR(high, 0.97f, 1e-3f);
}

// Tiling is on so that scrolling and scaling both meet the absent second texture. The count of one
// shows that neither adds an entry for it.
TEST_F(WaterScrollTest, AMaterialWithOneTextureScrollsOnlyThatOne) {
    WaterScroll* w = Water("Materials/Plain");
    w->Tiling = true;
    step(10);
    engine::Material* m = w->rend->material();
    EXPECT_EQ(m->textures.size(), 1u);
    EXPECT_GT(m->textures.at("_MainTex").offset.x, 0.f);
}

}  // namespace
