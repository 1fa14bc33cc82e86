// Messages of the field reader name the place of what they are about: the reader's context,
// then each record's field name and each list entry's index on the way down.

#include "engine/json_fields.h"
#include "engine/log.h"

#include <gtest/gtest.h>

namespace {

struct Waypoint {
    float x = 0.f;
    std::vector<float> weights;
    void visitFields(engine::FieldVisitor& v) {
        v.field("x", x);
        v.field("weights", weights);
    }
};

struct Route {
    Waypoint start;
    std::vector<Waypoint> stops;
    int laps = 1;
    void visitFields(engine::FieldVisitor& v) {
        v.field("start", start);
        v.field("stops", stops);
        v.field("laps", laps);
        v.field("laps", laps);  // listed twice, as a base and its derived type may both do
    }
};

struct Read {
    Route route;
    std::vector<std::string> warnings;
};

Read readRoute(const char* text) {
    engine::log::Capture logs;
    Read out;
    const nlohmann::json j = nlohmann::json::parse(text);
    engine::JsonFieldReader reader(j, nullptr, "Routes/Coast");
    out.route.visitFields(reader);
    reader.reportUnknown();
    for (const auto& e : logs.entries())
        if (e.level == engine::log::Level::Warning) out.warnings.push_back(e.text);
    return out;
}

TEST(JsonFieldReader, MessagesNameThePlaceDownThroughRecordsAndLists) {
    const Read r = readRoute(R"({
        "start": {"x": "far", "y": 2},
        "stops": [{"x": 1}, {"x": true, "weights": [1, "heavy", 3]}],
        "laps": 4,
        "extra": 0})");
    const std::vector<std::string> expected = {
        "Routes/Coast: start: field 'x' expects a number within the range of a float; keeps its "
        "default",
        "Routes/Coast: start: unknown field 'y' is ignored",
        "Routes/Coast: stops[1]: field 'x' expects a number within the range of a float; keeps "
        "its default",
        "Routes/Coast: stops[1]: weights[1]: expects a number within the range of a float; keeps "
        "its default",
        "Routes/Coast: unknown field 'extra' is ignored",
    };
    EXPECT_EQ(r.warnings, expected);
    EXPECT_EQ(r.route.laps, 4);
    ASSERT_EQ(r.route.stops.size(), 2u);
    EXPECT_EQ(r.route.stops[0].x, 1.f);
    EXPECT_EQ(r.route.stops[1].weights, (std::vector<float>{1.f, 0.f, 3.f}));
}

TEST(JsonFieldReader, EveryMemberReadIsKnownHoweverManyThereAre) {
    // More members than a record keeps in place, each read once, and one unknown among them.
    struct Many {
        int values[40] = {};
        void visitFields(engine::FieldVisitor& v) {
            for (int i = 0; i < 40; ++i) v.field(names[i], values[i]);
        }
        std::string names[40];
    };
    Many many;
    nlohmann::json j = nlohmann::json::object();
    for (int i = 0; i < 40; ++i) {
        many.names[i] = "v" + std::to_string(i);
        j[many.names[i]] = i;
    }
    j["stray"] = 1;
    engine::log::Capture logs;
    engine::JsonFieldReader reader(j, nullptr, "Many");
    many.visitFields(reader);
    reader.reportUnknown();
    EXPECT_EQ(many.values[39], 39);
    EXPECT_EQ(logs.count(engine::log::Level::Warning), 1);
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "Many: unknown field 'stray' is ignored"), 1);
}

}  // namespace
