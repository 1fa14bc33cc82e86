#pragma once
// Animation controller model: float, bool and trigger parameters and layer weights. The game
// sets them, and its motion rules turn them into the poses of the character's body parts.

#include "engine/engine.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Animator : public Component {
public:
    Animator();

    void setFloat(std::string_view name, float value) { slot(Kind::Float, name).value = value; }
    void setBool(std::string_view name, bool value) {
        slot(Kind::Bool, name).value = value ? 1.f : 0.f;
    }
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

protected:
    void onCreate() override;

private:
    enum class Kind : uint8_t { Float, Bool, Trigger };
    struct Parameter {
        std::string_view name;  // kept in names_ (or spilled_), where it stays put
        Kind kind = Kind::Float;
        float value = 0.f;  // a bool or trigger: 1 set, 0 not
    };

    const Parameter* find(Kind kind, std::string_view name) const;
    Parameter& slot(Kind kind, std::string_view name);
    std::string_view keep(std::string_view name);

    // Room made at the start for the parameters a character has and their names: setting one
    // for the first time in play allocates nothing.
    std::vector<Parameter> parameters_;
    std::array<char, 256> names_{};
    size_t namesUsed_ = 0;
    std::vector<std::unique_ptr<char[]>> spilled_;  // names beyond that room
    std::vector<float> layers_;
    std::vector<std::string_view> history_;
};

}  // namespace engine
