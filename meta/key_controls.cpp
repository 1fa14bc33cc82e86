/*
 * Turns stored names into a usable set of key bindings and changes them one at a time. Load
 * repairs what it reads, so Choose and Apply start from a set without clashes. Choose keeps it
 * that way by swapping, then writes all the names back, repaired ones included, and passes them to
 * the input.
 */
#include "meta/key_controls.h"

#include "engine/engine.h"
#include "engine/log.h"

#include <algorithm>
#include <cctype>

namespace {

using engine::BoundKey;
using engine::KeyBindings;

constexpr size_t kLongestName = 32;

bool sameKey(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool shareAKey(const KeyBindings& keys) {
    for (size_t i = 0; i < keys.names.size(); ++i)
        for (size_t j = i + 1; j < keys.names.size(); ++j)
            if (sameKey(keys.names[i], keys.names[j])) return true;
    return false;
}

}  // namespace

const char* KeyControls::StoreKey(BoundKey key) {
    constexpr const char* keys[] = {"keyLeft", "keyRight", "keyJump", "keyPause"};
    // Indexed by the enumerator, so the order of the names must stay that of BoundKey, or one
    // action would read the key stored for another.
    return keys[size_t(key)];
}

bool KeyControls::Choosable(std::string_view name) {
    if (name.empty() || name.size() > kLongestName || sameKey(name, "Escape")) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

KeyBindings KeyControls::Load() {
    const KeyBindings defaults;
    KeyBindings keys;
    engine::KeyValueStore& store = engine::Engine::current().store();
    for (size_t b = 0; b < keys.names.size(); ++b) {
        auto key = BoundKey(b);
        std::string name = store.getString(StoreKey(key), defaults[key]);
        if (Choosable(name)) {
            keys[key] = std::move(name);
        } else {
            engine::log::warn("The stored key '{}' of {} cannot be used: {} is kept", name,
                              StoreKey(key), defaults[key]);
        }
    }
    // A clash can come from a default too: "P" stored for the jump, with no choice stored for the
    // pause, sends all the keys back to their defaults.
    if (shareAKey(keys)) {
        engine::log::warn("Stored keys share a key: the default keys are kept");
        return defaults;
    }
    return keys;
}

bool KeyControls::Choose(BoundKey key, std::string_view name) {
    if (!Choosable(name)) return false;
    KeyBindings keys = Load();
    // Has to run before the assignment below, while keys[key] still holds the old name: with A for
    // left and D for right, choosing D for left gives A to right.
    for (size_t b = 0; b < keys.names.size(); ++b)
        if (BoundKey(b) != key && sameKey(keys.names[b], name)) keys.names[b] = keys[key];
    keys[key] = std::string(name);
    engine::KeyValueStore& store = engine::Engine::current().store();
    for (size_t b = 0; b < keys.names.size(); ++b)
        store.setString(StoreKey(BoundKey(b)), keys.names[b]);
    engine::input().setKeyBindings(keys);
    return true;
}

void KeyControls::Apply() {
    engine::input().setKeyBindings(Load());
}
