/*
 * Builds the looping motion of obstacles and carries out what a touch does. Harmful hits go
 * through Hurt or Kill, which look up the wealth meter of the run and do nothing when there is
 * none. Patrol and spin obstacles start an endless tween sequence in Init and keep its handle,
 * through which it is killed, put to sleep or woken. Walls and breakable obstacles instead answer
 * a hit by vanishing or scattering their fragments.
 */
#include "elements/obstacles.h"

#include "elements/player_behavior_controller.h"
#include "meta/sound_manager.h"

#include <algorithm>

namespace tw = engine::tween;

ENGINE_REGISTER_COMPONENT(Obstacle, "Obstacle");
ENGINE_REGISTER_COMPONENT(SimpleObstacle, "SimpleObstacle");
ENGINE_REGISTER_COMPONENT(PatrolObstacle, "PatrolObstacle");
ENGINE_REGISTER_COMPONENT(SpinObstacle, "SpinObstacle");
ENGINE_REGISTER_COMPONENT(MaterialObstacle, "MaterialObstacle");
ENGINE_REGISTER_COMPONENT(BreakObstacle, "BreakObstacle");

namespace {
void Hurt(IPlayerCollider* collider) {
    if (PlayerBehaviorController* wealth = PlayerBehaviorController::OfRun())
        wealth->Decrease(collider, kHarm);
}
void Kill(IPlayerCollider* collider) {
    if (PlayerBehaviorController* wealth = PlayerBehaviorController::OfRun())
        wealth->Death(collider, kHarm);
}
}  // namespace

engine::Vec3 RandomSpinAngles() {
    engine::Random& random = engine::random();
    // A rotation keeps the length of (1, 1, 1), about 1.73, so only the direction is random here
    // and single angles may be negative.
    const engine::Vec3 turned = random.rotationUniform() * engine::Vec3(1.f);
    return turned * static_cast<float>(random.range(30, 90));
}

void SimpleObstacle::OnHit(IPlayerCollider* collider) {
    Kill(collider);
}

void PatrolObstacle::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("start", start);
    v.field("end", end);
    v.field("time", time);
    v.field("delay", delay);
    v.field("ease", ease);
    v.field("move", move);
    v.field("random", random);
}

void PatrolObstacle::Init() {
    engine::Vec3 a = start, b = end;
    if (random) {
        // The pause is cut off at 0: a delay of 0.3 shifted by -0.5 gives 0, not -0.2.
        delay = std::max(0.f, delay + engine::random().range(-0.5f, 0.5f));
        std::swap(a, b);
    }
    // Init runs on every build, so the former sequence has to go first, or two would move the same
    // part. It is killed even when `move` is empty.
    mySequence.kill();
    if (!move) return;
    engine::Transform& t = move->transform();
    t.setLocalPosition(a);
    // One loop is pause, a to b, pause, b to a: 3 seconds with a time of 1 and a delay of 0.5. It
    // ends where it began, so the restart shows no jump.
    mySequence = tw::sequence()
                     .append(tw::moveLocal(t, b, time).setEase(ease).setDelay(delay))
                     .append(tw::moveLocal(t, a, time).setEase(ease).setDelay(delay))
                     .setLoops(-1, tw::LoopType::Restart)
                     .setEase(ease);
}

void PatrolObstacle::ManualValidate() {
    if (move) move->transform().setLocalPosition(start);
}

void PatrolObstacle::OnHit(IPlayerCollider* collider) {
    Kill(collider);
    SoundManager::Play("hit-01", 1.f);
}

void SpinObstacle::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("end", end);
    v.field("time", time);
    v.field("ease", ease);
    v.field("move", move);
}

void SpinObstacle::Init() {
    mySequence.kill();
    if (!move) return;
    // A restart returns to the rotation the turn began at, so the loop looks seamless when `end`
    // is a whole turn away, such as 360 on one axis.
    mySequence =
        tw::sequence()
            .append(tw::rotateLocal(move->transform(), end, time, tw::RotateMode::FastBeyond360)
                        .setEase(ease))
            .setLoops(-1, tw::LoopType::Restart)
            .setEase(ease);
}

void SpinObstacle::OnHit(IPlayerCollider* collider) {
    Kill(collider);
    SoundManager::Play("hit-01", 1.f);
}

void MaterialObstacle::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("blockMaterials", blockMaterials);
    v.field("values", values);
}

int MaterialObstacle::MinValue() const {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

void MaterialObstacle::Init() {
    // Surplus entries on either side are left alone: 4 holders with 3 values set up three blocks.
    const size_t n = std::min(blockMaterials.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
        // The drawn variant replaces the request in `values`, so a 7 that became 1 stays 1 on
        // later builds, and OnHit reads the variant really shown.
        if (values[i] > 2) values[i] = engine::random().range(0, 3);
        if (!blockMaterials[i]) continue;
        engine::Transform& holder = blockMaterials[i]->transform();
        // A negative value, or one without a child at that index, hides all variants of the block.
        for (int k = 0; k < holder.childCount(); ++k)
            holder.child(k)->gameObject().setActive(values[i] >= 0 && k == values[i]);
    }
}

void MaterialObstacle::OnHit(IPlayerCollider* collider) {
    Hurt(collider);
    const int variant = values.empty() ? 0 : values[0];
    // The first block alone decides the second argument: 0.2 for variant 0, 0.45 for 1 and 0.7 for
    // 2.
    SoundManager::Play("punch", 0.2f + 0.25f * static_cast<float>(variant));
    gameObject().setActive(false);
}

void BreakObstacle::visitFields(engine::FieldVisitor& v) {
    Element::visitFields(v);
    v.field("fragments", fragments);
}

void BreakObstacle::OnHit(IPlayerCollider* collider) {
    // Shapes go off before anything else, so the flying pieces cannot take wealth a second time.
    DisableContactShapes(gameObject());
    Hurt(collider);
    engine::Random& random = engine::random();
    for (const auto& fragment : fragments) {
        if (!fragment) continue;
        engine::Transform& t = fragment->transform();
        const engine::Vec2 spot = random.insideUnitCircle();
        const float k = static_cast<float>(random.range(3, 6));
        const float power = static_cast<float>(random.range(2, 4));
        tw::jumpLocal(t, {spot.x * k, 0.f, spot.y * k}, power, 1, 1.f);
        tw::rotateLocal(t, RandomSpinAngles(), 0.5f, tw::RotateMode::FastBeyond360);
        // The shrinking waits half a second and takes another half, so a piece vanishes just as
        // its one-second jump ends.
        tw::scaleTo(t, 0.f, 0.5f).setDelay(0.5f);
    }
}
