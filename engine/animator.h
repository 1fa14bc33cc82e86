#pragma once
// Animation controller model: float, bool and trigger parameters and layer weights, which a
// renderer's animation system reads. The game only sets them; tests read them back.

#include "engine/engine.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    void setFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    void setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setLayerWeight(int layer, float weight);

    float getFloat(std::string_view name) const;
    bool getBool(std::string_view name) const;
    /// Whether the trigger is set and not yet consumed by a transition.
    bool triggerSet(std::string_view name) const;
    float layerWeight(int layer) const;
    /// Every trigger ever set, in order (what a player would have seen happen).
    const std::vector<std::string>& triggerHistory() const { return history_; }

    /// Triggers are consumed by the animation system at the end of the frame.
    void onLateFrame() override { triggers_.clear(); }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::vector<float> layers_;
    std::vector<std::string> history_;
};

}  // namespace engine
