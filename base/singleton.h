#pragma once
// Base of the managers that exist once for the life of the app. The instance is found in
// the loaded scenes or made on first use; a made instance survives scene loads. Once an
// object of the type has been destroyed (or the app quits) the type is shut down and
// Instance() answers null with a warning; a type first used while the app quits is shut
// down at that use.

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/type_registry.h"

#include <mutex>
#include <string>

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        attachToEngine();
        if (m_ShuttingDown) {
            engine::log::warn("[Singleton] Instance '{}' already destroyed. Returning null.",
                              typeName());
            return nullptr;
        }
        std::lock_guard lock(m_Lock);
        if (T* existing = m_Instance.get()) return existing;
        m_Instance.reset(engine::world().template findObjectOfType<T>());
        if (!m_Instance && engine::Engine::current().hasQuit()) {
            // A type first used while the app quits is shut down before it is made.
            m_ShuttingDown = true;
            engine::log::warn("[Singleton] Instance '{}' already destroyed. Returning null.",
                              typeName());
            return nullptr;
        }
        if (!m_Instance) {
            engine::GameObject* holder = engine::world().createObject(typeName() + " (Singleton)");
            engine::world().surviveLoads(holder);
            auto made = std::make_unique<T>();
            m_Instance.reset(made.get());  // before creation runs: it may ask for Instance()
            holder->attach(std::move(made));
        }
        return m_Instance.get();
    }

    /// The instance when there is one, neither making it nor warning: for listeners that
    /// take themselves off a manager that may already be gone.
    static T* Existing() {
        attachToEngine();
        return m_ShuttingDown ? nullptr : m_Instance.get();
    }

protected:
    void onDestroy() final {
        attachToEngine();
        m_ShuttingDown = true;
        onInstanceDestroy();
    }
    void onQuit() final {
        attachToEngine();
        m_ShuttingDown = true;
        onInstanceQuit();
    }
    virtual void onInstanceDestroy() {}
    virtual void onInstanceQuit() {}

private:
    static std::string typeName() {
        const engine::TypeInfo* info = engine::TypeRegistry::instance().find(typeid(T));
        return info ? info->name : std::string(typeid(T).name());
    }
    // The statics live for one engine (one life of the app); a new engine starts afresh.
    static void attachToEngine() {
        engine::Engine* e = &engine::Engine::current();
        if (s_engine == e) return;
        s_engine = e;
        m_ShuttingDown = false;
        m_Instance.reset();
        e->addTeardownHook([] {
            m_ShuttingDown = false;
            m_Instance.reset();
            s_engine = nullptr;
        });
    }

    static inline bool m_ShuttingDown = false;
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
    static inline engine::Engine* s_engine = nullptr;
};
