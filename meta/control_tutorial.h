#pragma once
// Marks the home screen's graphic that shows how to steer; it has no behaviour of its own.

#include "engine/engine.h"

class ControlTutorial : public engine::Component {};
