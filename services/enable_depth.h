#pragma once
// Makes the camera on its object render a depth texture (for effects that read depth).

#include "engine/camera.h"

class EnableDepth : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

protected:
    void onStart() override;
};
