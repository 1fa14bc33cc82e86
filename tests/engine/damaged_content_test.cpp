// Damaged and hostile resource files: each is logged with what it names, what can be read is
// kept, the rest keeps its default, and nothing crashes, hangs or runs away with memory.

#include "support/engine_fixture.h"

#include "base/game_const.h"
#include "core/level.h"
#include "engine/app_info.h"
#include "engine/material.h"
#include "engine/resources.h"
#include "meta/shop_manager.h"
#include "track/finish_line.h"

#include <functional>

namespace {


using testing_support::EngineTest;
using testing_support::TempContent;

// The order matters: Angry is 1, so the row giving 4294967297 (2^32 + 1) would turn the mood to
// Angry if the number were cut to 32 bits, and the check for Calm would catch it.
enum class FieldMood { Calm, Angry };
ENGINE_ENUM_NAMES(FieldMood, "Calm", "Angry")

class FieldProbe : public engine::Component {
public:
    // These starting values are what the rows compare against. Most differ from zero or empty, so
    // a reader that cleared a field on bad input would be noticed as well as one that stored the
    // bad value.
    int count = 5;
    float weight = 1.5f;
    bool flag = false;
    std::string label = "none";
    engine::Vec3 offset{1.f, 2.f, 3.f};
    engine::Quat turn = engine::identityRotation();
    engine::Color tint = engine::Color::white();
    engine::LayerMask mask;
    FieldMood mood = FieldMood::Calm;
    std::vector<float> steps{7.f};

    // The names given here are the JSON keys the rows write and the quoted words they look for in
    // the messages, so renaming one means changing its rows too.
    void visitFields(engine::FieldVisitor& v) override {
        v.field("count", count);
        v.field("weight", weight);
        v.field("flag", flag);
        v.field("label", label);
        v.field("offset", offset);
        v.field("turn", turn);
        v.field("tint", tint);
        v.field("mask", mask);
        v.field("mood", mood);
        v.field("steps", steps);
    }
};
// The registered name is not the class name; content refers to this component as "DamageProbe".
ENGINE_REGISTER_COMPONENT(FieldProbe, "DamageProbe");

// Wraps a leaf in `depth` parents, so the text holds depth + 1 objects: nested(1) is a parent "n"
// with the one child "leaf". Each parent adds two levels of JSON, its object and its children
// list, and both loops must run equally often for the brackets to match.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// `fields` is pasted in as it stands after a comma, so it must hold at least one JSON member. The
// row that cuts this text to 40 characters stops just after "type", in the middle of the
// component's object.
std::string probe(const std::string& fields) {
    return R"({"name": "thing", "components": [{"type": "DamageProbe", )" + fields + "}]}";
}

// Falls back to a default probe when there is no object or no component, so a row expecting a
// changed value fails on a comparison instead of reading through null. The fallback is static
// because a reference to it is returned.
const FieldProbe& fieldProbeOf(const engine::GameObject* root) {
    static const FieldProbe defaults;
    const FieldProbe* p = root ? root->getComponent<FieldProbe>() : nullptr;
    return p ? *p : defaults;
}

// One damaged text with what it must lead to. The text is saved as the resource "Thing", and
// `name` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct DamagedFile {
    const char* name;
    std::string text;
    engine::log::Level level;
    const char* message;  // a fragment of the one message expected at `level`
    // Receives null where the whole file is refused, so a check that reads the object has to
    // assert on it first.
    std::function<void(const engine::GameObject*)> kept;
};

class DamagedResource : public EngineTest, public ::testing::WithParamInterface<DamagedFile> {
protected:
    // Starts the engine on a temporary folder instead of the game's content. Nothing has been
    // written yet; the test adds its file afterwards, which works because the resource is read
    // when it is asked for.
    void SetUp() override { start(content.root()); }
    TempContent content;
};

