// What the desktop renderer draws for small scenes made in code, read back from its picture:
// filled bars, faded and disabled widgets, lit, glowing and fogged shapes, and which
// cameras draw.

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/widgets.h"
#include "platform/desktop/offscreen_canvas.h"
#include "platform/temp_dir.h"
#include "support/engine_fixture.h"

#include <stb/stb_image.h>

#include <cstdlib>

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

// The picture is 100 by 100 pixels. at() and greenPixels() have 100 written into them, so they
// must change together with this size.
constexpr Vec2 kSize{100.f, 100.f};

struct Rgb {
    int r, g, b;
};

class RendererTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL picks its video driver when it starts, so the variable has to be set before the
        // canvas is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine->input().mutableState().screenSize = kSize;
        std::string why;
        canvas = platform::desktop::OffscreenCanvas::open(*engine, why);
        // A skip in SetUp() leaves out the test's body, but TearDown() still runs, then with a
        // null canvas.
        if (!canvas) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
    }
    void TearDown() override {
        // The canvas was opened on the engine, so it is released before the base class tears down.
        canvas.reset();
        unsetenv("SDL_VIDEODRIVER");
        EngineTest::TearDown();
    }

    /// Steps one frame and draws it; pixels are read from the top left.
    void draw() {
        step();
        auto file = dir / "frame.png";
        // The ASSERT macros leave the function they stand in, which is why draw() returns void and
        // hands its result over in `pixels`.
        ASSERT_TRUE(canvas->capture(kSize, file));
        int w = 0, h = 0, n = 0;
        // The last argument asks for three channels whatever the file holds, so the buffer is w *
        // h * 3 bytes; `n` only reports the file's own count.
        unsigned char* p = stbi_load(file.string().c_str(), &w, &h, &n, 3);
        ASSERT_NE(p, nullptr);
        pixels.assign(p, p + size_t(w) * size_t(h) * 3);
        stbi_image_free(p);
    }
    Rgb at(int x, int y) const {
        // Rows follow each other with three bytes a pixel: at(25, 20) starts at byte (20 * 100 +
        // 25) * 3 = 6075. Both coordinates must lie in 0..99, and draw() must have filled `pixels`
        // before.
        const unsigned char* p = &pixels[(size_t(y) * 100 + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }

    engine::GameObject* screen() {
        auto* root = make("Canvas");
        // With the root as large as the picture, one unit is one pixel and a child at (0, 0) sits
        // in the middle. A child at x -25 is therefore sampled at pixel 25.
        root->addComponent<ui::UIRect>()->sizeDelta = kSize;
        return root;
    }
    engine::GameObject* image(engine::GameObject* parent, Vec2 position, Vec2 size, Color c) {
        auto* o = make("Image", parent);
        auto* rect = o->addComponent<ui::UIRect>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        o->addComponent<ui::Image>()->color = c;
        return o;
    }
    engine::Camera* camera(Color background) {
        auto* o = make("Camera");
        auto* c = o->addComponent<engine::Camera>();
        c->clearMode = engine::ClearMode::SolidColor;
        c->backgroundColor = background;
        return c;
    }
    engine::GameObject* cube(Vec3 position, Color color, float emission) {
        auto* o = make("Cube");
        o->transform().setPosition(position);
        o->addComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Cube;
        // Each cube gets a material of its own, so two cubes in one scene can differ in colour and
        // emission.
        auto m = std::make_shared<engine::Material>();
        m->color = color;
        m->emission = emission;
        o->addComponent<engine::MeshRenderer>()->setSharedMaterial(m);
        return o;
    }

    std::unique_ptr<platform::desktop::OffscreenCanvas> canvas;
    testing_support::TempDir dir;
    std::vector<unsigned char> pixels;
};

TEST_F(RendererTest, AFilledBarShowsOnlyItsFilledShareFromTheLeft) {
    auto* bar = image(screen(), {0.f, 30.f}, {80.f, 20.f}, {1.f, 0.f, 0.f, 1.f});
    auto* img = bar->getComponent<ui::Image>();
    img->imageType = ui::ImageType::Filled;
    // Half of 80 leaves x 10..50 filled, so the sample at 25 is inside the fill and the one at 75
    // is in the empty part.
    img->fillAmount = 0.5f;
    draw();
    // The bar spans x 10..90 and, 30 units above the middle, y 10..30 from the top.
    Rgb left = at(25, 20), right = at(75, 20);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 40);
    EXPECT_LT(right.r, 60) << "the unfilled half is drawn";
}

