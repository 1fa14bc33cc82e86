// The settings screen, the toast and the debug overlay on the desktop: the screen driven by
// SDL mouse events, and the pictures the renderer makes of the toast and the overlay.

#include "engine/ui/layout.h"
#include "engine/ui/widgets.h"
#include "meta/settings.h"
#include "platform/common/sqlite_store.h"
#include "platform/desktop/offscreen_canvas.h"
#include "platform/desktop/sdl_input.h"
#include "platform/headless/widget_path.h"
#include "platform/temp_dir.h"
#include "services/game_debug.h"
#include "support/engine_fixture.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <cstdlib>

namespace {

constexpr engine::Vec2 kScreen{540.f, 960.f};
constexpr const char* kSettingsPanel = "SettingsCanvas/SafeArea/Panel/";

// Takes a point with y counted from the bottom, as widgetCentre gives it: y = 240 on the 960 high
// screen becomes row 720. Motion and button events keep their position in different members of the
// SDL union, so the type decides which one is filled.
SDL_Event mouse(Uint32 type, engine::Vec2 pixels) {
    SDL_Event e{};
    e.type = type;
    // SDL counts window rows from the top.
    int x = int(pixels.x), y = int(kScreen.y - pixels.y);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        // The held button is part of the motion event, which makes it a drag and not a hover.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

/// An engine fed by the desktop's SDL input, on a 540 x 960 window.
class DesktopMouse : public ::testing::Test {
protected:
    void SetUp() override {
        // Both sizes are kScreen, so the one height used for the flip in mouse() holds for every
        // event.
        input.setSizes(kScreen, kScreen, 96.f);
        platform.setStore(&store);
        engine::Services services = platform.services();
        services.input = &input;
        engine = std::make_unique<engine::Engine>(services);
        engine->world().loadScene("SettingsScene");
        engine->run(40);  // started, and the volumes filled
    }
    // A path that is not found fails the test here but still returns a point, so the caller never
    // reads an empty optional.
    engine::Vec2 centre(const std::string& path) {
        auto at = platform::headless::widgetCentre(engine->world(), path, kScreen);
        EXPECT_TRUE(at) << path;
        return at.value_or(engine::Vec2{0.f});
    }
    // The press and the release each get a step, so the engine sees the button down in one frame
    // and up in a later one. The point is worked out once, before the press, and both events land
    // on it even if the press moves the widget.
    void click(const std::string& path) {
        engine::Vec2 at = centre(path);
        input.handle(mouse(SDL_MOUSEBUTTONDOWN, at));
        engine->step();
        input.handle(mouse(SDL_MOUSEBUTTONUP, at));
        engine->step();
    }

    // Members are destroyed in reverse order: the engine goes first, while the store, platform and
    // input it was given pointers to still exist.
    platform::SqliteStore store;
    platform::headless::HeadlessPlatform platform;
    platform::desktop::SdlInput input;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace

TEST_F(DesktopMouse, TheSettingsScreenIsUsedWithTheMouse) {
    click(kSettingsPanel + std::string("Vibration/Switch"));
    EXPECT_FALSE(Settings::isHapticsOn());
    click(kSettingsPanel + std::string("Consent/Switch"));
    EXPECT_TRUE(Settings::isCCPA_GDPR());

    // The music slider dragged down to a quarter.
    auto rect = platform::headless::widgetCentre(engine->world(),
                                                 kSettingsPanel + std::string("Music/Slider"), kScreen);
    ASSERT_TRUE(rect);
    auto* slider =
        platform::headless::findObjectByPath(engine->world(), kSettingsPanel + std::string("Music/Slider"));
    auto placed = engine::ui::screenRectOf(*slider, kScreen);
    ASSERT_TRUE(placed);
    // A slider from x = 100 that is 200 wide would be dropped at x = 150. The height stays that of
    // the centre, so the drag is purely sideways.
    engine::Vec2 quarter{placed->min.x + placed->size().x * 0.25f, rect->y};
    // The drag starts at the slider's centre, and each event has its own step so that press, move
    // and release are handled in turn.
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, *rect));
    engine->step();
    input.handle(mouse(SDL_MOUSEMOTION, quarter));
    engine->step();
    input.handle(mouse(SDL_MOUSEBUTTONUP, quarter));
    engine->step();
    EXPECT_NEAR(Settings::musicVolume(), 0.25f, 0.01f);

    click("SettingsCanvas/SafeArea/Close");
    engine->run(3);
    EXPECT_EQ(engine->world().findScene("SettingsScene"), nullptr);
    EXPECT_NE(engine->world().findScene("Gameplay"), nullptr) << "consent given: the run";
}

namespace {

// Rows run from the top, three bytes to a pixel, with no padding between rows. A picture without a
// size has no pixels to average, and its brightness is 0.
struct FramePicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    /// Mean brightness (0 to 1) of the rectangle of fractions [x0, x1) x [y0, y1) from the
    /// top left.
    float brightness(float x0, float y0, float x1, float y1) const {
        double sum = 0;
        int n = 0;
        // The edges are cut down to whole pixels and the far ones are left out: on a width of 540,
        // 0.3 to 0.33 is columns 162 to 177.
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x, ++n) {
                const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
                // Dividing by 3 x 255 averages the channels and scales to 0 to 1. A grey of 128
                // gives 384 / 765, about 0.502, which is why the tests compare with 0.5 and a
                // small tolerance.
                sum += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
            }
        return n ? float(sum / n) : 0.f;
    }
};

