/*
 * Loads objects, prefabs and clips from a temporary content folder and checks what comes out, what
 * is logged and what is refused. The fixture starts the engine on that folder, each test then
 * writes its files, and the loader reads them when they are asked for by a path without extension.
 * Sample carries one field of each kind the loader is tested on, and its defaults show when a bad
 * value was left out. Loaded and checked resources are kept until clear(), so the order of
 * writing, checking and loading matters in the tests that change a file.
 */
#include "support/engine_fixture.h"

#include "engine/resources.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using testing_support::EngineTest;
using testing_support::TempContent;

enum class Flavour { Plain, Spicy };
// The names follow the order of the enumerators, since "Spicy" in JSON must read as
// Flavour::Spicy. Keep both lists in step.
ENGINE_ENUM_NAMES(Flavour, "Plain", "Spicy")

class Sample : public engine::Component {
public:
    // The defaults differ from the values in Thing.json, so a field that was never read cannot
    // pass for one that was. The test of bad values expects these same defaults back.
    int count = 5;
    float weight = 1.5f;
    std::string label = "none";
    engine::Vec3 offset{0.f};
    engine::Quat turn = engine::identityRotation();
    engine::Color tint = engine::Color::white();
    engine::LayerMask mask;
    Flavour flavour = Flavour::Plain;
    std::vector<float> steps;
    // In JSON a reference is a path that starts at the object carrying the component. A Ref to a
    // component, like `sibling`, names the object and picks the component of that type on it.
    engine::Ref<engine::GameObject> buddy;
    engine::Ref<Sample> sibling;

    // The names given here are the keys looked for in JSON. A key that is not visited, such as
    // "extra" in Bad.json, is reported as a warning.
    void visitFields(engine::FieldVisitor& v) override {
        v.field("count", count);
        v.field("weight", weight);
        v.field("label", label);
        v.field("offset", offset);
        v.field("turn", turn);
        v.field("tint", tint);
        v.field("mask", mask);
        v.field("flavour", flavour);
        v.field("steps", steps);
        v.field("buddy", buddy);
        v.field("sibling", sibling);
    }
};
// Content refers to the component by this registered name and not by the class name, both in
// "type" and in a prefab's "set".
ENGINE_REGISTER_COMPONENT(Sample, "TestSample");

struct PathCase {
    const char* path;
    bool safe;
};

class SafePaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(SafePaths, OnlyPlainRelativeNamesAreAllowed) {
    EXPECT_EQ(engine::Resources::isSafePath(GetParam().path), GetParam().safe) << GetParam().path;
}

// Spaces, dashes and underscores are allowed within a name. Refused are an empty path or part, "."
// and ".." as a part, a leading or trailing slash, a colon, a backslash and a line break. "a/.."
// is refused although it would stay inside the folder.
INSTANTIATE_TEST_SUITE_P(
    Table, SafePaths,
    ::testing::Values(PathCase{"Levels/Level3", true}, PathCase{"Skins/Bulldog", true},
                      PathCase{"a b/c-d_e", true}, PathCase{"", false},
                      PathCase{"../secret", false}, PathCase{"Skins/../../etc/passwd", false},
                      PathCase{"/etc/passwd", false}, PathCase{"Skins/", false},
                      PathCase{"Skins//x", false}, PathCase{"./Skins", false},
                      PathCase{"C:/x", false}, PathCase{"Skins\\..\\x", false},
                      PathCase{"a/..", false}, PathCase{"bad\nname", false}));

class ResourceLoading : public EngineTest {
protected:
    // The engine starts on an empty folder; the tests add their files afterwards.
    void SetUp() override { start(content.root()); }
    TempContent content;
};

