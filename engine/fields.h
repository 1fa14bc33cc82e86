#pragma once
// Serialised fields. Each component (and each plain record inside one) lists its fields once:
//
//   void visitFields(engine::FieldVisitor& v) override {
//       Base::visitFields(v);
//       v.field("speed", speed);
//       v.field("points", points);
//   }
//
// Loading from resources, copying object trees and checking content all walk that one list.

#include "engine/math.h"
#include "engine/object.h"

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class Component;
class FieldVisitor;
class GameObject;
class Transform;

using ValuePtr =
    std::variant<bool*, int*, float*, std::string*, Vec2*, Vec3*, Quat*, Color*, LayerMask*>;

/// Maps objects of a copied tree (objects, transforms, components) to their copies. Each
/// original keeps its copy beside itself under the table's own number, so that recording
/// and finding take no search and no room of their own. An original holds one copy at a
/// time: a later table that copies it again takes it over, and this one no longer finds it.
class RemapTable {
public:
    RemapTable();
    RemapTable(const RemapTable&) = delete;
    RemapTable& operator=(const RemapTable&) = delete;

    void add(const Object* original, Object* copy) {
        original->copy_ = copy;
        original->copyMark_ = mark_;
        ++size_;
    }
    /// The copy of `original`; null when it was not part of the copied tree.
    Object* find(const Object* original) const {
        return original && original->copyMark_ == mark_ ? original->copy_ : nullptr;
    }
    /// Pieces recorded.
    size_t size() const { return size_; }

private:
    uint64_t mark_;
    size_t size_ = 0;
};

class EnumAccess {
public:
    virtual int get() const = 0;
    virtual void set(int v) = 0;
    virtual std::span<const std::string_view> names() const = 0;
    virtual void copyTo(void* dst) const = 0;
    virtual const void* address() const = 0;

protected:
    ~EnumAccess() = default;
};

class RefAccess {
public:
    /// The object that holds the target (null when empty or gone).
    virtual GameObject* targetObject() const = 0;
    /// Points at the right piece of `o` (the object, its transform or its component of the
    /// field's type); false when `o` has no such piece.
    virtual bool assignFromObject(GameObject* o) = 0;
    virtual void clear() = 0;
    virtual void remap(const RemapTable& table) = 0;
    virtual void copyTo(void* dst) const = 0;
    virtual const void* address() const = 0;

protected:
    ~RefAccess() = default;
};

class AssetAccess {
public:
    virtual std::string& path() = 0;
    virtual void copyTo(void* dst) const = 0;
    virtual const void* address() const = 0;

protected:
    ~AssetAccess() = default;
};

class ListAccess {
public:
    virtual size_t size() const = 0;
    virtual void resize(size_t n) = 0;
    virtual void visitElement(size_t i, FieldVisitor& v) = 0;
    /// False for lists of plain values, which hold no references to remap.
    virtual bool mayHoldReferences() const = 0;
    virtual void copyTo(void* dst) const = 0;
    virtual const void* address() const = 0;

protected:
    ~ListAccess() = default;
};

class RecordAccess {
public:
    virtual void visit(FieldVisitor& v) = 0;

protected:
    ~RecordAccess() = default;
};

/// Enumeration names, found by argument-dependent lookup: declare them next to the enum
/// with ENGINE_ENUM_NAMES (or ENGINE_NESTED_ENUM_NAMES inside a class).
#define ENGINE_ENUM_NAMES(E, ...)                                   \
    inline std::span<const std::string_view> enumNames(E) {         \
        static constexpr std::string_view kNames[] = {__VA_ARGS__}; \
        return kNames;                                              \
    }
#define ENGINE_NESTED_ENUM_NAMES(E, ...)                            \
    friend std::span<const std::string_view> enumNames(E) {         \
        static constexpr std::string_view kNames[] = {__VA_ARGS__}; \
        return kNames;                                              \
    }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { enumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

/// Name of an enumerator; its number when it has no name.
template <NamedEnum E>
std::string enumName(E e) {
    auto names = enumNames(e);
    auto i = static_cast<long long>(e);
    if (i >= 0 && size_t(i) < names.size()) return std::string(names[size_t(i)]);
    return std::to_string(i);
}

/// A plain record with its own field list.
template <class T>
concept FieldRecord = !std::is_base_of_v<Component, T> && requires(T t, FieldVisitor& v) {
    t.visitFields(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

/// A reference to another resource by its path ("Levels/Level3"), loaded on first use.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    std::string& path() { return path_; }
    bool empty() const { return path_.empty(); }
    T* get() const;
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.path_ == b.path_; }

private:
    std::string path_;
};

template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr bool kIsLeaf =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Quat> || std::is_same_v<T, Color> || std::is_same_v<T, LayerMask>;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void field(std::string_view name, T& value);

    virtual void value(std::string_view name, ValuePtr v) = 0;
    virtual void enumeration(std::string_view name, EnumAccess& e) = 0;
    virtual void reference(std::string_view name, RefAccess& r) = 0;
    virtual void asset(std::string_view name, AssetAccess& a) = 0;
    virtual void list(std::string_view name, ListAccess& l) = 0;
    virtual void record(std::string_view name, RecordAccess& r) = 0;
};

