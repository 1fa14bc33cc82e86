#include "tools/level_generator.h"

#include "core/level.h"
#include "engine/json_fields.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "track/air_line.h"
#include "track/environment.h"
#include "track/finish_line.h"
#include "track/group_path.h"

#include <fmt/format.h>

#include <fstream>
#include <memory>

namespace tools {

namespace {

using engine::Vec3;

const std::vector<std::string> kRoadMaterials = {"Materials/RoadTop", "Materials/RoadSide",
                                                 "Materials/RoadTop"};

constexpr const char* kVariants[] = {"BlueCity", "PurpleCity", "Abstract", "ConeAbstract"};

/// The scenery of a part: one variant per theme, the level's theme picks one.
void addScenery(engine::GameObject& part) {
    auto scenery = std::make_unique<engine::GameObject>("Scenery");
    auto* env = scenery->addComponent<EnvironmentPart>();
    for (const char* name : kVariants) {
        engine::GameObject* variant = scenery->addChild(std::make_unique<engine::GameObject>(name));
        env->themes.emplace_back(variant);
    }
    part.addChild(std::move(scenery));
}

template <class Segment>
Segment* addRoad(engine::GameObject& level, const std::string& name, std::vector<Vec3> points,
                 float speed) {
    auto part = std::make_unique<engine::GameObject>(name);
    auto* segment = part->addComponent<Segment>();
    segment->points = std::move(points);
    segment->speed = speed;
    part->addComponent<engine::MeshFilter>();
    part->addComponent<engine::MeshRenderer>()->materials = kRoadMaterials;
    addScenery(*part);
    level.addChild(std::move(part));
    return segment;
}

class Builder {
public:
    Builder(int number, unsigned seed)
        : random_(seed * 7919u + unsigned(number)), number_(number) {}

    std::unique_ptr<engine::GameObject> build() {
        auto root = std::make_unique<engine::GameObject>(fmt::format("Level{}", number_));
        Level* level = root->addComponent<Level>();
        level->HealthyFoodPoints = 100;
        level->theme = static_cast<EnvironmentTheme>(random_.range(0, 4));
        int parts = 6 + number_ / 2;
        float speed = 10.f + float(number_ - 1) * 0.4f;
        bool slideDone = false, airDone = false;
        for (int i = 0; i < parts; ++i) {
            std::string name = fmt::format("Part{}", i + 1);
            int kind = i == 0 ? 0 : random_.range(0, 5);
            if (kind == 3 && slideDone) kind = 1;
            if (kind == 4 && (airDone || i == parts - 1)) kind = 2;
            switch (kind) {
                case 0:
                    addRoad<RoadCreator::GroupPath>(*root, name, straight(), speed);
                    break;
                case 1:
                    addRoad<RoadCreator::GroupPath>(*root, name, turn(), speed);
                    break;
                case 2:
                    addRoad<RoadCreator::GroupPath>(*root, name, bend(), speed);
                    break;
                case 3:
                    slide(*root, name, speed);
                    slideDone = true;
                    break;
                case 4:
                    air(*root, name, speed);
                    airDone = true;
                    break;
            }
        }
        return root;
    }

private:
    std::vector<Vec3> straight() { return {{0, 0, 0}, {0, 0, random_.range(40.f, 80.f)}}; }
    // Corners sit near the start of their segment: the turn walk's step count grows with the
    // distance of a corner from the segment's origin, so a corner far out costs a lot to build.
    std::vector<Vec3> turn() {
        float a = random_.range(8.f, 14.f), side = random_.value() < 0.5f ? -1.f : 1.f;
        return {{0, 0, 0},
                {0, 0, a},
                {side * random_.range(15.f, 30.f), 0, a + random_.range(30.f, 50.f)}};
    }
    std::vector<Vec3> bend() {
        float a = random_.range(8.f, 12.f),
              b = random_.range(6.f, 12.f) * (random_.value() < 0.5f ? -1.f : 1.f);
        return {{0, 0, 0}, {0, 0, a}, {b, 0, a + 25.f}, {b, 0, a + 55.f}};
    }
    void slide(engine::GameObject& root, const std::string& name, float speed) {
        // A gentle run down, its points set by hand (one corner, near the start).
        float drop = random_.range(8.f, 16.f);
        auto* s = addRoad<RoadCreator::GroupPath2>(
            root, name, {{0, 0, 0}, {0, -3, 25}, {0, -drop, 130}}, speed);
        s->offCurve = true;
    }
    void air(engine::GameObject& root, const std::string& name, float speed) {
        auto part = std::make_unique<engine::GameObject>(name);
        auto* a = part->addComponent<AirLine>();
        a->length = random_.range(30.f, 45.f);
        a->flyHeight = 4.f;
        a->speed = speed;
        // Up from the take-off and down onto the next part.
        a->flyCurve.keys = {{0.f, 0.f, 4.f, 4.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -4.f, -4.f}};
        addScenery(*part);
        root.addChild(std::move(part));
    }

    engine::Random random_;
    int number_;
};

std::unique_ptr<engine::GameObject> finishLine(int k) {
    auto root = std::make_unique<engine::GameObject>(fmt::format("FinishLine_{}", k));
    auto* finish = root->addComponent<FinishLine>();
    finish->offCurve = true;
    finish->points = {{0, 0, 0}, {0, 0, 30.f + 10.f * float(k)}};
    root->addComponent<engine::MeshFilter>();
    root->addComponent<engine::MeshRenderer>()->materials = kRoadMaterials;
    engine::GameObject* marker = root->addChild(std::make_unique<engine::GameObject>("FinalPoint"));
    finish->finalPoint = &marker->transform();
    return root;
}

/// Every theme variant shows the scenery of its look (the prefab named after it).
void linkScenery(nlohmann::json& object) {
    if (object.contains("name") && object.size() == 1) {
        std::string name = object["name"].get<std::string>();
        for (const char* variant : kVariants)
            if (name == variant) object["prefab"] = "Scenery/" + name;
    }
    if (auto children = object.find("children"); children != object.end())
        for (auto& child : *children) linkScenery(child);
}

void write(const std::filesystem::path& file, const engine::GameObject& tree) {
    std::filesystem::create_directories(file.parent_path());
    nlohmann::json j = engine::treeToJson(tree);
    linkScenery(j);
    std::ofstream(file) << j.dump(1) << "\n";
}

}  // namespace

void writeLevels(const std::filesystem::path& contentRoot, int count, unsigned seed) {
    for (int n = 1; n <= count; ++n)
        write(contentRoot / "Levels" / fmt::format("Level{}.json", n), *Builder(n, seed).build());
    for (int k = 0; k < 3; ++k)
        write(contentRoot / fmt::format("FinishLine_{}.json", k), *finishLine(k));
}

}  // namespace tools
