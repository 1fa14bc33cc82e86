/*
 * Makes a playable level as JSON text from a small skeleton and can save it as a new file. A
 * generator picks the order of roads, slides and air lines, gives each part its points in the
 * part's own space, and dresses it with scenery variants along the same line; a flight over
 * balloons may close the level. The random choices come from one seeded stream, so the order of
 * the draws shapes the result: a draw added, dropped or moved changes what is generated after it.
 * Saving refuses a path that is already taken.
 */
#include "tools/level_generator.h"

#include "engine/float_curve.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "tools/json_layout.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

namespace tools {

namespace {

using engine::Vec3;
using json = nlohmann::ordered_json;

struct Piece {
    const char* prefab;
    float footMin, footMax;      // width and depth
    float heightMin, heightMax;  // the object's height
    float heightPerScale;        // height of the shape at scale 1 (a cylinder stands 2 high)
    bool floats;                 // hangs in the air instead of standing on the ground
};

struct ThemeLook {
    const char* name;
    engine::Color sky;
    float fogStart, fogEnd;
    const char* roadTop;
    const char* roadSide;
    const char* ground;
    std::vector<Piece> pieces;
};

// The theme's number is the index into this table, so the entries must stay in the order of the
// enum. A number outside 0 to 4 is clamped to the nearest entry. The table is static, so the
// returned reference stays valid after the call.
const ThemeLook& Look(EnvironmentTheme theme) {
    static const std::vector<ThemeLook> looks = {
        {"BlueCity",
         {0.62f, 0.78f, 0.95f, 1.f},
         60.f,
         220.f,
         "Materials/Road/BlueCityTop",
         "Materials/Road/BlueCitySide",
         "Scenery/BlueCity/Ground",
         {{"Scenery/BlueCity/Tower", 5, 8, 16, 34, 1, false},
          {"Scenery/BlueCity/Block", 8, 12, 5, 10, 1, false},
          {"Scenery/BlueCity/Dome", 6, 9, 6, 9, 1, false}}},
        {"PurpleCity",
         {0.36f, 0.26f, 0.52f, 1.f},
         45.f,
         180.f,
         "Materials/Road/PurpleCityTop",
         "Materials/Road/PurpleCitySide",
         "Scenery/PurpleCity/Ground",
         {{"Scenery/PurpleCity/Tower", 5, 8, 18, 38, 1, false},
          {"Scenery/PurpleCity/Spire", 2, 3, 20, 32, 2, false},
          {"Scenery/PurpleCity/Block", 8, 12, 6, 12, 1, false}}},
        {"Abstract",
         {0.98f, 0.9f, 0.84f, 1.f},
         70.f,
         240.f,
         "Materials/Road/AbstractTop",
         "Materials/Road/AbstractSide",
         "Scenery/Abstract/Ground",
         {{"Scenery/Abstract/Orb", 4, 8, 4, 8, 1, true},
          {"Scenery/Abstract/Cube", 3, 6, 3, 6, 1, true},
          {"Scenery/Abstract/Pillar", 2, 4, 8, 18, 2, false}}},
        {"ConeAbstract",
         {0.27f, 0.5f, 0.56f, 1.f},
         55.f,
         200.f,
         "Materials/Road/ConeAbstractTop",
         "Materials/Road/ConeAbstractSide",
         "Scenery/ConeAbstract/Ground",
         {{"Scenery/ConeAbstract/Spire", 2, 4, 14, 30, 2, false},
          {"Scenery/ConeAbstract/Column", 3, 5, 6, 14, 2, false},
          {"Scenery/ConeAbstract/Orb", 3, 6, 3, 6, 1, true}}},
        {"Water",
         {0.55f, 0.8f, 0.92f, 1.f},
         65.f,
         230.f,
         "Materials/Road/WaterTop",
         "Materials/Road/WaterSide",
         "Scenery/Water/Sea",
         {{"Scenery/Water/Buoy", 1, 1.5f, 2, 3, 2, false},
          {"Scenery/Water/Rock", 3, 7, 2, 4, 1, false},
          {"Scenery/Water/Isle", 8, 14, 1, 1.5f, 2, false}}},
    };
    return looks[size_t(std::clamp(static_cast<int>(theme), 0, 4))];
}

/// A number with `decimals` decimals at most; a whole number without any.
json Number(float f, int decimals = 2) {
    // The rounding is done in double so that the text stays short: -0.6f comes out as -0.6, not as
    // the longer decimal that a plain widening would show. A whole result becomes an integer, so
    // 60 is written without ".0" and a tiny negative such as -0.001 as 0, not -0.0.
    double scale = std::pow(10.0, decimals);
    double r = std::round(double(f) * scale) / scale;
    if (r == std::round(r)) return static_cast<int64_t>(r);
    return r;
}

json Vec(const Vec3& v, int decimals = 2) {
    return json::array({Number(v.x, decimals), Number(v.y, decimals), Number(v.z, decimals)});
}

json Colour(const engine::Color& c) {
    auto r = [](float f) { return std::round(double(f) * 1000.0) / 1000.0; };
    return json::array({r(c.r), r(c.g), r(c.b), r(c.a)});
}

/// A part's centre line in its own space, as a polyline.
struct Shape {
    std::vector<Vec3> points;
};

float DistanceToPolyline(const Vec3& p, const std::vector<Vec3>& line) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        Vec3 a{line[i].x, 0, line[i].z}, b{line[i + 1].x, 0, line[i + 1].z}, q{p.x, 0, p.z};
        Vec3 ab = b - a;
        // t is the nearest spot on the leg, clamped to its ends: for a leg from (0, 0) to (0, 20)
        // in x and z and a point at (5, 30), 600 / 400 = 1.5 becomes 1, and the distance is
        // measured to the leg's end, about 11.2. The lower bound on the divisor keeps a leg of no
        // length from dividing by zero.
        float t = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.f, 1.f);
        best = std::min(best, glm::distance(q, a + ab * t));
    }
    return best;
}

