// Content tools: `runner_tool make-levels` writes the level assets, `runner_tool check`
// reports what the game would complain about when loading the content.

#include "tools/content_checker.h"
#include "tools/level_generator.h"

#include "engine/log.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Content tools"};
    app.require_subcommand(1);
    std::string content = RUNNER_CONTENT_DIR;
    app.add_option("--content", content, "content folder");

    CLI::App* make =
        app.add_subcommand("make-levels", "write Levels/Level1..N and FinishLine_0..2");
    int count = 10;
    unsigned seed = 2026;
    make->add_option("--count", count, "number of levels")->check(CLI::PositiveNumber);
    make->add_option("--seed", seed, "seed of the generator");

    CLI::App* check = app.add_subcommand("check", "load every resource and list the problems");
    CLI11_PARSE(app, argc, argv);

    engine::log::setQuiet(true);
    if (*make) {
        tools::writeLevels(content, count, seed);
        std::cout << "wrote " << count << " levels and 3 finish lines under " << content << "\n";
        return 0;
    }
    if (*check) {
        auto problems = tools::checkContent(content);
        for (const auto& p : problems) std::cout << p.resource << ": " << p.message << "\n";
        std::cout << problems.size() << " problem(s)\n";
        return problems.empty() ? 0 : 1;
    }
    return 0;
}
