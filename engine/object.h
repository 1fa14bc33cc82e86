#pragma once
// Base of everything that lives in a scene (objects and components) and the weak reference
// that every other piece uses to point at them safely: a reference to something destroyed
// reads as null instead of dangling.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { markGone(); }

    const std::shared_ptr<LifeToken>& life() const { return life_; }
    /// From now on every reference to it reads as null.
    void markGone() { life_->alive = false; }

protected:
    /// For a piece that lives and dies with its owner (an object's transform): it shares
    /// the owner's token.
    explicit Object(std::shared_ptr<LifeToken> sharedLife) : life_(std::move(sharedLife)) {}

private:
    friend class RemapTable;

    std::shared_ptr<LifeToken> life_;
    // Where the tree copy numbered copyMark_ put its copy of this object (see RemapTable).
    mutable Object* copy_ = nullptr;
    mutable uint64_t copyMark_ = 0;
};

/// Weak reference to an engine object (or to any interface of one).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.raw()), life_(other.token()) {}

    void reset(T* p = nullptr) {
        ptr_ = p;
        life_ = p ? lifeOf(p) : nullptr;
    }

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    T* raw() const { return ptr_; }
    const std::shared_ptr<LifeToken>& token() const { return life_; }

private:
    static std::shared_ptr<LifeToken> lifeOf(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(p)->life();
        } else {
            // Interfaces implemented by components.
            auto* o = dynamic_cast<const Object*>(p);
            return o ? o->life() : nullptr;
        }
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
