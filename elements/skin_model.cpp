/*
 * Registers the skin's data component under the name "SkinModel".
 */
#include "elements/skin_model.h"

ENGINE_REGISTER_COMPONENT(SkinModel, "SkinModel");
