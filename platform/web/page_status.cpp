/*
 * Small bridges carry text between the game and its page. Scene names, run summaries and problems
 * go out through scripts that set the page's elements, and address parameters come back as
 * allocated strings. PageStatus remembers the last scene list in scenes_, so that the page hears
 * of changes only. runner_widget_centre is called from the page and turns a widget's place on the
 * engine's screen into canvas coordinates.
 */
#include "platform/web/page_status.h"

#include "engine/engine.h"
#include "platform/headless/widget_path.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

namespace {

EM_JS(void, web_show_scenes, (const char* names), {
    var text = UTF8ToString(names);
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.dataset.scenes = text;
    if (performance.mark) performance.mark('scenes:' + text);
});

EM_JS(void, web_show_problem, (const char* text), {
    var status = document.getElementById('status');
    if (status) {
        status.textContent = UTF8ToString(text);
        status.hidden = false;
    }
});

// 0 means the parameter is absent; one given without a value comes back as an allocated empty
// string. The caller frees the result.
EM_JS(char*, web_page_parameter, (const char* name), {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : allocateUTF8(value);
});

EM_JS(void, web_show_run, (const char* json), {
    var text = UTF8ToString(json);
    var canvas = document.getElementById('canvas');
    if (canvas) canvas.dataset.run = text;
    console.log(text);
});

}  // namespace

/// "x y" of the widget's centre in CSS pixels of the canvas, or null when no such widget is
/// shown. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* runner_widget_centre(const char* path) {
    static char answer[64];
    if (!engine::Engine::exists() || !path) return nullptr;
    engine::Engine& e = engine::Engine::current();
    engine::Vec2 screen = e.input().screenSize();
    auto centre = platform::headless::widgetCentre(e.world(), path, screen);
    if (!centre) return nullptr;
    double cssWidth = 0, cssHeight = 0;
    // Without a canvas size or a positive screen size there is no scale to work with, and the
    // divisions below need both screen sides above zero.
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS ||
        screen.x <= 0.f || screen.y <= 0.f)
        return nullptr;
    double x = centre->x * cssWidth / screen.x;
    // The engine counts y from the bottom and the page from the top. On a 1080 by 1920 screen
    // shown at 540 by 960, a centre of (270, 480) gives "135.00 720.00".
    double y = (screen.y - centre->y) * cssHeight / screen.y;
    std::snprintf(answer, sizeof answer, "%.2f %.2f", x, y);
    return answer;
}

namespace platform::web {

void showProblem(std::string_view text) {
    std::string line(text);
    web_show_problem(line.c_str());
}

std::optional<std::string> pageParameter(std::string_view name) {
    std::string key(name);
    char* value = web_page_parameter(key.c_str());
    if (!value) return std::nullopt;
    std::string out(value);
    std::free(value);
    return out;
}

void showRunSummary(std::string_view json) {
    std::string text(json);
    web_show_run(text.c_str());
}

void PageStatus::drawn(engine::World& world) {
    std::string names;
    for (int i = 0; i < world.sceneCount(); ++i) {
        const engine::Scene& scene = world.sceneAt(i);
        if (!scene.isLoaded()) continue;
        if (!names.empty()) names += ' ';
        names += scene.name();
    }
    // Called after each drawn frame, but the page is touched only when the joined names differ
    // from the last ones, so one change leaves one timeline mark.
    if (names == scenes_) return;
    scenes_ = std::move(names);
    web_show_scenes(scenes_.c_str());
}

}  // namespace platform::web