class Generator {
public:
    Generator(const LevelSkeleton& s) : s_(s), random_(s.seed) {
        // s_ is a copy, so the chosen theme can be stored in it. The integer range leaves out its
        // upper bound, as the piece index in Pieces relies on, so a drawn theme is 0 to 3. A theme
        // that is given costs no draw, so the same seed then leads to other parts.
        if (!s_.theme) s_.theme = static_cast<EnvironmentTheme>(random_.range(0, 4));
    }

    json Level(const std::string& name) {
        const ThemeLook& look = Look(*s_.theme);
        json level = {{"type", "Level"},
                      {"theme", look.name},
                      {"HealthyFoodPoints", s_.healthyFoodPoints},
                      {"FastFoodPoints", 0},
                      {"totalCoins", 0}};
        json settings = {{"type", "EnvironmentSettings"},
                         {"fog", true},
                         {"fogColor", Colour(look.sky)},
                         {"fogStart", Number(look.fogStart)},
                         {"fogEnd", Number(look.fogEnd)},
                         {"overrideCanmeraSettings", true}};
        // The camera is a disabled template. Its background has the fog's colour, so distant
        // objects fade into it, and its far plane at 320 lies beyond the largest fogEnd in the
        // table, 240.
        json camera = {{"name", "CameraTemplate"},
                       {"position", Vec({0, 4, -1})},
                       {"rotation", Vec({20, 0, 0})},
                       {"components",
                        json::array({{{"type", "Camera"},
                                      {"enabled", false},
                                      {"fieldOfView", 62},
                                      {"farClipPlane", 320},
                                      {"clearMode", "SolidColor"},
                                      {"backgroundColor", Colour(look.sky)}}})}};
        json children = json::array({camera});
        for (json& part : Parts()) children.push_back(std::move(part));
        // The camera is children[0], so the size is already the next part number: the camera and
        // five parts make 6, and the flight becomes Part6.
        if (s_.bonusBalloons > 0)
            children.push_back(BonusFlight(fmt::format("Part{}", children.size())));
        return {{"name", name},
                {"components", json::array({level, settings})},
                {"children", std::move(children)}};
    }

private:
    std::vector<json> Parts() {
        // The kinds in order: a straight start, then roads with the slides and air lines
        // spread among them (never an air line last: it would fly into the finish).
        std::vector<char> kinds(size_t(std::max(s_.roads, 1)), 'r');
        auto insert = [&](char kind, int count) {
            for (int i = 0; i < count; ++i) {
                // Positions start at 1, so the road at the front keeps its place as the straight
                // start.
                int at = random_.range(1, static_cast<int>(kinds.size()));
                kinds.insert(kinds.begin() + at, kind);
            }
        };
        insert('s', s_.slides);
        insert('a', s_.airLines);
        // The closing road comes on top of the number of roads asked for.
        if (kinds.back() == 'a') kinds.push_back('r');
        std::vector<json> parts;
        float side = random_.value() < 0.5f ? -1.f : 1.f;
        for (size_t i = 0; i < kinds.size(); ++i) {
            // The number comes from the parts made so far, not from i, because a slide adds two
            // parts: road, slide, road gives Part1, Part2 with its run-out Part3, then Part4.
            std::string name = fmt::format("Part{}", parts.size() + 1);
            if (kinds[i] == 'a') {
                float length = std::round(random_.range(28.f, 40.f));
                parts.push_back(Air(name, length));
            } else if (kinds[i] == 's') {
                float length = std::round(random_.range(80.f, 110.f));
                float drop = std::round(random_.range(8.f, 14.f));
                parts.push_back(Slide(name, length, drop));
                // The run-out turns the road level again after the slope.
                float slope = std::atan2(drop - 0.6f, length - 5.f);
                // The run-out starts along the slide's last leg, so it must climb by the same
                // angle in its own space to end up level. With length 99 and drop 10 the leg falls
                // 9.4 over 94, about 0.1 radians; a run of 40 then ends at height 3.98 and depth
                // 42.8.
                float run = std::round(random_.range(30.f, 45.f));
                parts.push_back(Road(fmt::format("Part{}", parts.size() + 1),
                                     {{0, 0, 0},
                                      {0, 0, 3},
                                      {0, run * std::sin(slope), 3 + run * std::cos(slope)}}));
            } else if (i == 0 || random_.value() < 0.35f) {
                // The first part gets here without drawing a value, since the test on i comes
                // first; later roads are straight about one time in three.
                parts.push_back(Road(name, {{0, 0, 0}, {0, 0, std::round(random_.range(45.f, 70.f))}}));
            } else {
                // Turns alternate mostly, so that the road winds instead of circling.
                if (random_.value() < 0.75f) side = -side;
                float angle = glm::radians(random_.range(15.f, 32.f)) * side;
                float length = std::round(random_.range(40.f, 60.f));
                // The first 4 units run straight on, so the part leaves its neighbour without a
                // kink before it bends. At 30 degrees to the right and length 50 the last point is
                // (25, 0, 47).
                parts.push_back(Road(name, {{0, 0, 0},
                                            {0, 0, 4},
                                            {std::round(length * std::sin(angle)), 0,
                                             std::round(4 + length * std::cos(angle))}}));
            }
        }
        return parts;
    }

