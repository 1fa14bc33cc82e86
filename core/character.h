#pragma once
// The player character. The level runner places the root object on the track every frame;
// steering and jumping happen on the child `head`, in the root's local frame: its local x is
// the sideways offset across the road and its local y the height of a jump.

#include "engine/camera.h"
#include "engine/engine.h"

#include <optional>

class PlayerBehaviorController;

class Character : public engine::Component {
public:
    static constexpr float RADIUS = 0.2f;

    // Scene values.
    engine::Ref<engine::GameObject> head;
    engine::Ref<engine::GameObject> flowCamera;
    float swipeSpeed = 10.f;
    float startVelocity = 5.f;
    float gravity = 9.8f;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<PlayerBehaviorController> playerBehaviorController;

    engine::GameObject* Head() const { return head.get(); }
    engine::GameObject* FlowCamera() const { return flowCamera.get(); }

    void Init();
    void Play();
    void Lose();
    void WarmUp();
    /// Reads the steering input and moves the body.
    void DoSwpie();
    void Move();
    void DoFrame() { Move(); }
    void Jump();
    void ToggleInAirLine(bool isInAirLine);
    void ToggleInSlideLine(bool isInSlideLine);
    void MoveTo(const engine::Vec3& target);
    /// A part that carries her (a bonus flight over its balloons) holds her to `x` across
    /// the track: she glides there at the steering speed and steering waits until Release.
    void HoldToLane(float x) { heldLane = x; }
    void ReleaseLane() { heldLane.reset(); }

    bool Jumping() const { return jumping; }
    float LaneTime() const { return laneTime; }
    float HeadY() const { return headY; }
    float JumpTotalTime() const { return jumpTotalTime; }
    bool InAirLine() const { return inAirLine; }
    float RoadWith() const { return roadWith; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    bool isTouchDown = false;
    bool flag = false;
    bool jumping = false;
    float headY = 0.f;
    float jumpTime = 0.f;
    float jumpTotalTime = 0.f;
    float laneTime = 0.f;
    float num = 0.f;
    float roadWith = 0.f;
    engine::Vec3 touchPosition{0.f};
    engine::Vec3 touchPositionOrigin{0.f};
    engine::Vec3 playerPositionOrigin{0.f};
    bool inAirLine = false;
    std::optional<float> heldLane;
};
