#pragma once
// The contact stage: trigger contacts between the enabled shapes of the live scenes, run in
// every fixed step. Only shapes that moved (or were switched on, or changed size) since the
// last step are refreshed and tested, each against the shapes near it, so shapes far from
// anything that moves cost nothing. A pair that starts to touch is told to the components of
// both objects; a pair that stops touching is forgotten, so it can start again later.

#include "engine/game_object.h"

#include <cstddef>
#include <memory>

namespace engine {

class Collider;

class ContactWorld final : public TransformWatcher {
public:
    ContactWorld();
    ~ContactWorld();
    ContactWorld(const ContactWorld&) = delete;
    ContactWorld& operator=(const ContactWorld&) = delete;

    /// The running engine's contact world, made on first use; its step is a fixed-step stage
    /// of that engine and it goes when the engine does.
    static ContactWorld& current();
    static bool exists();

    void add(Collider& shape);
    void remove(Collider& shape);
    /// The shape's size or centre changed.
    void reshape(Collider& shape);

    /// One contact step.
    void step();

    /// Shapes taking part (enabled, on active objects).
    size_t shapeCount() const;
    /// Whether the two shapes touched at the last step.
    bool touching(const Collider& a, const Collider& b) const;

    void transformChanged(Transform& t) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
