#pragma once
// A stored record that cannot be read whole is kept under another key before anything writes
// over it, so that the player's progress is never lost without a trace.

#include "engine/key_value_store.h"

#include <string>
#include <string_view>

/// Copies the value of `key`, whatever its type, to "<key>.unreadable-<UTC time stamp>" and
/// logs it; "<key>.unreadable-last" names that copy, so that the same value is kept only
/// once. Returns the key it went to; empty when it could not be kept (logged too).
std::string KeepUnreadableRecord(engine::KeyValueStore& store, std::string_view key);
