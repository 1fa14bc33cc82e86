/*
 * Stores animation parameters by name and layer weights by index, giving a default for whatever
 * was never set. A trigger raised by setTrigger stays up until resetTrigger or the late callback
 * lowers it, while the history keeps its record of the call.
 */
#include "engine/animator.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator, "Animator");

namespace {
// Room for a run's worth of triggers before the history has to grow.
constexpr size_t kHistoryReserve = 256;
}  // namespace

void Animator::setTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end()) it = triggers_.emplace(std::string(name), false).first;
    it->second = true;
    if (history_.capacity() == 0) history_.reserve(kHistoryReserve);
    // The view refers to the map's own key, not the caller's text. Map entries do not move, so it
    // stays valid as long as triggers are lowered and not erased.
    history_.emplace_back(it->first);
}

void Animator::resetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) it->second = false;
}

void Animator::onLateFrame() {
    for (auto& [name, set] : triggers_) set = false;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    if (layers_.empty()) layers_.push_back(1.f);  // the base layer weighs 1
    // Skipped layers get weight 0: setting layer 2 to 0.5 on an empty list leaves 1, 0, 0.5.
    if (size_t(layer) >= layers_.size()) layers_.resize(size_t(layer) + 1, 0.f);
    layers_[size_t(layer)] = weight;
}

float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::triggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

float Animator::layerWeight(int layer) const {
    if (layer == 0) return layers_.empty() ? 1.f : layers_[0];
    return layer > 0 && size_t(layer) < layers_.size() ? layers_[size_t(layer)] : 0.f;
}

}  // namespace engine
