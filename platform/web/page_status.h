#pragma once
// What the page shows of the game for the browser's own tools: the loaded scenes, named on
// the canvas (`data-scenes`, in load order) and marked on the page's performance timeline
// ("scenes:Main Home") in the frame they were first drawn, and where a widget named by its
// object path lies on the canvas, in CSS pixels from the top left (`runner_widget_centre`),
// so that a test can tap it as a player would.

#include "engine/world.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

/// Puts a sentence in place of the game on the page, for a browser that cannot run it.
void showProblem(std::string_view text);
/// The value of a parameter of the page's address ("?level=3&bot": "3" for level, "" for
/// bot); none when it is not given.
std::optional<std::string> pageParameter(std::string_view name);
/// Names a finished run on the canvas (`data-run`) and in the console, as one JSON object.
void showRunSummary(std::string_view json);

class PageStatus {
public:
    /// After a drawn frame: notes a change of the loaded scenes.
    void drawn(engine::World& world);

private:
    std::string scenes_;
};

}  // namespace platform::web
