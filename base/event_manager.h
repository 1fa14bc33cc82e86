#pragma once
// A small publish/subscribe bus: the profile tells screens and widgets that the gem balance
// changed, and widgets can be told about level progress.

#include "base/singleton.h"

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

enum class GameEvent : int32_t {
    OnCoinChange = 0,
    OnLevelChange = 1,
    OnLevelWarmup = 2,
    OnLevelStart = 3,
    OnLevelEnd = 4,
    OnPreviewCoin = 5,
};
ENGINE_ENUM_NAMES(GameEvent, "OnCoinChange", "OnLevelChange", "OnLevelWarmup", "OnLevelStart",
                  "OnLevelEnd", "OnPreviewCoin")

/// The optional value of a post; none in every post of the game.
using EventParam = std::variant<std::monostate, int, float, std::string>;
/// Text form of a parameter ("" for none).
std::string ToText(const EventParam& param);

class EventManager : public Singleton<EventManager> {
public:
    /// A listener: one operation of one object. Two listeners are equal when they call the
    /// same operation on the same object; the object is known by its life token, so a new
    /// object made where a destroyed one was is another object. A listener whose object is
    /// gone is empty.
    class OnEvent {
    public:
        OnEvent() = default;

        template <auto Method, class C>
        static OnEvent Bind(C* object) {
            OnEvent e;
            e.object_ = object;
            e.life_ = static_cast<engine::Object*>(object)->life();
            e.tag_ = &Tag<Method>::id;
            e.thunk_ = [](void* o, GameEvent t, engine::Component* s, const EventParam& p) {
                (static_cast<C*>(o)->*Method)(t, s, p);
            };
            return e;
        }

        /// The same listener, heard only while its component is active and enabled.
        template <auto Method, class C>
        static OnEvent BindWhileEnabled(C* component) {
            OnEvent e = Bind<Method>(component);
            e.thunk_ = [](void* o, GameEvent t, engine::Component* s, const EventParam& p) {
                C* c = static_cast<C*>(o);
                if (c->isActiveAndEnabled()) (c->*Method)(t, s, p);
            };
            return e;
        }

        bool empty() const { return !thunk_ || !life_ || !life_->alive; }
        void operator()(GameEvent type, engine::Component* sender, const EventParam& param) const {
            if (!empty()) thunk_(object_, type, sender, param);
        }
        friend bool operator==(const OnEvent& a, const OnEvent& b) {
            return a.life_ == b.life_ && a.tag_ == b.tag_;
        }

    private:
        template <auto Method>
        struct Tag {
            static constexpr char id = 0;
        };
        void* object_ = nullptr;
        std::shared_ptr<engine::LifeToken> life_;
        const void* tag_ = nullptr;
        void (*thunk_)(void*, GameEvent, engine::Component*, const EventParam&) = nullptr;
    };

    using ListenList = std::vector<OnEvent>;
    /// Shared, so that a post keeps walking the list it looked up when a listener removes
    /// the whole event meanwhile.
    std::map<GameEvent, std::shared_ptr<ListenList>> Listeners;

    void AddListener(GameEvent Event_Type, OnEvent Listener);
    void PostNotification(GameEvent Event_Type, engine::Component* Sender,
                          const EventParam& Param = {});
    void RemoveEvent(GameEvent Event_Type);
    void RemoveEvent(GameEvent Event_Type, const OnEvent& onEvent);
    /// Drops empty listeners and lists; runs after every scene load.
    void RemoveRedundancies();

protected:
    void onCreate() override;
    void onInstanceDestroy() override;

private:
    int sceneListener_ = 0;
};
