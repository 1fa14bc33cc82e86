#include "engine/engine.h"
#include "platform/headless/headless_platform.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Runner"};
    bool headless = false;
    int frames = 600;
    app.add_flag("--headless", headless, "run without a window");
    app.add_option("--frames", frames, "frames to run");
    CLI11_PARSE(app, argc, argv);
    platform::headless::HeadlessPlatform p;
    engine::Engine e(p.services());
    e.world().loadScene("Main");
    e.run(frames);
    return 0;
}
