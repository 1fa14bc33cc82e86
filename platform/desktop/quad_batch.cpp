/*
 * Collects quads on the CPU and draws them with one shader program, starting a new draw call when
 * the texture changes or the queue is full. Each shape method first settles the texture, which may
 * flush what is queued, then builds four corners that carry their own colour and drawing mode, and
 * push turns and queues them. The upload and the indexed draw happen in flush. A batch runs from
 * begin over the shapes to flush; begin discards whatever is still queued. Blending, depth testing
 * and the framebuffer are left as the caller set them.
 */
#include "platform/desktop/quad_batch.h"

#include "engine/log.h"
#include "platform/desktop/font.h"

#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace platform::desktop {

namespace {

// Sizes the index buffer: 4096 quads take 16384 vertices and 24576 indices. The queue is flushed
// on reaching this count, so a draw stays within those indices.
constexpr int kMaxQuads = 4096;

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aExtra;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
out vec4 vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vExtra = aExtra;
    gl_Position = uTransform * vec4(aPos, 1.0);
}
)";

// vExtra.w picks the branch; it is equal at all four corners, and adding 0.5 guards the integer
// cast against interpolation error. Mode 0 computes a signed distance to a rounded box, with vUv
// as the offset from the centre, xy the half size and z the radius. For half size 50x20 and radius
// 5, the point (50, 0) gives q = (5, -15) and d = 5 + 0 - 5 = 0, the edge, at half coverage. In
// mode 2 a rim equal to kEdge makes rim and fill the same, so no dark outline shows.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;
uniform sampler2D uTexture;
out vec4 fragColor;
const float kEdge = 180.0 / 255.0;
void main() {
    int mode = int(vExtra.w + 0.5);
    if (mode == 0) {
        vec2 q = abs(vUv) - vExtra.xy + vExtra.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vExtra.z;
        float aa = max(fwidth(d), 1e-4);
        fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d / aa, 0.0, 1.0));
    } else if (mode == 1) {
        fragColor = vColor * texture(uTexture, vUv);
    } else if (mode == 2) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-4);
        float fill = smoothstep(kEdge - w, kEdge + w, d);
        float rim = smoothstep(vExtra.x - w, vExtra.x + w, d);
        vec3 dark = vColor.rgb * 0.15;
        float a = max(fill, rim * 0.85);
        if (a <= 0.0) discard;
        fragColor = vec4(mix(dark, vColor.rgb, fill / max(a, 1e-4)), vColor.a * a);
    } else {
        float r = length(vUv);
        float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
        if (a <= 0.0) discard;
        fragColor = vec4(vColor.rgb * (1.15 - 0.3 * r), a);
    }
}
)";

}  // namespace

QuadBatch::QuadBatch() {
    std::string error;
    program_ = GlProgram(kVertex, kFragment, error);
    // After a failed build the buffer names stay 0: flush then discards its queue and the
    // destructor has nothing to delete.
    if (!program_.valid()) {
        engine::log::error("The flat shader does not build: {}", error);
        return;
    }
    transformAt_ = program_.uniform("uTransform");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    std::vector<uint32_t> indices;
    // Quad q owns vertices 4q to 4q+3, split into two triangles along one diagonal. Quad 2 gets 8,
    // 9, 10 and 8, 10, 11.
    for (uint32_t q = 0; q < kMaxQuads; ++q)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
    glGenBuffers(1, &ebo_);
    // The vertex array records this binding while it is bound, so flush gets the indices back by
    // binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    auto attrib = [](GLuint at, int count, size_t offset) {
        // The pointer call also captures the buffer bound to GL_ARRAY_BUFFER, so vbo_ has to be
        // bound before this runs.
        glEnableVertexAttribArray(at);
        glVertexAttribPointer(at, count, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, x));
    attrib(1, 2, offsetof(Vertex, u));
    attrib(2, 4, offsetof(Vertex, r));
    attrib(3, 4, offsetof(Vertex, e0));
    glBindVertexArray(0);
    // Room for a full queue, so push never reallocates: clear keeps the capacity and use flushes
    // at this size.
    vertices_.reserve(size_t(4) * kMaxQuads);
}

