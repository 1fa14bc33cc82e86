// Content tools: `runner_tool new-level` makes the skeleton of a new level, `runner_tool check`
// reports what the game would complain about when loading the content, `runner_tool balance`
// measures how hard each level is for players of every skill.

#include "tools/balance_command.h"
#include "tools/content_checker.h"
#include "tools/level_generator.h"

#include "engine/log.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <map>

// Binds the options of three subcommands to local variables, lets CLI11 fill them in during the
// parse, then runs the branch of the subcommand that was given. The content folder is an option of
// the root command and is passed on to the branches that write a level, measure balance or check
// resources. A failed write or a check that finds problems ends with exit code 1, and the balance
// command supplies its own code.
int main(int argc, char** argv) {
    CLI::App app{"Content tools"};
    app.require_subcommand(1);
    std::string content = RUNNER_CONTENT_DIR;
    app.add_option("--content", content, "content folder");

    CLI::App* make = app.add_subcommand(
        "new-level", "make the skeleton of a new level; an existing file is never written over");
    std::string resource;
    bool print = false;
    tools::LevelSkeleton skeleton;
    const std::map<std::string, EnvironmentTheme> themes = {
        {"BlueCity", EnvironmentTheme::BlueCity},   {"PurpleCity", EnvironmentTheme::PurpleCity},
        {"Abstract", EnvironmentTheme::Abstract},   {"ConeAbstract", EnvironmentTheme::ConeAbstract},
        {"Water", EnvironmentTheme::Water}};
    make->add_option("RESOURCE", resource, "resource path of the new level (Levels/Level11)")
        ->required();
    // An option that is not given leaves its skeleton field untouched, so the defaults are those
    // of LevelSkeleton.
    make->add_option("--seed", skeleton.seed, "seed of the layout");
    make->add_option("--roads", skeleton.roads, "road parts")->check(CLI::Range(1, 200));
    make->add_option("--slides", skeleton.slides, "slides")->check(CLI::Range(0, 50));
    make->add_option("--air-lines", skeleton.airLines, "air lines")->check(CLI::Range(0, 50));
    make->add_option("--speed", skeleton.speed, "run speed of every part")
        ->check(CLI::Range(1.f, 60.f));
    // The transformer swaps a theme name for its enum value before the field is set; text that is
    // neither a listed name nor a listed value is a parse error.
    make->add_option("--theme", skeleton.theme,
                     "scenery theme (default: one of the first four, drawn from the seed)")
        ->transform(CLI::CheckedTransformer(themes));
    make->add_option("--healthy-food", skeleton.healthyFoodPoints,
                     "HealthyFoodPoints of the level (the wealth meter's full mark)")
        ->check(CLI::Range(1, 100000));
    make->add_option("--bonus-balloons", skeleton.bonusBalloons,
                     "balloons of a bonus flight at the end of the level (0: none)")
        ->check(CLI::Range(0, 12));
    make->add_flag("--print", print, "print the level instead of writing it");

    CLI::App* check = app.add_subcommand("check", "load every resource and list the problems");
    tools::BalanceOptions balanceOptions;
    CLI::App* balance = tools::AddBalanceCommand(app, balanceOptions);
    // The macro returns from main on a parse error or a help request, so nothing below runs with a
    // missing or out-of-range value.
    CLI11_PARSE(app, argc, argv);

    engine::log::setQuiet(true);
    if (*make) {
        if (print) {
            // Only the last path segment is passed on: "Levels/Level11" has its slash at 6, so the
            // name starts at 7 and is "Level11". Without a slash the whole text is used.
            std::size_t slash = resource.find_last_of('/');
            std::cout << tools::makeLevel(resource.substr(slash == std::string::npos ? 0 : slash + 1),
                                          skeleton);
            return 0;
        }
        std::string error;
        if (!tools::writeNewLevel(content, resource, skeleton, error)) {
            std::cerr << error << "\n";
            return 1;
        }
        std::cout << "made " << resource << " under " << content << "\n";
        return 0;
    }
    if (*balance) return tools::RunBalance(balanceOptions, content);
    if (*check) {
        auto problems = tools::checkContent(content);
        for (const auto& p : problems) std::cout << p.resource << ": " << p.message << "\n";
        std::cout << problems.size() << " problem(s)\n";
        // The exit code lets a build script stop on bad content.
        return problems.empty() ? 0 : 1;
    }
    return 0;
}