TEST_F(ResourceLoading, ReadsEveryKindOfFieldAndResolvesPathsWithinTheResource) {
    content.write("Thing.json", R"({
      "name": "thing", "position": [1, 2, 3], "rotation": [0, 90, 0], "layer": 9,
      "components": [{"type": "TestSample", "count": 7, "weight": 2.5, "label": "hi",
                      "offset": {"x": 1, "y": 0, "z": -1}, "turn": [0, 0, 0, 1], "tint": "#FF000080",
                      "mask": [10, 11], "flavour": "Spicy", "steps": [0.5, 1],
                      "buddy": "child/grandchild", "sibling": "child"}],
      "children": [{"name": "child", "components": [{"type": "TestSample"}],
                    "children": [{"name": "grandchild", "active": false}]}]})");
    const engine::GameObject* t = engine->resources().loadObject("Thing");
    ASSERT_TRUE(t);
    auto* s = t->getComponent<Sample>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 7);
    EXPECT_FLOAT_EQ(s->weight, 2.5f);
    EXPECT_EQ(s->label, "hi");
    EXPECT_EQ(s->offset, engine::Vec3(1, 0, -1));
    // The last two digits of "#FF000080" are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_FLOAT_EQ(s->tint.a, 128.f / 255.f);
    EXPECT_TRUE(s->mask.contains(10));
    EXPECT_TRUE(s->mask.contains(11));
    // 9 is the object's own layer, which must not find its way into the mask of its component.
    EXPECT_FALSE(s->mask.contains(9));
    EXPECT_EQ(s->flavour, Flavour::Spicy);
    EXPECT_EQ(s->steps, (std::vector<float>{0.5f, 1.f}));
    EXPECT_EQ(s->buddy.get(), &t->transform().find("child/grandchild")->gameObject());
    EXPECT_EQ(s->sibling.get(), t->transform().find("child")->gameObject().getComponent<Sample>());
    EXPECT_EQ(t->layer(), 9);
    EXPECT_EQ(t->transform().localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_FALSE(t->transform().find("child/grandchild")->gameObject().activeSelf());
    EXPECT_EQ(logs.count(engine::log::Level::Warning), 0);
    EXPECT_EQ(engine->resources().loadObject("Thing"), t);  // loaded once
}

TEST_F(ResourceLoading, BadValuesAndUnknownFieldsAreLoggedAndKeepTheirDefaults) {
    content.write("Bad.json", R"({"name": "bad", "colour": 3, "components": [
        {"type": "TestSample", "count": "seven", "weight": true, "flavour": "Sour", "offset": [1, 2],
         "buddy": "missing", "extra": 1},
        {"type": "NoSuchType"}]})");
    const engine::GameObject* t = engine->resources().loadObject("Bad");
    ASSERT_TRUE(t);
    auto* s = t->getComponent<Sample>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->count, 5);
    EXPECT_FLOAT_EQ(s->weight, 1.5f);
    EXPECT_EQ(s->flavour, Flavour::Plain);
    EXPECT_EQ(s->offset, engine::Vec3(0.f));
    EXPECT_FALSE(s->buddy);
    // The component of unknown type is left out, while the object and its other component are
    // still built.
    EXPECT_EQ(t->components().size(), 1u);
    // Each bad key must be named in exactly one warning. The first five hold values that do not
    // fit their fields, 'extra' is no field of Sample, and 'colour' is no key of an object.
    for (const char* fragment :
         {"'count'", "'weight'", "'flavour'", "'offset'", "'buddy'", "'extra'", "'colour'"})
        EXPECT_EQ(logs.count(engine::log::Level::Warning, fragment), 1) << fragment;
    EXPECT_EQ(logs.count(engine::log::Level::Error, "NoSuchType"), 2);  // registry and loader
}

TEST_F(ResourceLoading, BrokenOrMissingFilesGiveNothing) {
    content.write("Broken.json", "{not json");
    EXPECT_EQ(engine->resources().loadObject("Broken"), nullptr);
    EXPECT_EQ(engine->resources().loadObject("Missing"), nullptr);
    // Only the broken file counts as invalid JSON; the missing one must not be reported that way.
    EXPECT_EQ(logs.count(engine::log::Level::Error, "not valid JSON"), 1);
}

TEST_F(ResourceLoading, AResourceCheckedToParseIsBuiltFromWhatWasReadThen) {
    engine::Resources& resources = engine->resources();
    content.write("Early.json", R"({"name": "as checked"})");
    // parses() keeps what it read, and the next loadObject builds from that without going back to
    // the file. A check therefore holds for the object built later, even if the file changes in
    // between.
    EXPECT_TRUE(resources.parses("Early"));
    content.write("Early.json", R"({"name": "changed since"})");
    const engine::GameObject* early = resources.loadObject("Early");
    ASSERT_TRUE(early);
    EXPECT_EQ(early->name(), "as checked");
    EXPECT_TRUE(resources.parses("Early"));  // and loaded
    // What was read and not yet built is forgotten with the loaded resources.
    resources.clear();
    // This reads "changed since" and leaves it waiting to be built. The second clear() must drop
    // it, or the load below would give that name instead of "after clearing".
    EXPECT_TRUE(resources.parses("Early"));
    resources.clear();
    content.write("Early.json", R"({"name": "after clearing"})");
    ASSERT_TRUE(resources.loadObject("Early"));
    EXPECT_EQ(resources.loadObject("Early")->name(), "after clearing");
}