    json Segment(const char* type, const std::string& name, const std::vector<Vec3>& points) {
        json list = json::array();
        for (const Vec3& p : points) list.push_back(Vec(p));
        json segment = {{"type", type}, {"points", list}, {"speed", Number(s_.speed)}};
        // A slide is written with its points and no curve, and offCurve goes with that. The
        // string_view makes this a comparison of text; two plain pointers would compare addresses.
        if (std::string_view(type) == "GroupPath2") segment["offCurve"] = true;
        const ThemeLook& look = Look(*s_.theme);
        json renderer = {{"type", "MeshRenderer"},
                         {"materials", json::array({look.roadTop, look.roadSide, look.roadTop})}};
        return {{"name", name},
                {"components", json::array({segment, {{"type", "MeshFilter"}}, renderer})},
                {"children", json::array({Scenery(name, points)})}};
    }
    json Road(const std::string& name, const std::vector<Vec3>& points) {
        return Segment("GroupPath", name, points);
    }
    json Slide(const std::string& name, float length, float drop) {
        return Segment("GroupPath2", name, {{0, 0, 0}, {0, -0.6f, 5}, {0, -drop, length}});
    }
    json Air(const std::string& name, float length) {
        json air = {{"type", "AirLine"},
                    {"length", Number(length)},
                    {"flyHeight", 4},
                    {"speed", Number(s_.speed)},
                    {"flyCurve", FlyCurve()}};
        return {{"name", name},
                {"components", json::array({air})},
                {"children", json::array({Scenery(name, {{0, 0, 0}, {0, 0, length}})})}};
    }