namespace detail {

GameObject* objectOfTarget(Object* o);

template <class E>
class EnumAdapter final : public EnumAccess {
public:
    explicit EnumAdapter(E& e) : e_(e) {}
    int get() const override { return static_cast<int>(e_); }
    void set(int v) override { e_ = static_cast<E>(v); }
    std::span<const std::string_view> names() const override { return enumNames(e_); }
    void copyTo(void* dst) const override { *static_cast<E*>(dst) = e_; }
    const void* address() const override { return &e_; }

private:
    E& e_;
};

template <class T>
Object* asObject(T* p) {
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<Object*>(p);
    else
        return dynamic_cast<Object*>(p);
}

template <class T>
T* fromObject(Object* o) {
    return dynamic_cast<T*>(o);
}

template <class T>
class RefAdapter final : public RefAccess {
public:
    explicit RefAdapter(Ref<T>& r) : r_(r) {}
    GameObject* targetObject() const override {
        T* t = r_.get();
        return t ? objectOfTarget(asObject(t)) : nullptr;
    }
    bool assignFromObject(GameObject* o) override;
    void clear() override { r_.reset(); }
    void remap(const RemapTable& table) override {
        T* t = r_.get();
        if (!t) return;
        if (Object* copy = table.find(asObject(t))) r_.reset(fromObject<T>(copy));
    }
    void copyTo(void* dst) const override { *static_cast<Ref<T>*>(dst) = r_; }
    const void* address() const override { return &r_; }

private:
    Ref<T>& r_;
};

template <class T>
class AssetAdapter final : public AssetAccess {
public:
    explicit AssetAdapter(AssetRef<T>& a) : a_(a) {}
    std::string& path() override { return a_.path(); }
    void copyTo(void* dst) const override { *static_cast<AssetRef<T>*>(dst) = a_; }
    const void* address() const override { return &a_; }

private:
    AssetRef<T>& a_;
};

template <class T>
constexpr bool holdsReferences() {
    if constexpr (IsRef<T>::value || FieldRecord<T>)
        return true;
    else if constexpr (IsVector<T>::value)
        return holdsReferences<typename T::value_type>();
    else
        return false;
}

template <class T>
class VectorAdapter final : public ListAccess {
public:
    explicit VectorAdapter(std::vector<T>& v) : v_(v) {}
    size_t size() const override { return v_.size(); }
    void resize(size_t n) override { v_.resize(n); }
    void visitElement(size_t i, FieldVisitor& v) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = v_[i];
            v.field("", b);
            v_[i] = b;
        } else {
            v.field("", v_[i]);
        }
    }
    bool mayHoldReferences() const override { return holdsReferences<T>(); }
    void copyTo(void* dst) const override { *static_cast<std::vector<T>*>(dst) = v_; }
    const void* address() const override { return &v_; }

private:
    std::vector<T>& v_;
};

template <class T>
class RecordAdapter final : public RecordAccess {
public:
    explicit RecordAdapter(T& r) : r_(r) {}
    void visit(FieldVisitor& v) override { r_.visitFields(v); }

private:
    T& r_;
};

}  // namespace detail

template <class T>
void FieldVisitor::field(std::string_view name, T& value) {
    if constexpr (kIsLeaf<T>) {
        this->value(name, ValuePtr(&value));
    } else if constexpr (NamedEnum<T>) {
        detail::EnumAdapter<T> a(value);
        enumeration(name, a);
    } else if constexpr (IsRef<T>::value) {
        detail::RefAdapter<typename std::remove_cvref_t<decltype(*value.raw())>> a(value);
        reference(name, a);
    } else if constexpr (IsAssetRef<T>::value) {
        detail::AssetAdapter<std::remove_cvref_t<decltype(*value.get())>> a(value);
        asset(name, a);
    } else if constexpr (IsVector<T>::value) {
        detail::VectorAdapter<typename T::value_type> a(value);
        list(name, a);
    } else if constexpr (FieldRecord<T>) {
        detail::RecordAdapter<T> a(value);
        record(name, a);
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be a serialised field");
    }
}

}  // namespace engine

#include "engine/game_object.h"

namespace engine::detail {

template <class T>
bool RefAdapter<T>::assignFromObject(GameObject* o) {
    if (!o) {
        r_.reset();
        return false;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        r_.reset(o);
    } else if constexpr (std::is_same_v<T, Transform>) {
        r_.reset(&o->transform());
    } else {
        r_.reset(o->getComponent<T>());
    }
    return r_.get() != nullptr;
}

}  // namespace engine::detail
