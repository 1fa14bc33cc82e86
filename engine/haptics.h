#pragma once
// Short vibration pulses.

namespace engine {

enum class HapticPulse { Selection, Light, Success, Failure };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void pulse(HapticPulse kind) = 0;
};

}  // namespace engine