TEST_F(RendererTest, ACanvasGroupFadesItsWidgetsAndAZeroAlphaHidesThem) {
    auto* root = screen();
    auto* faded = make("Faded", root);
    // The group sits on the parent, which has no image itself, so the fade has to reach the child
    // to be seen.
    faded->addComponent<ui::CanvasGroup>()->alpha = 0.5f;
    image(faded, {-25.f, 0.f}, {40.f, 40.f}, Color::white());
    auto* hidden = make("Hidden", root);
    hidden->addComponent<ui::CanvasGroup>()->alpha = 0.f;
    image(hidden, {25.f, 0.f}, {40.f, 40.f}, Color::white());
    draw();
    // The squares cover y 30..70, so (50, 5) shows the bare background whatever its colour is.
    Rgb background = at(50, 5), half = at(25, 50), none = at(75, 50);
    // White at half alpha lands midway between 255 and the background: over a red of 55 it would
    // be (255 + 55) / 2 = 155. The margin of 12 allows for rounding and blending differences.
    EXPECT_NEAR(half.r, (255 + background.r) / 2, 12);
    EXPECT_EQ(none.r, background.r);
    EXPECT_EQ(none.b, background.b);
}

TEST_F(RendererTest, AButtonThatCannotBePressedLooksWashedOut) {
    auto* root = screen();
    auto* live = image(root, {-25.f, 0.f}, {40.f, 40.f}, {0.1f, 0.3f, 1.f, 1.f});
    live->addComponent<ui::Button>();
    auto* off = image(root, {25.f, 0.f}, {40.f, 40.f}, {0.1f, 0.3f, 1.f, 1.f});
    off->addComponent<ui::Button>()->interactable = false;
    draw();
    Rgb a = at(25, 50), b = at(75, 50);
    // Blue minus red measures how strong the colour is. The full colour gives about 255 - 25 = 230
    // and a grey gives 0, so the disabled button must lose over half of the live one's gap.
    EXPECT_GT(a.b - a.r, 180);
    EXPECT_LT(b.b - b.r, (a.b - a.r) / 2) << "the disabled button keeps its colour";
}

TEST_F(RendererTest, AGlowingShapeShowsItsColourAndALitOneDependsOnTheLight) {
    camera(Color::black());
    cube({-0.7f, 0.f, 3.f}, {0.f, 1.f, 0.f, 1.f}, 1.f);
    cube({0.7f, 0.f, 3.f}, {0.f, 1.f, 0.f, 1.f}, 0.f);
    // With no ambient light and no Light in the scene yet, only emission can brighten a cube.
    engine->renderSettings().ambientLight = Color::black();
    draw();
    // Left in the picture is -x: the glowing cube.
    Rgb glowing = at(25, 50), unlitInTheDark = at(75, 50);
    EXPECT_GT(glowing.g, 240);
    EXPECT_LT(glowing.r, 15);

    auto* sun = make("Sun");
    sun->transform().setEulerAngles({0.f, 0.f, 0.f});  // shining along +z, onto the faces seen
    sun->addComponent<engine::Light>()->intensity = 1.f;
    // The same scene is drawn again with only the sun added. at() returned copies, so
    // `unlitInTheDark` keeps its value when `pixels` is replaced.
    draw();
    Rgb lit = at(75, 50);
    EXPECT_GT(lit.g, unlitInTheDark.g + 100);
}

