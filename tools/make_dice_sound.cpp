// Writes the rattle of dice the dice window plays: a wave file of a few short clicks of decaying
// noise, each a little softer than the one before, as of dice bouncing to rest on a table.
//
// Run by hand when the sound changes; the result is committed and the build only copies it:
//   g++ -std=c++20 tools/make_dice_sound.cpp -o /tmp/make_dice_sound
//   /tmp/make_dice_sound data/Sounds/dice.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;

void Put16(std::vector<std::uint8_t>& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& b, unsigned v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

void Tag(std::vector<std::uint8_t>& b, const char* t)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_dice_sound <out.wav>\n");
        return 2;
    }
    // Click start (ms), loudness, length (ms), pitch of the wooden knock (Hz).
    struct Click { double at, gain, length, pitch; };
    const Click clicks[] = {{0, 1.0, 45, 900},    {70, 0.8, 40, 1150}, {120, 0.75, 35, 1000},
                            {185, 0.55, 30, 1250}, {230, 0.5, 30, 950}, {290, 0.35, 25, 1100},
                            {335, 0.25, 20, 1300}, {370, 0.15, 18, 1000}};
    const int samples = kRate * 450 / 1000;
    std::vector<double> wave(static_cast<std::size_t>(samples), 0.0);
    std::uint32_t noise = 12345;
    for (const Click& c : clicks) {
        const int start = static_cast<int>(c.at * kRate / 1000);
        const int n = static_cast<int>(c.length * kRate / 1000);
        for (int i = 0; i < n && start + i < samples; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
            const double t = static_cast<double>(i) / kRate;
            const double decay = std::exp(-t * 140.0);
            const double knock = std::sin(2.0 * 3.14159265358979 * c.pitch * t);
            wave[static_cast<std::size_t>(start + i)] += c.gain * decay * (0.55 * white + 0.45 * knock);
        }
    }

    std::vector<std::uint8_t> data;
    for (double v : wave) {
        const double clipped = std::fmax(-1.0, std::fmin(1.0, v * 0.7));
        Put16(data, static_cast<unsigned>(static_cast<std::int16_t>(std::lround(clipped * 32767.0))) & 0xFFFF);
    }
    std::vector<std::uint8_t> file;
    Tag(file, "RIFF");
    Put32(file, static_cast<unsigned>(36 + data.size()));
    Tag(file, "WAVE");
    Tag(file, "fmt ");
    Put32(file, 16);
    Put16(file, 1);              // PCM
    Put16(file, 1);              // mono
    Put32(file, kRate);
    Put32(file, kRate * 2);      // bytes a second
    Put16(file, 2);              // bytes a frame
    Put16(file, 16);             // bits a sample
    Tag(file, "data");
    Put32(file, static_cast<unsigned>(data.size()));
    file.insert(file.end(), data.begin(), data.end());

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !ok) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
