#pragma once
// The names the game keeps for keyboard keys, as the desktop names them ("Left", "Space",
// "P", "Keypad 5"), made from a browser's keyboard event: its `key` (what the key types on
// this layout) and its `code` (where the key sits). A key choice stored on either one means
// the same key on the other.

#include <string>
#include <string_view>

namespace platform::web {

/// The key's name; empty for a key the game has no name for (a dead key, a character
/// outside ASCII).
std::string keyName(std::string_view key, std::string_view code);

}  // namespace platform::web
