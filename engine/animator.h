#pragma once
// Animation controller model: float, bool and trigger parameters and layer weights. The game
// sets them, and its motion rules turn them into the poses of the character's body parts.

#include "engine/engine.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    void setFloat(std::string_view name, float value) { slot(floats_, name) = value; }
    void setBool(std::string_view name, bool value) { slot(bools_, name) = value; }
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setLayerWeight(int layer, float weight);

    float getFloat(std::string_view name) const;
    bool getBool(std::string_view name) const;
    /// Whether the trigger is set and not yet consumed by a transition.
    bool triggerSet(std::string_view name) const;
    float layerWeight(int layer) const;
    /// Every trigger ever set, in order (what a player would have seen happen).
    const std::vector<std::string_view>& triggerHistory() const { return history_; }

    /// Triggers are consumed at the end of the frame.
    void onLateFrame() override;

private:
    // Names are made once: setting a known parameter again must not allocate in play.
    template <class T>
    static T& slot(std::map<std::string, T, std::less<>>& map, std::string_view name) {
        auto it = map.find(name);
        if (it == map.end()) it = map.emplace(std::string(name), T{}).first;
        return it->second;
    }

    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    // A trigger keeps its entry once seen (the history points at its name); false is unset.
    std::map<std::string, bool, std::less<>> triggers_;
    std::vector<float> layers_;
    std::vector<std::string_view> history_;
};

}  // namespace engine