TEST_P(DamagedResource, IsLoggedWithItsPathAndKeepsWhatCanBeRead) {
    content.write("Thing.json", GetParam().text);
    const engine::GameObject* root = engine->resources().loadObject("Thing");
    EXPECT_EQ(logs.count(GetParam().level, GetParam().message), 1) << GetParam().message;
    // Compares the messages that mention the resource with all messages of that level, so an extra
    // message that leaves the path out fails the row even when the expected one is there.
    EXPECT_EQ(logs.count(GetParam().level, "Thing"), logs.count(GetParam().level))
        << "every message names the resource";
    GetParam().kept(root);
}

void defaultsKept(const engine::GameObject* root) {
    // Needed before the comparisons: for a null root fieldProbeOf hands back a default probe, and
    // a load that failed altogether would then pass them all.
    ASSERT_TRUE(root);
    const FieldProbe& p = fieldProbeOf(root);
    EXPECT_EQ(p.count, 5);
    // Exact comparison is fine here, since the default is never computed with, only left alone.
    EXPECT_EQ(p.weight, 1.5f);
    EXPECT_EQ(p.offset, engine::Vec3(1.f, 2.f, 3.f));
    // In the quaternion row each part, 3e38, still fits a float, whose limit is about 3.4e38, but
    // its square does not. Checking the parts one by one would therefore not be enough to refuse
    // it.
    EXPECT_EQ(p.turn, engine::identityRotation());
    EXPECT_EQ(p.tint, engine::Color::white());
    // For the list [3, 32] this means that the valid layer 3 is dropped along with the bad one.
    // For 4294967296, which is 2^32, cutting to 32 bits would also give 0, so there the expected
    // warning is what shows the refusal.
    EXPECT_EQ(p.mask.bits, 0u);
    EXPECT_EQ(p.mood, FieldMood::Calm);
    EXPECT_EQ(p.label, "none");
    EXPECT_FALSE(p.flag);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedResource,
    ::testing::Values(
        DamagedFile{"NameNotAString", R"({"name": 12, "layer": 3})", engine::log::Level::Warning, "'name'",
                    [](const engine::GameObject* r) {
                        ASSERT_TRUE(r);
                        EXPECT_EQ(r->name(), "GameObject");
                        // The layer comes after the bad name in the text, so this shows that
                        // reading goes on past the refused field.
                        EXPECT_EQ(r->layer(), 3);
                    }},
        DamagedFile{"LayerOutOfRange", R"({"name": "thing", "layer": 37})", engine::log::Level::Warning,
                    "'layer' 37",
                    [](const engine::GameObject* r) {
                        ASSERT_TRUE(r);
                        EXPECT_EQ(r->layer(), 0) << "not folded to 37 & 31 = 5";
                    }},
        DamagedFile{"IntegerBeyond32Bits", probe(R"("count": 4294967301, "weight": 2)"),
                    engine::log::Level::Warning, "'count'",
                    [](const engine::GameObject* r) {
                        // 4294967301 is 2^32 + 5, so a wrapped number would equal the default. The
                        // warning counted by the test is what tells a refusal from a wrap.
                        EXPECT_EQ(fieldProbeOf(r).count, 5) << "not wrapped to 5 by chance";
                        EXPECT_EQ(fieldProbeOf(r).weight, 2.f);
                    }},
        DamagedFile{"NumberBeyondFloat", probe(R"("weight": 1e300, "count": 8)"), engine::log::Level::Warning,
                    "'weight'",
                    [](const engine::GameObject* r) {
                        // 1e300 is a valid JSON number and fits a double, but it is far beyond a
                        // float; stored without a check it could become infinity.
                        EXPECT_EQ(fieldProbeOf(r).weight, 1.5f);
                        EXPECT_EQ(fieldProbeOf(r).count, 8);
                    }},
        DamagedFile{"VectorBeyondFloat", probe(R"("offset": [0, 1e39, 0])"), engine::log::Level::Warning,
                    "'offset'", defaultsKept},
        DamagedFile{"HugeQuaternion", probe(R"("turn": [3e38, 3e38, 3e38, 3e38])"), engine::log::Level::Warning,
                    "'turn'", defaultsKept},
        DamagedFile{"ColourOfBooleans", probe(R"("tint": [true, 0, 0])"), engine::log::Level::Warning, "'tint'",
                    defaultsKept},
        DamagedFile{"ColourWithBadHexDigits", probe(R"("tint": "#GG0000")"), engine::log::Level::Warning,
                    "'tint'", defaultsKept},
        DamagedFile{"TextThatIsABoolean", probe(R"("label": true)"), engine::log::Level::Warning, "'label'",
                    defaultsKept},
        DamagedFile{"SwitchThatIsAString", probe(R"("flag": "yes")"), engine::log::Level::Warning, "'flag'",
                    defaultsKept},
        DamagedFile{"MaskBeyond32Bits", probe(R"("mask": 4294967296)"), engine::log::Level::Warning, "'mask'",
                    defaultsKept},
        DamagedFile{"MaskLayerBeyond31", probe(R"("mask": [3, 32])"), engine::log::Level::Warning, "'mask'",
                    defaultsKept},
        DamagedFile{"EnumBeyond32Bits", probe(R"("mood": 4294967297)"), engine::log::Level::Warning, "'mood'",
                    defaultsKept},
        DamagedFile{"ListEntryOfTheWrongKind", probe(R"("steps": [1, "two", 3])"), engine::log::Level::Warning,
                    "steps[1]",
                    [](const engine::GameObject* r) {
                        // The bad entry keeps its place in the list, so the 3 after it is still at
                        // index 2 and is not moved up. The default list of one entry is replaced.
                        EXPECT_EQ(fieldProbeOf(r).steps.size(), 3u);
                        EXPECT_EQ(fieldProbeOf(r).steps[2], 3.f);
                    }},
        DamagedFile{"TypeThatIsANumber",
                    R"({"name": "thing", "components": [{"type": 7}, {"type": "DamageProbe"}]})",
                    engine::log::Level::Error, "needs a \"type\"",
                    [](const engine::GameObject* r) {
                        ASSERT_TRUE(r);
                        // Only the entry without a usable type is left out; the DamageProbe after
                        // it is still added.
                        EXPECT_EQ(r->components().size(), 1u);
                    }},
        DamagedFile{
            "EnabledThatIsAString",
            R"({"name": "thing", "components": [{"type": "DamageProbe", "enabled": "no"}]})",
            engine::log::Level::Warning, "'enabled'",
            [](const engine::GameObject* r) {
                // Checks the component as well as the object, because the next line reads through
                // both pointers.
                ASSERT_TRUE(r && r->getComponent<FieldProbe>());
                EXPECT_TRUE(r->getComponent<FieldProbe>()->enabled());
            }},
        DamagedFile{"PrefabThatIsANumber", R"({"name": "thing", "children": [{"prefab": 5}]})",
                    engine::log::Level::Error, "'prefab' must name a resource",
                    [](const engine::GameObject* r) {
                        // The bad child is dropped alone and its parent survives.
                        ASSERT_TRUE(r);
                        EXPECT_TRUE(r->children().empty());
                    }},
        DamagedFile{"TenThousandNestedChildren", nested(10000), engine::log::Level::Error, "nested deeper than",
                    [](const engine::GameObject* r) { EXPECT_EQ(r, nullptr); }},
        DamagedFile{"HundredNestedObjects", nested(100), engine::log::Level::Error,
                    "objects nest deeper than 64",
                    [](const engine::GameObject* r) {
                        // Unlike the text with 10000 parents, which is refused whole, this one is
                        // read and then cut at the bound on objects.
                        ASSERT_TRUE(r);
                        int depth = 0;
                        // Follows the first child down and counts the steps, not the objects: 64
                        // objects in a line are 63 steps apart from top to bottom, out of the 101
                        // that nested(100) describes.
                        for (const engine::GameObject* o = r; !o->children().empty();
                             o = o->children().front().get())
                            ++depth;
                        EXPECT_EQ(depth, 63) << "the objects within the bound are kept";
                    }},
        DamagedFile{"LargerThan4MiB", std::string(5u << 20, ' ') + "{}", engine::log::Level::Error,
                    "larger than", [](const engine::GameObject* r) { EXPECT_EQ(r, nullptr); }},
        DamagedFile{"CutShort", probe(R"("count": 3)").substr(0, 40), engine::log::Level::Error,
                    "is not valid JSON",
                    [](const engine::GameObject* r) { EXPECT_EQ(r, nullptr); }},
        DamagedFile{"BadUtf8", "{\"name\": \"th\xff\xfeing\"}", engine::log::Level::Error, "is not valid JSON",
                    [](const engine::GameObject* r) { EXPECT_EQ(r, nullptr); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One row per kind of content the game loads by name: the damaged file, the message, and
// what the game then has.
struct DamagedKind {
    const char* name;
    // Serves three purposes: the file to overwrite, the name to load, and the text that every
    // message at the row's level must contain.
    const char* path;
    std::string text;
    engine::log::Level level;
    const char* message;
    std::function<void(const engine::GameObject*)> kept;
};

class DamagedContentKind : public EngineTest, public ::testing::WithParamInterface<DamagedKind> {
protected:
    // The order matters. The copy does not overwrite, so it would fail on a damaged file written
    // before it, and the engine starts last so that it never meets the undamaged version.
    void SetUp() override {
        std::filesystem::copy(RUNNER_CONTENT_DIR, content.root(),
                              std::filesystem::copy_options::recursive);
        content.write(std::string(GetParam().path) + ".json", GetParam().text);
        start(content.root());
    }
    TempContent content;
};

TEST_P(DamagedContentKind, IsLoggedAndTheRestIsKept) {
    // For the scene row this gives an object that stands for the scene and has the roots as its
    // children.
    const engine::GameObject* root = engine->resources().loadObject(GetParam().path);
    EXPECT_EQ(logs.count(GetParam().level, GetParam().message), 1) << GetParam().message;
    EXPECT_EQ(logs.count(GetParam().level, GetParam().path), logs.count(GetParam().level));
    GetParam().kept(root);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedContentKind,
    ::testing::Values(DamagedKind{"GameConstLayerAsText", "GameConst",
                                  R"({"name": "GameConst", "components": [{"type": "GameConst",
                        "characterLayer": "nine", "elementLayer": [10, 11]}]})",
                                  engine::log::Level::Warning, "'characterLayer'",
                                  [](const engine::GameObject*) {
                                      // Read through the game's own accessor and not from the
                                      // loaded object, so the row covers what game code gets. The
                                      // element layers follow the bad field in the text and must
                                      // still arrive.
                                      EXPECT_EQ(GameConst::Data().characterLayer, 0);
                                      EXPECT_TRUE(GameConst::Data().elementLayer.contains(10));
                                  }},
                      DamagedKind{"ShopDataSkinAsNumber", "ShopData",
                                  R"({"name": "ShopData", "components": [{"type": "ShopData",
                        "skinList": ["Bulldog", 7]}]})",
                                  engine::log::Level::Warning, "skinList[1]",
                                  [](const engine::GameObject* r) {
                                      ASSERT_TRUE(r && r->getComponent<ShopData>());
                                      EXPECT_EQ(r->getComponent<ShopData>()->skinList.front(),
                                                "Bulldog");
                                  }},
                      DamagedKind{"LevelPointsBeyond32Bits", "Levels/Level1",
                                  R"({"name": "Level1", "components": [{"type": "Level",
                        "HealthyFoodPoints": 10000000000, "FastFoodPoints": 4}]})",
                                  engine::log::Level::Warning, "'HealthyFoodPoints'",
                                  [](const engine::GameObject* r) {
                                      ASSERT_TRUE(r && r->getComponent<::Level>());
                                      // 10000000000 does not fit 32 bits; cut down to them it
                                      // would be 1410065408, which is a believable number of
                                      // points, so only the default 0 shows that it was refused.
                                      EXPECT_EQ(r->getComponent<::Level>()->HealthyFoodPoints, 0);
                                      EXPECT_EQ(r->getComponent<::Level>()->FastFoodPoints, 4);
                                  }},
                      DamagedKind{"FinishLineSpeedAsText", "FinishLine_0",
                                  R"({"name": "FinishLine_0", "components": [{"type": "FinishLine",
                        "speed": "fast", "points": [[0, 0, 0], [0, 0, 30]]}]})",
                                  engine::log::Level::Warning, "'speed'",
                                  [](const engine::GameObject* r) {
                                      ASSERT_TRUE(r && r->getComponent<FinishLine>());
                                      // 10 is the speed the component has without any content;
                                      // both points after the bad speed are still read.
                                      EXPECT_EQ(r->getComponent<FinishLine>()->speed, 10.f);
                                      EXPECT_EQ(r->getComponent<FinishLine>()->points.size(), 2u);
                                  }},
                      DamagedKind{"SkinNamedByAList", "Skins/Bulldog", R"({"name": ["Bulldog"]})",
                                  engine::log::Level::Warning, "'name'",
                                  [](const engine::GameObject* r) {
                                      ASSERT_TRUE(r);
                                      EXPECT_EQ(r->name(), "GameObject");
                                  }},
                      DamagedKind{"SceneRootsNotAList", "Scenes/Main",
                                  R"({"roots": {"name": "GameManager"}})", engine::log::Level::Error,
                                  "'roots' must be a list",
                                  [](const engine::GameObject* r) {
                                      // Even with unusable roots the scene loads as an empty
                                      // object, not as null.
                                      ASSERT_TRUE(r);
                                      EXPECT_TRUE(r->children().empty());
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts on an empty folder; each test writes the files it needs before loading them.
class HostileResources : public EngineTest {
protected:
    void SetUp() override { start(content.root()); }
    TempContent content;
};

TEST_F(HostileResources, PrefabsThatContainEachOtherAreRefused) {
    content.write("A.json", R"({"name": "a", "children": [{"prefab": "B"}]})");
    content.write("B.json", R"({"name": "b", "children": [{"prefab": "A"}]})");
    const engine::GameObject* a = engine->resources().loadObject("A");
    ASSERT_TRUE(a);
    // The cycle is broken at the second A: A keeps its child from B, and that child has none of
    // its own.
    ASSERT_EQ(a->children().size(), 1u);
    EXPECT_TRUE(a->children().front()->children().empty());
    EXPECT_EQ(logs.count(engine::log::Level::Error, "'A' contains itself"), 1);
}

TEST_F(HostileResources, APrefabChainLongerThanTheBoundIsCutWithAMessage) {
    // The last file names Chain40, which is never written. The cut at 16 comes long before it, so
    // no load gets that far.
    for (int i = 0; i < 40; ++i)
        content.write(
            "Chain" + std::to_string(i) + ".json",
            fmt::format(R"({{"name": "c{}", "children": [{{"prefab": "Chain{}"}}]}})", i, i + 1));
    EXPECT_TRUE(engine->resources().loadObject("Chain0"));
    // One message only, because the chain is not followed any further once it is cut.
    EXPECT_EQ(logs.count(engine::log::Level::Error, "prefabs nest deeper than 16"), 1);
}

TEST_F(HostileResources, PrefabsThatAddUpBeyondTheDepthBoundAreLeftOut) {
    // Each resource is within the bound, but every one holds the one before at its bottom.
    content.write("Deep0.json", nested(40));
    // nested(40) is 41 objects deep. Putting Deep0 in place of Deep1's leaf would make 40 + 41 =
    // 81, beyond 64, so Deep0 is left out and Deep1 stays 40 deep. Deep2 would then reach 80 with
    // Deep1, and so on up the row.
    for (int i = 1; i < 4; ++i) {
        std::string text = nested(40);
        // 16 is the length of the leaf's text. The search must match what nested() writes to the
        // letter; if it found nothing, replace would throw.
        text.replace(text.find(R"({"name": "leaf"})"), 16,
                     fmt::format(R"({{"prefab": "Deep{}"}})", i - 1));
        content.write("Deep" + std::to_string(i) + ".json", text);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(engine->resources().loadObject("Deep" + std::to_string(i)));
    // Expected once, though Deep2 asks for Deep1 again: the later refusals name Deep1 and Deep2
    // instead.
    EXPECT_EQ(logs.count(engine::log::Level::Error, "prefab 'Deep0' would make objects nest deeper than 64"), 1);
}

TEST_F(HostileResources, AMaterialColourThatIsNotANumberKeepsWhite) {
    content.write("Materials/Odd.json",
                  R"({"color": ["red", 0, 0, 1], "textures": {"_MainTex": 4}})");
    auto m = engine::loadMaterial("Materials/Odd");
    ASSERT_TRUE(m);
    // One bad entry refuses the whole colour; the three good numbers are not mixed into it.
    EXPECT_EQ(m->color, engine::Color::white());
    EXPECT_FALSE(m->hasTexture("_MainTex"));
    // One warning for the colour and one for the texture, both naming the material.
    EXPECT_EQ(logs.count(engine::log::Level::Warning, "Materials/Odd"), 2);
}

TEST_F(HostileResources, PointersHandedOutSurviveAClear) {
    content.write(
        "GameConst.json",
        R"({"name": "GameConst", "components": [{"type": "GameConst", "characterLayer": 8}]})");
    // Must come after the write, since this is the call that gets the settings from the file.
    GameConst& before = GameConst::Data();
    const engine::GameObject* tree = engine->resources().loadObject("GameConst");
    engine->resources().clear();
    // Read after the clear: a use after free under the sanitizers if the template went.
    EXPECT_EQ(before.characterLayer, 8);
    EXPECT_EQ(tree->name(), "GameConst");
    const engine::GameObject* again = engine->resources().loadObject("GameConst");
    ASSERT_TRUE(again);
    // Comparing addresses is meaningful only because the old tree is still alive; had it been
    // freed, the new one could land in the same place.
    EXPECT_NE(again, tree) << "the next load reads the file again";
}

TEST_F(HostileResources, ContentSettingsLinkedOutsideTheContentAreNotRead) {
    TempContent outside;
    outside.write("Settings.json", R"({"displayName": "Stolen"})");
    std::filesystem::create_symlink(outside.root() / "Settings.json",
                                    content.root() / "Settings.json");
    // A second start, because the link did not exist when SetUp started the engine.
    start(content.root());
    // "Runner" is the name the app has without any settings, so the linked file had no effect.
    EXPECT_EQ(engine->app().displayName(), "Runner");
    EXPECT_EQ(logs.count(engine::log::Level::Error, "leads outside the content folder"), 1);
}

struct BadSettings {
    const char* name;
    std::string text;
    const char* message;
};

// Needs no engine: the settings are parsed straight from text, with only a log capture beside
// them. The row of 100000 open brackets would exhaust the stack of a parser that recursed without
// a bound.
class DamagedSettings : public ::testing::TestWithParam<BadSettings> {};

TEST_P(DamagedSettings, AreRefusedWithAMessageAndChangeNothing) {
    // Created before the load, so that it is in place when the message is logged.
    engine::log::Capture logs;
    engine::AppInfo app;
    EXPECT_FALSE(app.loadText(GetParam().text, "settings.json"));
    EXPECT_EQ(logs.count(engine::log::Level::Error, GetParam().message), 1);
    EXPECT_EQ(app.displayName(), "Runner");
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSettings,
    ::testing::Values(BadSettings{"NotJson", "displayName = Mine", "is not valid JSON"},
                      BadSettings{"AnArray", R"(["displayName", "Mine"])", "not a JSON object"},
                      BadSettings{"DeeplyNested",
                                  std::string(100000, '[') + std::string(100000, ']'),
                                  "nested deeper than"},
                      BadSettings{"Empty", "", "is not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// The kind of file has to be checked before any reading. One path is a device that yields zeros
// for as long as it is read, the other a folder, and each must give its own message.
TEST(SettingsFile, ThatIsNotAPlainFileIsRefusedWithoutReadingIt) {
    engine::log::Capture logs;
    engine::AppInfo app;
    EXPECT_FALSE(app.load("/dev/zero"));  // would never end
    EXPECT_FALSE(app.load(std::filesystem::temp_directory_path()));
    EXPECT_EQ(logs.count(engine::log::Level::Error, "not a regular file"), 2);
}

}  // namespace