TEST_F(ResourceLoading, AResourceThatDoesNotParseIsLoggedAndGivesNothing) {
    content.write("Broken.json", "{not json");
    EXPECT_FALSE(engine->resources().parses("Broken"));
    EXPECT_FALSE(engine->resources().parses("Missing"));
    EXPECT_EQ(logs.count(engine::log::Level::Error, "Resource 'Broken' is not valid JSON"), 1);
    EXPECT_EQ(engine->resources().loadObject("Broken"), nullptr);
}

TEST_F(ResourceLoading, PathsLeavingTheContentFolderAreRefusedAndLogged) {
    TempContent outside;
    outside.write("Secret.json", R"({"name": "secret"})");
    // With the two temporary folders side by side, this path leads to a file that exists, so the
    // null result comes from the refusal and not from a missing file.
    std::string escape = "../" + outside.root().filename().string() + "/Secret";
    EXPECT_EQ(engine->resources().loadObject(escape), nullptr);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "refused"), 1);
    // Nor through a link inside the content folder.
    std::filesystem::create_directory_symlink(outside.root(), content.root() / "Link");
    EXPECT_EQ(engine->resources().loadObject("Link/Secret"), nullptr);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "refused"), 2);
}

TEST_F(ResourceLoading, PrefabsAreCopiedInWithOverrides) {
    content.write("Coin.json", R"({"name": "coin", "components": [{"type": "TestSample", "count": 1,
        "buddy": "fx"}], "children": [{"name": "fx"}]})");
    // Keys beside "prefab" replace those of the copied root, while "set" goes by component type
    // and then by field.
    content.write("Row.json", R"({"name": "row", "children": [
        {"prefab": "Coin", "name": "c1", "position": [0, 0, 5]},
        {"prefab": "Coin", "name": "c2", "set": {"TestSample": {"count": 2}}}]})");
    const engine::GameObject* row = engine->resources().loadObject("Row");
    ASSERT_TRUE(row);
    auto& c1 = row->transform().find("c1")->gameObject();
    auto& c2 = row->transform().find("c2")->gameObject();
    EXPECT_EQ(c1.transform().localPosition(), engine::Vec3(0, 0, 5));
    // The override on c2 must change neither c1 nor the shared Coin, so c1 still has the prefab's
    // count of 1.
    EXPECT_EQ(c1.getComponent<Sample>()->count, 1);
    EXPECT_EQ(c2.getComponent<Sample>()->count, 2);
    // The reference points to the fx copied under c1, not to the one in the Coin resource or under
    // c2.
    EXPECT_EQ(c1.getComponent<Sample>()->buddy.get(), &c1.transform().find("fx")->gameObject());
}

TEST_F(ResourceLoading, APrefabThatContainsItselfIsRefused) {
    content.write("Loop.json", R"({"name": "loop", "children": [{"prefab": "Loop"}]})");
    const engine::GameObject* loop = engine->resources().loadObject("Loop");
    ASSERT_TRUE(loop);
    // The inner copy is dropped at the first repeat, which ends the recursion; the outer object is
    // still usable.
    EXPECT_EQ(loop->children().size(), 0u);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "contains itself"), 1);
}

TEST_F(ResourceLoading, ClipsAreWavFilesUnderTheContentFolder) {
    // 0.5 s of 8 kHz mono 8-bit silence.
    std::string wav = "RIFF";
    // WAV numbers are stored with the lowest byte first: 4000 is 0x0FA0 and becomes A0 0F 00 00.
    auto le32 = [](uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The first size counts what follows it: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of the
    // data header make 36, plus 4000 samples. At 8000 one-byte samples a second that is 0.5 s.
    // Samples of 8 bits are unsigned, so silence is 0x80 and not 0.
    wav += le32(36 + 4000) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) +
           le16(1) + le16(8) + "data" + le32(4000) + std::string(4000, '\x80');
    content.write("Sounds/tick.wav", wav);
    content.write("Sounds/junk.wav", "not a wav");
    const engine::AudioClip* clip = engine->resources().loadClip("Sounds/tick");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->seconds, 0.5f);
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(engine->resources().loadClip("Sounds/junk"), nullptr);
    EXPECT_EQ(engine->resources().loadClip("Sounds/none"), nullptr);
    EXPECT_EQ(engine->resources().loadClip("Sounds/../../x"), nullptr);
}

