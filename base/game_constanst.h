/*
 * Compile-time numbers and one tag, read by name; it holds no state and nothing has to be
 * constructed first.
 */
#pragma once
// Constants of the run.

#include <string_view>

struct GameConstanst {
    static constexpr int Gameplay = 8;
    static constexpr int Player = 9;
    static constexpr int Element = 10;
    static constexpr int Obstacle = 11;
    static constexpr int UILayer = 5;
    static constexpr std::string_view ObstacleTag = "Obstacle";
    static constexpr float FogStartDistanceNear = 50.f;
    static constexpr float FogEndDistanceNear = 100.f;
    static constexpr float FogStartDistanceFar = 50.f;
    static constexpr float FogEndDistanceFar = 100.f;
    static constexpr float FlyHeight = 5.f;
    static constexpr float StartPosition = 6.f;
    static constexpr int COIN_MUL_VALUE = 1;
    // Taken as launch speed and constant gravity, 10.5 and 16 give a peak of 10.5² / 32, about 3.4
    // units.
    static constexpr float START_JUMP_VELOCITY = 10.5f;
    static constexpr float JUMP_GRAVITY = 16.f;
};
