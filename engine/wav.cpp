/*
 * Walks the chunks of a RIFF file in order, taking the format from "fmt " and the length from the
 * size of "data", without reading the samples. Reaching "data" ends the walk, so a usable format
 * has to come before it.
 */
#include "engine/wav.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
}  // namespace

bool readWavInfo(const std::filesystem::path& file, WavInfo& out) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12)) return false;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16, and fmt holds 64 bytes.
            if (size < 16 || size > 64) return false;
            unsigned char fmt[64];
            if (!in.read(reinterpret_cast<char*>(fmt), size)) return false;
            uint16_t format = le16(fmt);
            if (format != 1 && format != 3 && format != 0xFFFE) return false;
            out.channels = le16(fmt + 2);
            out.sampleRate = static_cast<int>(le32(fmt + 4));
            byteRate = le32(fmt + 8);
            out.bitsPerSample = le16(fmt + 14);
            haveFormat = out.channels > 0 && out.sampleRate > 0 && byteRate > 0;
            // Chunks are padded to an even length, and the pad byte is not counted in size.
            if (size & 1) in.ignore(1);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            // For example, 176400 bytes at 88200 bytes per second last 2 seconds.
            out.seconds = static_cast<float>(double(size) / double(byteRate));
            return true;
        } else {
            in.ignore(size + (size & 1));
        }
    }
    return false;
}

}  // namespace engine