QuadBatch::~QuadBatch() {
    if (ebo_) glDeleteBuffers(1, &ebo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Sets the state of a new batch: no rotation and no texture. The transform is read at flush time,
// so it holds for everything in the batch.
void QuadBatch::begin(const engine::Mat4& transform) {
    vertices_.clear();
    setRotation({0.f, 0.f}, 0.f);
    transform_ = transform;
    texture_ = 0;
}

// Empties the queue whether or not it could draw. Texture, transform and rotation survive, so
// shapes queued after a flush in the middle of a batch look the same.
void QuadBatch::flush() {
    if (vertices_.empty() || !valid()) {
        vertices_.clear();
        return;
    }
    program_.use();
    glUniformMatrix4fv(transformAt_, 1, GL_FALSE, glm::value_ptr(transform_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Fresh storage for every batch: writing into a buffer that an earlier draw of the frame
    // still reads would make the software renderer finish the frame so far first.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Four vertices become six indices: 12 queued vertices are 3 quads and 18 indices. The null
    // pointer is offset 0 in the bound index buffer.
    glDrawElements(GL_TRIANGLES, GLsizei(vertices_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    vertices_.clear();
}

// Has to run before push, since a flush here must not take the new quad along. Texture 0 means the
// shape samples nothing, so it joins the batch whatever is bound: a picture, a rect and another
// picture of the same texture make one draw, while a different texture starts a second.
void QuadBatch::use(GLuint texture) {
    if (texture != texture_ && texture != 0) {
        flush();
        texture_ = texture;
    }
    if (vertices_.size() >= size_t(4) * kMaxQuads) flush();
}

// Turns the corners after queuing them and leaves u and v alone, so the rounded edges of a rect
// are still measured in its own unrotated frame. z is not touched.
void QuadBatch::push(const Vertex (&corners)[4]) {
    size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), std::begin(corners), std::end(corners));
    // Exact comparison is enough here because setRotation stores exactly 0 and 1 for zero degrees.
    if (sin_ == 0.f && cos_ == 1.f) return;
    for (size_t i = first; i < vertices_.size(); ++i) {
        // Both offsets are copied before either is overwritten, since each result needs both.
        // Turning (20, 10) by 90 degrees about (10, 10) gives x = 10, y = 0 and so about (10, 20).
        float x = vertices_[i].x - pivot_.x, y = vertices_[i].y - pivot_.y;
        vertices_[i].x = pivot_.x + x * cos_ - y * sin_;
        vertices_[i].y = pivot_.y + x * sin_ + y * cos_;
    }
}

void QuadBatch::setRotation(engine::Vec2 pivot, float degrees) {
    pivot_ = pivot;
    float r = glm::radians(degrees);
    cos_ = degrees == 0.f ? 1.f : std::cos(r);
    sin_ = degrees == 0.f ? 0.f : std::sin(r);
}

// Uses the picture mode. Passing texture 0 would keep the previous texture bound, so a plain
// colour needs a real white texture.
void QuadBatch::triangle(GLuint texture, const engine::Vec2 (&p)[3], const engine::Vec2 (&uv)[3],
                         engine::Color c) {
    use(texture);
    auto v = [&](int i) {
        return Vertex{p[i].x, p[i].y, 0.f, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a,
                      0.f, 0.f, 0.f, 1.f};
    };
    // A quad whose last two corners coincide draws one triangle.
    Vertex q[4] = {v(0), v(1), v(2), v(2)};
    push(q);
}

void QuadBatch::rect(engine::Vec2 min, engine::Vec2 max, engine::Color c, float radius) {
    use(0);
    engine::Vec2 half = (max - min) * 0.5f;
    // Limits the radius to half the shorter side: a 100x20 rectangle with radius 30 gets 10 and so
    // fully round ends. max must not lie below min, as std::clamp needs an upper bound of at least
    // 0.
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    auto v = [&](float x, float y, float lx, float ly) {
        return Vertex{x, y, 0.f, lx, ly, c.r, c.g, c.b, c.a, half.x, half.y, radius, 0.f};
    };
    Vertex q[4] = {v(min.x, min.y, -half.x, -half.y), v(max.x, min.y, half.x, -half.y),
                   v(max.x, max.y, half.x, half.y), v(min.x, max.y, -half.x, half.y)};
    push(q);
}

// The colour multiplies the texel, so opaque white shows the picture unchanged.
void QuadBatch::picture(GLuint texture, engine::Vec2 min, engine::Vec2 max, engine::Vec2 uv0,
                        engine::Vec2 uv1, engine::Color c) {
    use(texture);
    auto v = [&](float x, float y, float u, float w) {
        return Vertex{x, y, 0.f, u, w, c.r, c.g, c.b, c.a, 0.f, 0.f, 0.f, 1.f};
    };
    Vertex q[4] = {v(min.x, min.y, uv0.x, uv0.y), v(max.x, min.y, uv1.x, uv0.y),
                   v(max.x, max.y, uv1.x, uv1.y), v(min.x, max.y, uv0.x, uv1.y)};
    push(q);
}

// Lays its corners out like picture, but sends rim in e0 and selects the distance mode.
void QuadBatch::letter(GLuint atlas, engine::Vec2 min, engine::Vec2 max, engine::Vec2 uv0,
                       engine::Vec2 uv1, engine::Color c, float rim) {
    use(atlas);
    auto v = [&](float x, float y, float u, float w) {
        return Vertex{x, y, 0.f, u, w, c.r, c.g, c.b, c.a, rim, 0.f, 0.f, 2.f};
    };
    Vertex q[4] = {v(min.x, min.y, uv0.x, uv0.y), v(max.x, min.y, uv1.x, uv0.y),
                   v(max.x, max.y, uv1.x, uv1.y), v(min.x, max.y, uv0.x, uv1.y)};
    push(q);
}

// u and v run from -1 to 1, so the shader reads the distance from the centre directly: solid up to
// 0.55, faded out at 1, with the quad's corners discarded.
void QuadBatch::dot(engine::Vec3 centre, engine::Vec3 halfRight, engine::Vec3 halfUp,
                    engine::Color c) {
    use(0);
    auto v = [&](engine::Vec3 p, float u, float w) {
        return Vertex{p.x, p.y, p.z, u, w, c.r, c.g, c.b, c.a, 0.f, 0.f, 0.f, 3.f};
    };
    Vertex q[4] = {v(centre - halfRight - halfUp, -1.f, -1.f),
                   v(centre + halfRight - halfUp, 1.f, -1.f),
                   v(centre + halfRight + halfUp, 1.f, 1.f),
                   v(centre - halfRight + halfUp, -1.f, 1.f)};
    push(q);
}

}  // namespace platform::desktop
