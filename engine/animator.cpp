/*
 * Keeps controller parameters in one flat list searched by kind and name, so a float and a trigger
 * may share a name. Setting a value goes through slot(), which adds a missing parameter and copies
 * its name into storage that does not move; the getters use find() and read a missing one as 0 or
 * false. Triggers also leave their name in a history, and the late callback clears their values
 * but not that history.
 */
#include "engine/animator.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator, "Animator");

namespace {
constexpr size_t kParametersReserve = 16;
// Room for a run's worth of triggers before the history has to grow.
constexpr size_t kHistoryReserve = 256;
}  // namespace

Animator::Animator() {
    parameters_.reserve(kParametersReserve);
    layers_.reserve(4);
}

void Animator::onCreate() {
    history_.reserve(kHistoryReserve);
}

std::string_view Animator::keep(std::string_view name) {
    // Names are packed end to end without terminators: with 250 of the 256 bytes used, a 6-byte
    // name still fits and a 7-byte one gets its own heap block.
    if (name.size() <= names_.size() - namesUsed_) {
        char* at = names_.data() + namesUsed_;
        std::copy(name.begin(), name.end(), at);
        namesUsed_ += name.size();
        return {at, name.size()};
    }
    auto spilled = std::make_unique<char[]>(name.size() ? name.size() : 1);
    std::copy(name.begin(), name.end(), spilled.get());
    spilled_.push_back(std::move(spilled));
    return {spilled_.back().get(), name.size()};
}

const Animator::Parameter* Animator::find(Kind kind, std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.kind == kind && p.name == name) return &p;
    return nullptr;
}

// The reference points into parameters_, so it holds only until another parameter is added.
Animator::Parameter& Animator::slot(Kind kind, std::string_view name) {
    if (const Parameter* p = find(kind, name)) return const_cast<Parameter&>(*p);
    parameters_.push_back({keep(name), kind, 0.f});
    return parameters_.back();
}

void Animator::setTrigger(std::string_view name) {
    Parameter& p = slot(Kind::Trigger, name);
    p.value = 1.f;
    if (history_.capacity() == 0) history_.reserve(kHistoryReserve);
    // Records the kept name, not the caller's view, whose characters may be gone after the call.
    history_.emplace_back(p.name);
}

void Animator::resetTrigger(std::string_view name) {
    if (const Parameter* p = find(Kind::Trigger, name)) const_cast<Parameter*>(p)->value = 0.f;
}

void Animator::onLateFrame() {
    for (Parameter& p : parameters_)
        if (p.kind == Kind::Trigger) p.value = 0.f;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    if (layers_.empty()) layers_.push_back(1.f);  // the base layer weighs 1
    // Layers skipped over weigh 0: setting layer 2 on an empty list gives 1, 0 and then the new
    // weight.
    if (size_t(layer) >= layers_.size()) layers_.resize(size_t(layer) + 1, 0.f);
    layers_[size_t(layer)] = weight;
}

float Animator::getFloat(std::string_view name) const {
    const Parameter* p = find(Kind::Float, name);
    return p ? p->value : 0.f;
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = find(Kind::Bool, name);
    return p && p->value != 0.f;
}

bool Animator::triggerSet(std::string_view name) const {
    const Parameter* p = find(Kind::Trigger, name);
    return p && p->value != 0.f;
}

float Animator::layerWeight(int layer) const {
    if (layer == 0) return layers_.empty() ? 1.f : layers_[0];
    return layer > 0 && size_t(layer) < layers_.size() ? layers_[size_t(layer)] : 0.f;
}

}  // namespace engine