    /// The flight's height profile, as the air lines have it.
    static json FlyCurve() {
        // The outer tangents 4 and -4 are the end slopes of 4t(1 - t), which peaks at 1 halfway.
        // BonusFlight holds the same keys to place its balloons, so the two must change together.
        return {{"keys", json::array({{{"time", 0}, {"value", 0}, {"inTangent", 4}, {"outTangent", 4}},
                                      {{"time", 0.5}, {"value", 1}},
                                      {{"time", 1}, {"value", 0}, {"inTangent", -4}, {"outTangent", -4}}})}};
    }

    /// A flight over a row of balloons that fade in as the runner comes near. The runner
    /// jumps as the flight begins: each balloon hangs where half a unit above her head
    /// passes, sideways now and then.
    json BonusFlight(const std::string& name) {
        // The first balloon hangs at 6 and the others follow every 6 units, which leaves 8 units
        // after the last: five balloons give a length of 38 with the last one at 30.
        const float length = 8.f + 6.f * float(s_.bonusBalloons), height = 3.f;
        engine::FloatCurve curve;
        curve.keys = {{0.f, 0.f, 4.f, 4.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -4.f, -4.f}};
        static constexpr float kSides[] = {0.f, 1.f, -1.f, 0.6f, -0.6f, 1.2f, -1.2f};
        static constexpr const char* kLooks[] = {"Materials/Balloon", "Materials/BalloonBlue",
                                                 "Materials/BalloonGold", "Materials/BalloonGreen"};
        json balloons = json::array(), refs = json::array();
        for (int i = 0; i < s_.bonusBalloons; ++i) {
            std::string b = fmt::format("Balloon{}", i + 1);
            float z = 6.f + 6.f * float(i);
            float flight = height * curve.Evaluate(z / length);
            // The jump adds height only for about the first second, then the formula turns
            // negative and is held at 0. At speed 12 the balloon at z 6 is reached after 0.5
            // seconds, so jump is 1.275 and the balloon hangs at 1.775 above the flight; at z 18
            // it hangs at 0.5.
            float s = z / s_.speed, jump = std::max(0.f, 5.f * s - 4.9f * s * s);
            Vec3 at{kSides[i % 7], jump + 0.5f, 0.f};
            // The lambda puts the balloon and the prize at the same spot, and Pop below uses it
            // too, so they share one place. The sideways shift stays on these children, and the
            // balloon's root remains on the middle line.
            auto shape = [&](const char* part, const char* primitive, Vec3 scale, const char* material) {
                return json{{"name", part}, {"position", Vec(at)}, {"scale", Vec(scale)},
                            {"components", json::array({{{"type", "MeshFilter"}, {"primitive", primitive}},
                                                        {{"type", "MeshRenderer"},
                                                         {"materials", json::array({material, "Materials/BalloonShine"})}}})}};
            };
            json prize = shape("Prize", "Cylinder", {0.4f, 0.04f, 0.4f}, "Materials/Coin");
            prize["rotation"] = Vec({90, 0, 0});
            prize["active"] = false;
            // Index 1 is the renderer because shape lists it after the filter. The coin gets a
            // single material in place of the pair with the shine.
            prize["components"][1]["materials"] = json::array({"Materials/Coin"});
            // The collider is a thin gate across the track, not the balloon's outline: it reaches
            // 3 units to either side and from 1 below to 5 above the flight line, so the sideways
            // shift of a balloon does not matter to it.
            json body = {{"name", "Body"},
                         {"layer", 10},
                         {"components", json::array({{{"type", "BoxCollider"}, {"size", Vec({6, 6, 0.6f})},
                                                      {"center", Vec({0, 2, 0})}}})},
                         {"children", json::array({shape("Balloon", "Sphere", {0.9f, 1.f, 0.9f}, kLooks[i % 4]),
                                                   {{"name", "Pop"}, {"position", Vec(at)}, {"active", false},
                                                    {"components", json::array({{{"type", "ParticleSystem"},
                                                                                 {"startColor", json::array({1, 0.85, 0.3, 1})}}})}},
                                                   prize})}};
            // References are paths from the part's name down, such as Part6/Balloon1/Body/Prize.
            // They must match the names given to the objects here and in shape, so a renamed
            // object needs its path renamed too.
            balloons.push_back({{"name", b},
                                {"position", Vec({0, flight, z})},
                                {"active", false},
                                {"components", json::array({{{"type", "BonusCoinElement"},
                                                             {"model", fmt::format("{}/{}/Body/Prize", name, b)},
                                                             {"earnCoinFx", fmt::format("{}/{}/Body/Pop", name, b)},
                                                             {"balloonRender", fmt::format("{}/{}/Body/Balloon", name, b)},
                                                             {"radius", 1.5}}})},
                                {"children", json::array({body})}});
            refs.push_back(fmt::format("{}/{}", name, b));
        }
        json plus = {{"type", "FinishLinePlus"}, {"length", Number(length)}, {"flyHeight", Number(height)},
                     {"speed", Number(s_.speed)}, {"flyCurve", FlyCurve()}, {"bonusElements", refs}};
        balloons.push_back(Scenery(name, {{0, 0, 0}, {0, 0, length}}));
        return {{"name", name}, {"components", json::array({plus})}, {"children", balloons}};
    }