class DesktopPictures : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SDL reads this variable when its video starts, so it has to be set before the canvas is
        // opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine->input().mutableState().screenSize = kScreen;
        std::string why;
        canvas = platform::desktop::OffscreenCanvas::open(*engine, why);
        // A skip in SetUp leaves out the test's body but not TearDown, which then resets an empty
        // canvas.
        if (!canvas) GTEST_SKIP() << "no OpenGL 3.3 context: " << why;
        // A plain mid-grey screen behind everything.
        auto* root = make("Canvas");
        root->addComponent<engine::ui::UIRect>()->sizeDelta = {1080.f, 1920.f};
        auto* back = make("Back", root);
        auto* r = back->addComponent<engine::ui::UIRect>();
        // Anchors on opposite corners with no extra size stretch the image over its whole parent.
        r->anchorMin = {0.f, 0.f};
        r->anchorMax = {1.f, 1.f};
        r->sizeDelta = {0.f, 0.f};
        back->addComponent<engine::ui::Image>()->color = {0.5f, 0.5f, 0.5f, 1.f};
    }
    void TearDown() override {
        // The canvas was opened on the fixture's engine, so it goes before the base class takes
        // that down.
        canvas.reset();
        unsetenv("SDL_VIDEODRIVER");
        EngineTest::TearDown();
    }
    // Steps the engine once first, so that what a test has just changed is in the picture. The PNG
    // is read back as three channels whatever it holds; n receives the file's own count and is not
    // used.
    FramePicture picture() {
        step();
        auto file = dir / "frame.png";
        EXPECT_TRUE(canvas->capture(kScreen, file));
        FramePicture p;
        int n = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &n, 3);
        if (data) p.rgb.assign(data, data + size_t(p.width) * size_t(p.height) * 3);
        stbi_image_free(data);
        return p;
    }

    testing_support::TempDir dir;
    std::unique_ptr<platform::desktop::OffscreenCanvas> canvas;
};

}  // namespace

TEST_F(DesktopPictures, AToastIsADarkBoxLowOnTheScreenForItsTime) {
    FramePicture before = picture();
    engine->toasts().show("Need more key");
    FramePicture shown = picture();
    // The box spans the middle of the width, about a seventh of the height from the bottom.
    EXPECT_NEAR(before.brightness(0.45f, 0.85f, 0.55f, 0.87f), 0.5f, 0.02f);
    EXPECT_LT(shown.brightness(0.3f, 0.85f, 0.33f, 0.87f), 0.3f) << "the box's left part";
    EXPECT_NEAR(shown.brightness(0.3f, 0.5f, 0.7f, 0.6f), 0.5f, 0.02f) << "the rest is left";
    // Long enough for the toast to run out; the strip that was dark must be back to the
    // background's grey.
    step(130);
    FramePicture gone = picture();
    EXPECT_NEAR(gone.brightness(0.3f, 0.85f, 0.33f, 0.87f), 0.5f, 0.02f);
}

TEST_F(DesktopPictures, TheDebugOverlayDrawsItsButtonsOnlyWhenShown) {
    // Debug is already on for the first picture, so that one shows that the flag alone draws
    // nothing until showOverlay() is called.
    make("Debug")->addComponent<GameDebug>()->debug = true;
    step(5);
    FramePicture without = picture();
    std::string why;
    ASSERT_TRUE(canvas->showOverlay(why)) << why;
    FramePicture with = picture();
    // "Next" at the bottom right and "Prev" at the bottom left, 150 x 70 pixels each.
    float nextBefore = without.brightness(0.75f, 0.95f, 0.95f, 0.99f);
    EXPECT_NEAR(nextBefore, 0.5f, 0.02f);
    // A button may be lighter or darker than the grey, so only the size of the change counts, and
    // 0.05 is well above the 0.02 allowed for the plain background. The left corner is compared
    // with the right one's earlier value, since the background is the same grey throughout.
    EXPECT_GT(std::abs(with.brightness(0.75f, 0.95f, 0.95f, 0.99f) - nextBefore), 0.05f);
    EXPECT_GT(std::abs(with.brightness(0.02f, 0.95f, 0.2f, 0.99f) - nextBefore), 0.05f);
    EXPECT_NEAR(with.brightness(0.3f, 0.4f, 0.7f, 0.6f), 0.5f, 0.02f) << "the middle is left";
}
