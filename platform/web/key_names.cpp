/*
 * A browser key event is turned into one stored name by trying four sources in turn, the first
 * match winning: the place table, the meaning table, the function keys and last a single printable
 * character. Both tables are searched by lookUp, whose empty result lets the next source try. An
 * event that none of them knows gives an empty name.
 */
#include "platform/web/key_names.h"

#include <array>
#include <cctype>
#include <utility>

namespace platform::web {

namespace {

// By `code`, where the desktop names the key by its place (numeric keypad, either shift).
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kByPlace{{
    {"Numpad0", "Keypad 0"}, {"Numpad1", "Keypad 1"}, {"Numpad2", "Keypad 2"},
    {"Numpad3", "Keypad 3"}, {"Numpad4", "Keypad 4"}, {"Numpad5", "Keypad 5"},
    {"Numpad6", "Keypad 6"}, {"Numpad7", "Keypad 7"}, {"Numpad8", "Keypad 8"},
    {"Numpad9", "Keypad 9"}, {"NumpadEnter", "Keypad Enter"}, {"NumpadAdd", "Keypad +"},
    {"NumpadSubtract", "Keypad -"}, {"NumpadMultiply", "Keypad *"},
    {"NumpadDivide", "Keypad /"}, {"NumpadDecimal", "Keypad ."},
    {"ShiftLeft", "Left Shift"}, {"ShiftRight", "Right Shift"}, {"CapsLock", "CapsLock"},
}};

// By `key`, for the keys that type no character.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kByMeaning{{
    {"ArrowLeft", "Left"}, {"ArrowRight", "Right"}, {"ArrowUp", "Up"}, {"ArrowDown", "Down"},
    {" ", "Space"}, {"Enter", "Return"}, {"Escape", "Escape"}, {"Tab", "Tab"},
    {"Backspace", "Backspace"}, {"Delete", "Delete"}, {"Insert", "Insert"}, {"Home", "Home"},
    {"End", "End"}, {"PageUp", "PageUp"}, {"PageDown", "PageDown"},
}};

template <size_t N>
std::string_view lookUp(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                        std::string_view name) {
    for (const auto& entry : table)
        if (entry.first == name) return entry.second;
    return {};
}

// An F with one or two digits, so "F5" and "F12" pass; a lone "F" is too short and stays a letter.
bool functionKey(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return false;
    for (char c : key.substr(1))
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string keyName(std::string_view key, std::string_view code) {
    // Place goes first because the key alone cannot tell the keypad apart: code "Numpad5" with key
    // "5" gives "Keypad 5", while code "Digit5" falls through to plain "5".
    if (std::string_view place = lookUp(kByPlace, code); !place.empty()) return std::string(place);
    if (std::string_view meaning = lookUp(kByMeaning, key); !meaning.empty())
        return std::string(meaning);
    if (functionKey(key)) return std::string(key);
    // A character key: its character, letters in capitals.
    if (key.size() == 1) {
        auto c = static_cast<unsigned char>(key[0]);
        // "p" becomes "P". A letter such as é takes two bytes in UTF-8, so it fails the size test
        // above.
        if (c > 0x20 && c < 0x7f) return std::string(1, char(std::toupper(c)));
    }
    return {};
}

}  // namespace platform::web
