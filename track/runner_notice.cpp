/*
 * Free functions level parts call to reach the current run's character and play a fixed sound.
 */
#include "track/runner_notice.h"

#include "core/character.h"
#include "core/gameplay.h"
#include "meta/sound_manager.h"

namespace track {

Character* RunningCharacter() {
    // Also null while Gameplay exists but holds no character; the caller gets no ownership.
    return Gameplay::Instance ? Gameplay::Instance->character.get() : nullptr;
}

void PlayEntrySound() {
    SoundManager::Play("DM-CGS-46", 1.f);
}

}  // namespace track
