/*
 * Turns the play counts of effects into short-lived particles in world space. Within a frame,
 * observe must come before step and with the same frame number, because step drops the emitters
 * that were not observed in it. Particles copy position and colour from their emitter, so they
 * live on after it is gone.
 */
#include "platform/desktop/particle_field.h"

#include "engine/particles.h"

namespace platform::desktop {

namespace {
constexpr int kBurst = 18;
constexpr float kTricklePerSecond = 24.f;
constexpr size_t kMaxParticles = 2000;
}  // namespace

ParticleField::ParticleField() : random_(7) {
    particles_.reserve(kMaxParticles);
}

void ParticleField::observe(const engine::ParticleSystem& effect, engine::Vec3 position,
                            int64_t frame) {
    Emitter& e = emitters_[&effect];
    e.position = position;
    e.color = effect.startColor;
    e.seen = frame;
    // A first sighting only records the count. An effect first seen at 3 plays gives no burst;
    // when it reaches 4 it gives 18 particles, and a jump from 4 to 6 is still one burst.
    if (e.fresh) {
        e.fresh = false;
        e.plays = effect.plays();
    }
    if (effect.plays() > e.plays) emit(e, kBurst);
    e.plays = effect.plays();
    e.playing = effect.isPlaying();
}

void ParticleField::emit(const Emitter& e, int count) {
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    for (int i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
        Particle p;
        p.position = e.position + engine::Vec3(unit(random_) * 0.3f, 0.9f + unit(random_) * 0.3f,
                                               unit(random_) * 0.3f);
        p.velocity = {unit(random_) * 1.6f, 3.2f + unit(random_) * 1.2f, unit(random_) * 1.6f};
        p.age = 0.f;
        p.life = 0.65f + 0.2f * unit(random_);
        p.size = 0.13f + 0.05f * unit(random_);
        float tint = 0.9f + 0.1f * unit(random_);
        p.color = {e.color.r * tint, e.color.g * tint, e.color.b * tint, e.color.a};
        particles_.push_back(p);
    }
}

void ParticleField::step(float dt, int64_t frame) {
    for (auto it = emitters_.begin(); it != emitters_.end();) {
        Emitter& e = it->second;
        if (e.seen != frame) {
            it = emitters_.erase(it);
            continue;
        }
        if (e.playing) {
            // The fraction left over is carried on: at a dt of 1/60 each step adds 0.4, so the
            // third step emits one particle and keeps 0.2.
            e.carry += dt * kTricklePerSecond;
            int n = int(e.carry);
            e.carry -= float(n);
            emit(e, n);
        }
        ++it;
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= 7.f * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleField::draw(QuadBatch& batch, engine::Vec3 right, engine::Vec3 up) const {
    for (const Particle& p : particles_) {
        // step removes particles that have reached their life, so t stays below 1. At half life
        // the alpha is 0.75 and the size 0.8 of what they were at birth.
        float t = p.age / p.life;
        engine::Color c = p.color;
        c.a *= 1.f - t * t;
        float s = p.size * (1.f - 0.4f * t);
        batch.dot(p.position, right * s, up * s, c);
    }
}

}  // namespace platform::desktop
