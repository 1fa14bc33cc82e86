#pragma once
// What a level part tells the world when the runner enters or leaves it.

class Character;

namespace track {

/// The running character, or null when there is no run.
Character* RunningCharacter();
/// The part-entry whoosh.
void PlayEntrySound();

}  // namespace track