    /// One variant per theme in theme order; the fourth is the water when the level is by the
    /// sea, the cones otherwise (the two share that place).
    json Scenery(const std::string& part, const std::vector<Vec3>& line) {
        json themes = json::array();
        json variants = json::array();
        for (int i = 0; i < 4; ++i) {
            EnvironmentTheme t = static_cast<EnvironmentTheme>(i);
            // Water is the fifth theme, but there are four places, so it takes the last one.
            if (i == 3 && *s_.theme == EnvironmentTheme::Water) t = EnvironmentTheme::Water;
            const ThemeLook& look = Look(t);
            // The path repeats the names used below: the part, Scenery and the variant. A mismatch
            // would leave the reference without its object.
            themes.push_back(fmt::format("{}/Scenery/{}", part, look.name));
            // The level's own theme is dressed fully; the others, which show only when the
            // theme is changed, sparsely (every object costs time when the level is copied).
            float spacing = i == std::min(static_cast<int>(*s_.theme), 3) ? 13.f : 28.f;
            // The index is capped at 3 when the spacing is chosen, so a water level dresses its
            // fourth variant fully, just as a cone level does.
            variants.push_back({{"name", look.name}, {"children", Pieces(look, line, spacing)}});
        }
        return {{"name", "Scenery"},
                {"components", json::array({{{"type", "EnvironmentPart"}, {"themes", themes}}})},
                {"children", std::move(variants)}};
    }

