#pragma once
// Particle effect model: played, stopped, and the colour new particles start with. The
// renderer draws it; the game only starts and stops it.

#include "engine/engine.h"

namespace engine {

class ParticleSystem : public Component {
public:
    Color startColor = Color::white();
    bool playOnAwake = false;

    void play() {
        playing_ = true;
        ++plays_;
    }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// How many times it was started.
    int plays() const { return plays_; }

    void visitFields(FieldVisitor& v) override {
        v.field("startColor", startColor);
        v.field("playOnAwake", playOnAwake);
    }
    void onCreate() override {
        if (playOnAwake) play();
    }

private:
    bool playing_ = false;
    int plays_ = 0;
};

/// Colour as a function of a value in [0, 1], blended between keys.
struct Gradient {
    struct ColorKey {
        Color color = Color::white();
        float time = 0.f;
        void visitFields(FieldVisitor& v) {
            v.field("color", color);
            v.field("time", time);
        }
    };
    std::vector<ColorKey> colorKeys;

    /// White without keys; the nearest key's colour outside them.
    Color Evaluate(float t) const;
    void visitFields(FieldVisitor& v) { v.field("colorKeys", colorKeys); }
};

}  // namespace engine
