// Writes every clip of the game's sound bank to NAME.wav (16-bit mono) for listening, and prints how long
// the bank took to build. Built on its own, without the rest of the game:
//   g++ -std=c++20 -O2 -Isrc tools/dump_sounds.cpp src/content/SoundBank.cpp src/content/Synth.cpp -o /tmp/dump_sounds
//   /tmp/dump_sounds OUTPUT_FOLDER [MUSIC_REPEATS]
// MUSIC_REPEATS (default 1) writes the music loops as that many copies back to back, to hear the seams.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/SoundBank.h"

namespace {

void put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool writeWav(const std::filesystem::path& path, const platform::SoundClip& clip, int repeats) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const std::uint32_t dataBytes =
        static_cast<std::uint32_t>(clip.samples.size() * 2 * static_cast<std::size_t>(repeats));
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int r = 0; r < repeats; ++r) {
        for (float s : clip.samples) {
            const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
            put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [MUSIC_REPEATS]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const content::SoundBank bank = content::buildSoundBank();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("built the sound bank in %.1f ms\n", ms);
    for (const auto& clip : bank.allClips()) {
        const auto path = folder / (clip->name + ".wav");
        if (!writeWav(path, *clip, clip->name == "music" || clip->name == "menuMusic" ? repeats : 1)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-12s %6.3f s  %s\n", clip->name.c_str(), clip->duration(), path.c_str());
    }
    return 0;
}
