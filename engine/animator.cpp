#include "engine/animator.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator, "Animator");

void Animator::setTrigger(std::string_view name) {
    triggers_[std::string(name)] = true;
    history_.emplace_back(name);
}

void Animator::resetTrigger(std::string_view name) {
    triggers_.erase(std::string(name));
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    if (layers_.empty()) layers_.push_back(1.f);  // the base layer weighs 1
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
    return triggers_.count(name) > 0;
}

float Animator::layerWeight(int layer) const {
    if (layer == 0) return layers_.empty() ? 1.f : layers_[0];
    return layer > 0 && size_t(layer) < layers_.size() ? layers_[size_t(layer)] : 0.f;
}

}  // namespace engine