    json Pieces(const ThemeLook& look, const std::vector<Vec3>& line, float spacing) {
        // The search starts at 0, so a part that only climbs has its ground at -6, while a slide
        // that drops 10 has it at -16, below its lowest point.
        float low = 0.f;
        for (const Vec3& p : line) low = std::min(low, p.y);
        const float ground = low - 6.f;
        json out = json::array();
        // The ground under the whole part.
        Vec3 a = line.front(), b = line.back();
        Vec3 mid = (a + b) * 0.5f;
        float yaw = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
        // The ground follows the straight line from the first point to the last, not the bend, and
        // reaches 12 units past each end. A part 60 long gives 84, hence a scale of 8.4.
        float along = glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)) + 24.f;
        out.push_back({{"prefab", look.ground},
                       {"position", Vec({mid.x, ground, mid.z}, 1)},
                       {"rotation", Vec({0, yaw, 0}, 1)},
                       {"scale", Vec({7.f, 1.f, along / 10.f}, 1)}});
        // Pieces every `spacing` units or so, mostly alternating sides.
        float walked = 0.f, next = random_.range(4.f, spacing);
        float side = random_.value() < 0.5f ? -1.f : 1.f;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            Vec3 p = line[i], q = line[i + 1];
            Vec3 flat{q.x - p.x, 0, q.z - p.z};
            float leg = glm::length(flat);
            if (leg < 1e-3f) continue;
            // right is the direction turned by 90 degrees in the plane: heading (0, 0, 1) gives
            // (1, 0, 0). A leg too short to have a direction was skipped above, which also avoids
            // dividing by zero.
            Vec3 dir = flat / leg, right{dir.z, 0, -dir.x};
            // Both values count flat distance from the start of the whole line, so the spacing
            // carries on across a bend: after a first leg of 20, a piece due at 26 stands 6 units
            // into the second.
            while (next <= walked + leg) {
                float t = (next - walked) / leg;
                Vec3 at = p + (q - p) * t;
                const Piece& piece = look.pieces[size_t(random_.range(0, int(look.pieces.size())))];
                float foot = random_.range(piece.footMin, piece.footMax);
                float height = random_.range(piece.heightMin, piece.heightMax);
                // Half the foot is added so that the near edge, not the centre, stays at least 7
                // units from the middle line.
                float offset = 7.f + foot * 0.5f + random_.range(0.f, 7.f);
                Vec3 pos = at + right * (side * offset);
                // On the inside of a bend a piece can come close to another leg, so its distance
                // to the whole line is tested: a foot of 8 needs more than 8 units. A piece that
                // fails is dropped and leaves a gap; side and next still move on.
                if (DistanceToPolyline(pos, line) > 4.f + foot * 0.5f) {
                    float base = piece.floats ? at.y + random_.range(3.f, 9.f) : ground;
                    // The position is the centre of the object, so half the height goes on top of
                    // the base: 20 high on ground at -6 gives 4. If that is a spire, 2 high at
                    // scale 1, its vertical scale is 10.
                    pos.y = base + height * 0.5f;
                    out.push_back({{"prefab", piece.prefab},
                                   {"position", Vec(pos, 1)},
                                   {"rotation", Vec({0, std::round(random_.range(0.f, 90.f)), 0})},
                                   {"scale", Vec({foot, height / piece.heightPerScale, foot}, 1)}});
                }
                side = random_.value() < 0.7f ? -side : side;
                // The step is at least 0.8 of the spacing, so the loop always gets past the end of
                // the leg.
                next += spacing * random_.range(0.8f, 1.2f);
            }
            walked += leg;
        }
        return out;
    }

    LevelSkeleton s_;
    engine::Random random_;
};

}  // namespace

// Each call starts a new generator and so a new stream from the seed; a second level from the same
// generator would continue the draws and come out different.
std::string makeLevel(const std::string& name, const LevelSkeleton& skeleton) {
    return layoutJson(Generator(skeleton).Level(name));
}

bool writeNewLevel(const std::filesystem::path& contentRoot, const std::string& resource,
                   const LevelSkeleton& skeleton, std::string& error) {
    // The path is checked before anything is created on disk, so a refused one leaves no folder
    // behind.
    if (!engine::Resources::isSafePath(resource)) {
        error = "'" + resource + "' is not a resource path inside the content folder";
        return false;
    }
    // The ending is appended rather than replaced, so a dot in the resource name survives.
    std::filesystem::path file = contentRoot / (resource + ".json");
    std::error_code ec;
    // The error code is not looked at here: if the folder could not be made, opening the file
    // fails and is reported below.
    std::filesystem::create_directories(file.parent_path(), ec);
    // "x": the file is made only if it does not exist yet, so no level is ever written over.
    std::FILE* out = std::fopen(file.c_str(), "wx");
    if (!out) {
        error = std::filesystem::exists(file, ec) ? file.string() + " exists already; it is left as it is"
                                                  : "cannot create " + file.string();
        return false;
    }
    std::string text = makeLevel(file.stem().string(), skeleton);
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // as well, because buffered text may reach the disk only now and a full disk would show up
    // here.
    written = std::fclose(out) == 0 && written;
    if (!written) {
        error = "could not write " + file.string();
        std::filesystem::remove(file, ec);  // this call made it: no half level stays behind
    }
    return written;
}

}  // namespace tools
