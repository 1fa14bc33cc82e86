/*
 * Only registers the marker component; there is no behaviour to implement.
 */
#include "meta/control_tutorial.h"

ENGINE_REGISTER_COMPONENT(ControlTutorial, "ControlTutorial");