TEST_F(ResourceLoading, AFolderListsItsFilesOfOneKindInNameOrder) {
    content.write("Sounds/b.wav", "x");
    content.write("Sounds/a.wav", "x");
    content.write("Sounds/notes.txt", "x");
    content.write("Sounds/Deeper/c.wav", "x");
    TempContent outside;
    outside.write("far.wav", "x");
    std::filesystem::create_symlink(outside.root() / "far.wav", content.root() / "Sounds/far.wav");
    // Names come back with their folder and without the extension, as loadClip takes them. The
    // text file, the subfolder's clip and the link leading out are left out.
    EXPECT_EQ(engine->resources().list("Sounds", ".wav"),
              (std::vector<std::string>{"Sounds/a", "Sounds/b"}));
    EXPECT_TRUE(engine->resources().list("Nothing", ".wav").empty());
    EXPECT_TRUE(engine->resources().list("../x", ".wav").empty());
    // The link to far.wav and the path "../x" are refused; a folder that does not exist is merely
    // empty.
    EXPECT_EQ(logs.count(engine::log::Level::Error, "refused"), 2);
}

// A link is followed only while it stays inside the content folder: one that leads out is
// refused before anything behind it is opened or listed.
TEST_F(ResourceLoading, AFolderLinkedFromOutsideIsNeitherListedNorOpened) {
    TempContent outside;
    outside.write("far.wav", "x");
    outside.write("Deeper/near.wav", "x");
    std::filesystem::create_directory_symlink(outside.root(), content.root() / "Sounds");
    // Without IN_NONBLOCK the read at the end would wait for ever in the good case, where no event
    // comes.
    int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is set after the outside files and the link are made, so their making leaves no
    // events. It covers the folder itself and its direct entries.
    ASSERT_GE(inotify_add_watch(watch, outside.root().c_str(), IN_OPEN | IN_ACCESS), 0);

    EXPECT_TRUE(engine->resources().list("Sounds", ".wav").empty());
    EXPECT_EQ(engine->resources().loadClip("Sounds/far"), nullptr);
    EXPECT_FALSE(engine->resources().exists("Sounds/Deeper/near", ".wav"));
    EXPECT_EQ(logs.count(engine::log::Level::Error, "leads outside the content folder"), 3);
    // With nothing queued, read gives -1; a positive count would mean that something out there was
    // opened or read.
    char events[4096];
    EXPECT_LT(read(watch, events, sizeof events), 0) << "the outside folder was read";
    close(watch);
}

TEST_F(ResourceLoading, LinksThatStayInsideTheContentFolderAreFollowed) {
    content.write("Audio/a.wav", "x");
    content.write("Levels/One.json", R"({"name": "one"})");
    // A relative target is resolved from the folder holding the link, here the content root, so it
    // leads to the Audio folder beside it.
    std::filesystem::create_directory_symlink("Audio", content.root() / "Sounds");
    std::filesystem::create_directories(content.root() / "Deep");
    std::filesystem::create_symlink("../Levels/One.json", content.root() / "Deep/One.json");
    // The listed name keeps the folder as it was asked for, "Sounds/a", and not the link's target
    // "Audio/a".
    EXPECT_EQ(engine->resources().list("Sounds", ".wav"), std::vector<std::string>{"Sounds/a"});
    ASSERT_TRUE(engine->resources().loadObject("Deep/One"));
    // Climbing out by a relative link is refused as well as by an absolute one.
    TempContent outside;
    outside.write("Secret.json", R"({"name": "secret"})");
    // From Deep, "../.." climbs to the parent of the content folder and then goes down into the
    // other temporary folder.
    std::filesystem::create_symlink(
        std::filesystem::path("../..") / outside.root().filename() / "Secret.json",
        content.root() / "Deep/Secret.json");
    EXPECT_EQ(engine->resources().loadObject("Deep/Secret"), nullptr);
    EXPECT_EQ(logs.count(engine::log::Level::Error, "leads outside the content folder"), 1);
}

}  // namespace
