/*
 * Checks that copying an object tree gives an independent twin. Values listed in visitFields carry
 * over, references inside the tree lead to the copied pieces, and references to outside objects
 * stay as they are. The tests go from small trees built by hand, through instantiate and copyTree,
 * to shipped resources compared as JSON. A RemapTable links each source piece to its copy, and the
 * same field lists serve copying, writing and reading.
 */
#include "support/engine_fixture.h"

#include "engine/copy_fields.h"
#include "engine/json_fields.h"

namespace {

using testing_support::EngineTest;

// A plain record rather than a component. Its own field list is what lets a copy reach the
// reference inside it, both as a single member and as an entry of a list.
struct Tag {
    std::string label;
    engine::Ref<engine::GameObject> target;
    void visitFields(engine::FieldVisitor& v) {
        v.field("label", label);
        v.field("target", target);
    }
};

enum class CopiedMood { Calm, Angry };
// The names follow the order of the enumerators.
ENGINE_ENUM_NAMES(CopiedMood, "Calm", "Angry")

class Linker : public engine::Component {
public:
    int number = 0;
    CopiedMood mood = CopiedMood::Calm;
    engine::Ref<engine::GameObject> other;
    engine::Ref<engine::Transform> otherTransform;
    engine::Ref<Linker> peer;
    std::vector<engine::Ref<engine::GameObject>> many;
    std::vector<Tag> tags;
    Tag single;
    std::vector<bool> flags;
    // Left out of visitFields on purpose, so a copy has to start with the default 0.
    int notSerialised = 0;