TEST_F(RendererTest, ThickFogTurnsAFarShapeIntoTheFogColour) {
    camera(Color::black());
    // The cube is scaled up so that it still covers the middle of the picture from 40 units away.
    // Its full emission would show white without fog.
    cube({0.f, 0.f, 40.f}, Color::white(), 1.f)->transform().setLocalScale(Vec3(20.f));
    auto& settings = engine->renderSettings();
    settings.fog = true;
    settings.fogMode = engine::FogMode::Exponential;
    settings.fogDensity = 0.5f;
    settings.fogColor = {1.f, 0.f, 1.f, 1.f};
    draw();
    Rgb c = at(50, 50);
    // The background is black and the cube white, so high red with almost no green can only be the
    // magenta fog.
    EXPECT_GT(c.r, 240);
    EXPECT_LT(c.g, 15);
}

TEST_F(RendererTest, OnlyEnabledCamerasDrawAndOneThatOnlyClearsDepthDrawsOverTheOthers) {
    engine::Camera* off = camera({1.f, 0.f, 0.f, 1.f});
    off->setEnabled(false);
    engine::Camera* over = camera(Color::black());
    // The black set on this camera must not be painted, because DepthOnly leaves the colours
    // already in the picture.
    over->clearMode = engine::ClearMode::DepthOnly;
    engine::Camera* first = camera({0.f, 0.f, 1.f, 1.f});
    (void)first;
    cube({0.f, 0.f, 3.f}, Color::white(), 1.f);
    draw();
    EXPECT_GT(at(5, 5).b, 240) << "the clearing camera's background";
    EXPECT_LT(at(5, 5).r, 15) << "a disabled camera drew";
    // Neither the blue nor the red background has any green, so green in the middle proves that
    // the cube was drawn.
    EXPECT_GT(at(50, 50).g, 240);
}

TEST_F(RendererTest, AFullScreenPanelHidesTheWorldOnlyWhenItIsOpaque) {
    camera(Color::black());
    cube({0.f, 0.f, 3.f}, {0.f, 1.f, 0.f, 1.f}, 1.f);
    // At 120 units the panel reaches past the picture's edges. Its half alpha mixes blue and green
    // to about 127 each, above the limit of 100 for both.
    auto* panel = image(screen(), {0.f, 0.f}, {120.f, 120.f}, {0.f, 0.f, 1.f, 0.5f});
    draw();
    Rgb seeThrough = at(50, 50);
    EXPECT_GT(seeThrough.g, 100) << "the world behind a see-through panel is missing";
    EXPECT_GT(seeThrough.b, 100);
    panel->getComponent<ui::Image>()->color.a = 1.f;
    draw();
    Rgb covered = at(50, 50);
    EXPECT_LT(covered.g, 10);
    EXPECT_GT(covered.b, 240);
}

TEST_F(RendererTest, APlayedEffectSendsUpParticlesInItsStartColour) {
    camera(Color::black());
    auto* o = make("Effect");
    o->transform().setPosition({0.f, -1.5f, 4.f});
    auto* effect = o->addComponent<engine::ParticleSystem>();
    effect->startColor = {0.f, 1.f, 0.f, 1.f};
    // Counts pixels of the latest picture that are clearly green; the limit on red keeps white and
    // yellow ones out.
    auto greenPixels = [&] {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) n += at(x, y).g > 100 && at(x, y).r < 60;
        return n;
    };
    draw();
    EXPECT_EQ(greenPixels(), 0) << "particles before the effect played";
    effect->play();
    // Each draw() also steps a frame, which gives the effect time to send out particles. Only the
    // last picture is counted.
    for (int i = 0; i < 5; ++i) draw();
    EXPECT_GT(greenPixels(), 20);
}

}  // namespace
