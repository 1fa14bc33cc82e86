#pragma once
// Just enough of the WAV format to validate a clip and tell its length.

#include <filesystem>

namespace engine {

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    float seconds = 0.f;
};

/// Reads the header of a PCM WAV file; false when it is not one.
bool readWavInfo(const std::filesystem::path& file, WavInfo& out);

}  // namespace engine