    // Only what is named here is copied or written to JSON, so a new member needs a line here to
    // travel with its object.
    void visitFields(engine::FieldVisitor& v) override {
        v.field("number", number);
        v.field("mood", mood);
        v.field("other", other);
        v.field("otherTransform", otherTransform);
        v.field("peer", peer);
        v.field("many", many);
        v.field("tags", tags);
        v.field("single", single);
        v.field("flags", flags);
    }
};
ENGINE_REGISTER_COMPONENT(Linker, "TestLinker");

class Instantiate : public EngineTest {};

TEST_F(Instantiate, ReferencesInsideTheTreePointToTheCopies) {
    engine::GameObject* root = make("root");
    engine::GameObject* a = make("a", root);
    engine::GameObject* b = make("b", a);
    engine::GameObject* outside = make("outside");
    auto* la = a->addComponent<Linker>();
    auto* lb = b->addComponent<Linker>();
    la->number = 7;
    la->mood = CopiedMood::Angry;
    la->other = b;
    la->otherTransform = &b->transform();
    la->peer = lb;
    // One reference down the tree, one out of it and one up to the root, so a single list needs
    // both remapped and unchanged entries.
    la->many = {b, outside, root};
    la->tags = {{"in", b}, {"out", outside}};
    la->single = {"root", root};
    la->flags = {true, false, true};
    la->notSerialised = 99;
    // Closes a circle, as la already points to lb. Whichever component is copied first refers to
    // one whose copy comes later, so references can be settled only when both copies exist.
    lb->peer = la;

    engine::GameObject* copy = world().instantiate(*root);
    engine::GameObject* ca = &copy->transform().find("a")->gameObject();
    engine::GameObject* cb = &copy->transform().find("a/b")->gameObject();
    auto* cla = ca->getComponent<Linker>();
    auto* clb = cb->getComponent<Linker>();
    // Were both the same component, the comparisons below would pass without showing anything.
    ASSERT_NE(cla, la);
    EXPECT_EQ(cla->number, 7);
    EXPECT_EQ(cla->mood, CopiedMood::Angry);
    EXPECT_EQ(cla->other.get(), cb);
    EXPECT_EQ(cla->otherTransform.get(), &cb->transform());
    EXPECT_EQ(cla->peer.get(), clb);
    EXPECT_EQ(clb->peer.get(), cla);
    ASSERT_EQ(cla->many.size(), 3u);
    EXPECT_EQ(cla->many[0].get(), cb);
    EXPECT_EQ(cla->many[1].get(), outside);  // outside the tree: still the original
    EXPECT_EQ(cla->many[2].get(), copy);
    EXPECT_EQ(cla->tags[0].target.get(), cb);
    EXPECT_EQ(cla->tags[1].target.get(), outside);
    EXPECT_EQ(cla->single.target.get(), copy);
    EXPECT_EQ(cla->flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(cla->notSerialised, 0);  // only listed fields are copied
    // The original is untouched.
    EXPECT_EQ(la->other.get(), b);
    // Redirecting the copy's references must not write through to the source.
    EXPECT_EQ(la->peer.get(), lb);
}

TEST_F(Instantiate, CopiesOfCopiesPointIntoThemselves) {
    // Each copy's references point into that copy, also when copies are made of copies and
    // of the same tree over and over.
    engine::GameObject* root = make("root");
    engine::GameObject* a = make("a", root);
    auto* la = a->addComponent<Linker>();
    la->other = root;
    // Points to itself, the shortest circle there is.
    la->peer = la;
    engine::GameObject* first = world().instantiate(*root);
    // The source is itself a copy here, so its references lead into first and have to be turned to
    // second.
    engine::GameObject* second = world().instantiate(*first);
    // Copies root again after it was copied before; nothing remembered from the earlier run may
    // lead this copy into first.
    engine::GameObject* third = world().instantiate(*root);
    for (engine::GameObject* copy : {first, second, third}) {
        auto* l = copy->transform().find("a")->gameObject().getComponent<Linker>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->other.get(), copy);
        EXPECT_EQ(l->peer.get(), l);
    }
}

TEST_F(Instantiate, ATableFindsOnlyWhatItsOwnCopyRecorded) {
    engine::GameObject* root = make("root");
    engine::GameObject* a = make("a", root);
    engine::GameObject* b = make("b", root);
    // Filled by copyTree and kept by the caller, so the pairs of source and copy can still be
    // looked up after the copying.
    engine::RemapTable whole;
    auto copy = engine::copyTree(*root, whole);
    EXPECT_EQ(whole.find(b), copy->children()[1].get());
    // A later copy of a part of the tree knows that part only; the earlier table keeps what
    // the later one did not copy again.
    engine::RemapTable part;
    auto copyOfA = engine::copyTree(*a, part);
    EXPECT_EQ(part.find(a), copyOfA.get());
    EXPECT_EQ(part.find(&a->transform()), &copyOfA->transform());
    EXPECT_EQ(part.find(root), nullptr);
    EXPECT_EQ(part.find(b), nullptr);
    // Object a and its transform are two entries; it has neither components nor children to add
    // more.
    EXPECT_EQ(part.size(), 2u);
    // Copying a again into another table has not touched what the first one recorded.
    EXPECT_EQ(whole.find(b), copy->children()[1].get());
    EXPECT_EQ(whole.find(&root->transform()), &copy->transform());
    // A new table has recorded nothing.
    engine::RemapTable fresh;
    EXPECT_EQ(fresh.find(a), nullptr);
    // Looking up null gives null, so an empty reference needs no special case.
    EXPECT_EQ(fresh.find(nullptr), nullptr);
    EXPECT_EQ(fresh.size(), 0u);
}

TEST_F(Instantiate, CopiesStructureStateAndPlace) {
    engine::GameObject* root = make("root");
    root->transform().setPosition({1, 2, 3});
    engine::GameObject* child = make("child", root);
    child->setLayer(9);
    child->setActive(false);
    child->transform().setLocalPosition({0, 1, 0});
    child->transform().setLocalEulerAngles({0, 90, 0});
    auto* l = child->addComponent<Linker>();
    l->setEnabled(false);

    engine::GameObject* parent = make("parent");
    parent->transform().setPosition({10, 0, 0});
    engine::GameObject* copy = world().instantiate(*root, &parent->transform());
    EXPECT_EQ(copy->parent(), parent);
    // With a parent given, the local position is kept and the world position follows from it: 10 +
    // 1 = 11 on x.
    EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(1, 2, 3));  // local values kept
    EXPECT_EQ(copy->transform().position(), engine::Vec3(11, 2, 3));
    engine::GameObject* cc = &copy->transform().find("child")->gameObject();
    EXPECT_EQ(cc->layer(), 9);
    EXPECT_FALSE(cc->activeSelf());
    EXPECT_FALSE(cc->getComponent<Linker>()->enabled());
    // Compares the angle between the two rotations, which allows for rounding where an exact match
    // of components would not.
    EXPECT_NEAR(
        engine::angleBetween(cc->transform().localRotation(), engine::eulerToQuat({0, 90, 0})), 0.f,
        1e-3f);
}

