#pragma once
// Batches of flat quads with one shader: plain rectangles with rounded corners, pictures,
// letters from the distance atlas and soft round dots. Screens, world labels and particles
// all draw through it.

#include "engine/math.h"
#include "platform/desktop/gl_program.h"

#include <vector>

namespace platform::desktop {

class QuadBatch {
public:
    enum class Mode { Rect = 0, Picture = 1, Letters = 2, Dot = 3 };

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    bool valid() const { return program_.valid(); }

    /// Starts a batch drawn with `transform` (pixels or world units to clip space).
    void begin(const engine::Mat4& transform);
    /// Draws what is queued.
    void flush();

    /// A rectangle from `min` to `max` with corners rounded by `radius` (same units).
    void rect(engine::Vec2 min, engine::Vec2 max, engine::Color color, float radius);
    /// A picture over the rectangle, with atlas coordinates uv0 (at min) to uv1 (at max).
    void picture(GLuint texture, engine::Vec2 min, engine::Vec2 max, engine::Vec2 uv0,
                 engine::Vec2 uv1, engine::Color color);
    /// One letter from the font atlas; `rim` is the atlas value where the outline ends (the
    /// letter's edge for none).
    void letter(GLuint atlas, engine::Vec2 min, engine::Vec2 max, engine::Vec2 uv0,
                engine::Vec2 uv1, engine::Color color, float rim);
    /// One triangle of a picture (the white texture for a plain colour).
    void triangle(GLuint texture, const engine::Vec2 (&corners)[3], const engine::Vec2 (&uv)[3],
                  engine::Color color);
    /// Turns what is queued from now on by `degrees` counter-clockwise about `pivot` (0 for
    /// none).
    void setRotation(engine::Vec2 pivot, float degrees);
    /// A soft round dot facing the viewer: centre and the two half axes in world units.
    void dot(engine::Vec3 centre, engine::Vec3 halfRight, engine::Vec3 halfUp, engine::Color color);

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        float r, g, b, a;
        float e0, e1, e2, mode;
    };
    void use(GLuint texture);
    void push(const Vertex (&corners)[4]);

    GlProgram program_;
    GLint transformAt_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    GLuint texture_ = 0;
    engine::Mat4 transform_{1.f};
    engine::Vec2 pivot_{0.f};
    float cos_ = 1.f, sin_ = 0.f;
    std::vector<Vertex> vertices_;
};

}  // namespace platform::desktop
