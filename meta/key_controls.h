#pragma once
// The player's keys for steering left and right, the jump and the pause: kept in the store
// with the other settings ("keyLeft", "keyRight", "keyJump", "keyPause", each the name of a
// keyboard key; the arrow keys, space and P when absent) and handed to the input. Escape is
// not for choosing: it always pauses and cancels a choice.

#include "engine/input.h"

#include <string_view>

class KeyControls {
public:
    /// The store key of a choice.
    static const char* StoreKey(engine::BoundKey key);
    /// The stored choices. A stored name that cannot be a key (empty, too long, a control
    /// character, Escape) keeps that key's default; choices that share a key all go back to
    /// the defaults. Each is logged.
    static engine::KeyBindings Load();
    /// Stores `name` as the key of `key` and hands the choices to the input. A key already
    /// chosen for another one passes to it the key `key` had, so no key is left without
    /// one. False, with nothing changed, for a name that cannot be a key.
    static bool Choose(engine::BoundKey key, std::string_view name);
    /// Hands the stored choices to the input.
    static void Apply();
    /// Whether `name` may be chosen.
    static bool Choosable(std::string_view name);
};
