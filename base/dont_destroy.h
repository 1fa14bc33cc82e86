#pragma once
// Marks its object to survive scene loads once the object starts its first frame.

#include "base/singleton.h"

class DontDestroy : public Singleton<DontDestroy> {
protected:
    void onStart() override;
};
