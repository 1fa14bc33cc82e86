/*
 * Gathers the overlay's components as references before calling any, so a client that loads a
 * scene or destroys objects cannot disturb the walk; each is checked again just before its turn.
 */
#include "engine/immediate_gui.h"

#include "engine/component.h"
#include "engine/guard.h"
#include "engine/world.h"

namespace engine {

void runGuiPass(World& world, ImmediateGui& gui) {
    std::vector<Ref<Component>> clients;
    for (GuiClient* c : world.findObjectsOfType<GuiClient>())
        if (auto* component = dynamic_cast<Component*>(c)) clients.emplace_back(component);
    for (const Ref<Component>& ref : clients) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || c->destroyPending()) continue;
        guarded("Debug overlay", [&] { dynamic_cast<GuiClient*>(c)->onGui(gui); });
    }
}

}  // namespace engine