TEST_F(Instantiate, WithoutParentTheCopyTakesTheOriginalsWorldPlace) {
    engine::GameObject* parent = make("parent");
    parent->transform().setPosition({5, 0, 0});
    engine::GameObject* inner = make("inner", parent);
    inner->transform().setLocalPosition({0, 0, 2});
    engine::GameObject* copy = world().instantiate(*inner);
    EXPECT_EQ(copy->parent(), nullptr);
    // The parent's (5, 0, 0) and the local (0, 0, 2) together. Keeping only the local place would
    // have put the copy at (0, 0, 2).
    EXPECT_EQ(copy->transform().position(), engine::Vec3(5, 0, 2));
}

TEST_F(Instantiate, CopiesGetTheirLifecycle) {
    class Counter : public engine::Component {
    public:
        int created = 0;
        void onCreate() override { ++created; }
    };
    engine::TypeRegistry::instance().add<Counter>("TestCounter");
    engine::GameObject* o = make("o");
    o->addComponent<Counter>();
    engine::GameObject* copy = world().instantiate(*o);
    // Counter lists no fields, so the copy starts at 0 and counts only its own create notice. Had
    // the original's 1 been carried over, this would be 2.
    EXPECT_EQ(copy->getComponent<Counter>()->created, 1);
}

TEST_F(Instantiate, JsonRoundTripKeepsEveryListedField) {
    engine::GameObject* root = make("root");
    engine::GameObject* a = make("a", root);
    auto* la = a->addComponent<Linker>();
    la->number = 3;
    la->other = root;
    la->tags = {{"x", a}};
    nlohmann::json j = engine::treeToJson(*root);
    auto rebuilt = engine->resources().buildTree(j, "round trip");
    ASSERT_TRUE(rebuilt);
    auto* rl = rebuilt->transform().find("a")->gameObject().getComponent<Linker>();
    ASSERT_TRUE(rl);
    EXPECT_EQ(rl->number, 3);
    // The reference has to survive as a place within the tree, since the rebuilt objects are new
    // ones.
    EXPECT_EQ(rl->other.get(), rebuilt.get());
    EXPECT_EQ(rl->tags[0].target.get(), &rebuilt->transform().find("a")->gameObject());
    // No warning means that the reader accepted everything the writer produced.
    EXPECT_EQ(logs.count(engine::log::Level::Warning), 0);
}

}  // namespace

// Shipped resources hold nearly every component type, with references across their trees:
// a copy must list exactly what its source does, its references pointing into the copy.
class CopyOfShippedResource : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CopyOfShippedResource, ListsExactlyWhatItsSourceDoes) {
    const engine::GameObject* source = engine->resources().loadObject(GetParam());
    ASSERT_NE(source, nullptr);
    engine::RemapTable table;
    std::unique_ptr<engine::GameObject> copy = engine::copyTree(*source, table);
    ASSERT_NE(copy, nullptr);
    // A reference still pointing into the source would be written as none.
    const nlohmann::json copied = engine::treeToJson(*copy), original = engine::treeToJson(*source);
    // A failure prints the first 2000 characters of the difference only, since whole resources
    // would flood the output.
    EXPECT_TRUE(copied == original) << nlohmann::json::diff(original, copied).dump().substr(0, 2000);
    EXPECT_EQ(logs.count(engine::log::Level::Warning) + logs.count(engine::log::Level::Error), 0);
    // Every object, transform and component of the source is mapped to a piece of the copy.
    size_t pieces = 0;
    source->walk([&](engine::GameObject& o) {
        EXPECT_NE(table.find(&o), nullptr);
        EXPECT_NE(table.find(&o.transform()), nullptr);
        for (const auto& c : o.components()) {
            // The cast gives null if the entry is absent or is no component, and the check below
            // then fails instead of following it.
            auto* copied = dynamic_cast<engine::Component*>(table.find(c.get()));
            EXPECT_TRUE(copied && copied->typeInfo() == c->typeInfo()) << o.name();
        }
        // An object and its transform make two, plus its components: an object with three
        // components accounts for five entries.
        pieces += 2 + o.components().size();
        return true;
    });
    // The lookups above show that nothing is missing; the equal size shows that the table holds
    // nothing beyond that.
    EXPECT_EQ(table.size(), pieces);
}

INSTANTIATE_TEST_SUITE_P(Resources, CopyOfShippedResource,
                         ::testing::Values("Levels/Level10", "Scenes/Gameplay", "Scenes/Home",
                                           "FinishLine_2", "Elements/SpinObstacle"));
