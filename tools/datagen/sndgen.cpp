// The sound generator: makes the working folder's sounds from sound recipes
// (see Generator.h and Recipe.h) with sox and espeak-ng. Every sound is a
// 16-bit mono PCM wave at 44100 Hz, which the sound kit plays as it stands.
// sox runs in its repeatable mode (-R): noise comes from a fixed seed, so a recipe
// makes the same sound on every build and its level checks cannot pass by chance.
// Items of an output chunk:
//
//   Sox = at, argument...      a layer made by "sox -n <layer> argument..."
//                              (synth and effects), starting at `at` seconds
//   Say = at, voice, words a minute, pitch 0..99, "text"
//                              a layer spoken by espeak-ng
//   Effects = argument...      sox effects applied to the mix of the layers
//                              (after 6 dB of headroom that the final
//                              level restores)
//   Peak = dBFS                level of the loudest sample (default -1)
//   Length = min, max          seconds the sound must last (required)
//
// After making a sound the generator measures it and fails when its length
// is outside the bounds, it stays quiet (peak below -6 dBFS) or it starts
// with more than 60 ms of silence; it prints the measures into the build log.
//
// Options: --sox <sox>, --espeak <espeak-ng>.

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Generator.h"
#include "Spawn.h"

using namespace datagen;

namespace {

constexpr int kRate = 44100;
const std::vector<std::string> kFormat = {"-r", "44100", "-c", "1", "-b", "16", "-e", "signed-integer"};

bool Is(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

std::string Program(const TGenContext& context, const char* option, const char* fallback)
{
    const std::string p = context.Option(option);
    return p.empty() ? fallback : p;
}

struct TMeasure {
    double seconds = 0, peakDb = -200, rmsDb = -200, leadMs = 0;
};

bool Measure(const TGenContext& context, const std::string& wave, TMeasure& out, std::string& error)
{
    std::string raw;
    std::vector<std::string> argv = {Program(context, "sox", "sox"), wave, "-t", "raw"};
    argv.insert(argv.end(), kFormat.begin(), kFormat.end());
    argv.push_back("-");
    if (!RunCapture(argv, raw, error))
        return false;
    const size_t count = raw.size() / 2;
    if (count == 0) {
        error = "the sound is empty";
        return false;
    }
    double sum = 0, peak = 0;
    size_t first = count;
    const double threshold = 32768 * std::pow(10.0, -40 / 20.0);
    for (size_t i = 0; i < count; ++i) {
        int16_t s = 0;
        std::memcpy(&s, raw.data() + 2 * i, 2);
        const double v = std::fabs(static_cast<double>(s));
        peak = std::max(peak, v);
        sum += v * v;
        if (first == count && v > threshold)
            first = i;
    }
    out.seconds = static_cast<double>(count) / kRate;
    out.peakDb = 20 * std::log10(std::max(peak, 1.0) / 32768);
    out.rmsDb = 10 * std::log10(std::max(sum / count, 1.0) / (32768.0 * 32768.0));
    out.leadMs = 1000.0 * static_cast<double>(first) / kRate;
    return true;
}

bool MakeSound(TGenContext& context, const TRecipeOutput& output, const std::string& path, std::string& error)
{
    const std::string sox = Program(context, "sox", "sox");
    std::vector<std::string> layers;
    std::vector<std::string> effects;
    double peak = -1, minLength = -1, maxLength = -1;
    for (const TRecipeItem& item : output.items) {
        if (Is(item.keyword, "Sox") || Is(item.keyword, "Say")) {
            double at = 0;
            if (!item.Number(0, at, error))
                return false;
            if (at < 0 || at > 60) {
                error = item.keyword + ": start " + std::to_string(at) + " s is out of range";
                return false;
            }
            const std::string layer = context.Scratch(".wav");
            if (Is(item.keyword, "Sox")) {
                if (item.values.size() < 2) {
                    error = "Sox: nothing to make";
                    return false;
                }
                std::vector<std::string> argv = {sox, "-R", "-n"};
                argv.insert(argv.end(), kFormat.begin(), kFormat.end());
                argv.push_back(layer);
                argv.insert(argv.end(), item.values.begin() + 1, item.values.end());
                if (!Run(argv, error))
                    return false;
            } else {
                long speed = 0, pitch = 0;
                if (!item.Integer(2, speed, error) || !item.Integer(3, pitch, error))
                    return false;
                const std::string voice = item.Text(1), text = item.Text(4);
                if (voice.empty() || text.empty() || voice[0] == '-' || text[0] == '-') {
                    error = "Say: a voice and a text are needed";
                    return false;
                }
                const std::string spoken = context.Scratch(".wav");
                if (!Run({Program(context, "espeak", "espeak-ng"), "-v", voice, "-s", std::to_string(speed), "-p",
                          std::to_string(pitch), "-w", spoken, "--", text},
                         error))
                    return false;
                // espeak-ng speaks at its own rate and leaves silence around the
                // words. Its voice reaches full scale, which the change of rate
                // would clip: the words go down 3 dB first (the mix sets the
                // sound's level in the end).
                std::vector<std::string> argv = {sox, "-R", spoken};
                argv.insert(argv.end(), kFormat.begin(), kFormat.end());
                argv.insert(argv.end(), {layer, "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01",
                                         "0.5%", "reverse", "gain", "-3"});
                if (!Run(argv, error))
                    return false;
            }
            if (at > 0) {
                const std::string padded = context.Scratch(".wav");
                char seconds[32];
                std::snprintf(seconds, sizeof(seconds), "%.4f", at);
                if (!Run({sox, "-R", layer, padded, "pad", seconds}, error))
                    return false;
                layers.push_back(padded);
            } else {
                layers.push_back(layer);
            }
        } else if (Is(item.keyword, "Effects")) {
            effects.insert(effects.end(), item.values.begin(), item.values.end());
        } else if (Is(item.keyword, "Peak")) {
            if (!item.Number(0, peak, error))
                return false;
        } else if (Is(item.keyword, "Length")) {
            if (!item.Number(0, minLength, error) || !item.Number(1, maxLength, error))
                return false;
        } else {
            error = "unknown item \"" + item.keyword + "\"";
            return false;
        }
    }
    if (layers.empty()) {
        error = "no Sox or Say layer";
        return false;
    }
    if (minLength < 0 || maxLength < minLength) {
        error = "Length needs a minimum and a maximum";
        return false;
    }
    if (peak > 0 || peak < -30) {
        error = "Peak " + std::to_string(peak) + " dBFS is out of range";
        return false;
    }
    std::vector<std::string> argv = {sox, "-R"};
    if (layers.size() > 1)
        argv.push_back("-m");
    argv.insert(argv.end(), layers.begin(), layers.end());
    argv.insert(argv.end(), kFormat.begin(), kFormat.end());
    argv.insert(argv.end(), {path, "gain", "-6"});
    argv.insert(argv.end(), effects.begin(), effects.end());
    char level[32];
    std::snprintf(level, sizeof(level), "%.2f", peak);
    argv.insert(argv.end(), {"gain", "-n", level});
    if (!Run(argv, error))
        return false;

    TMeasure m;
    if (!Measure(context, path, m, error))
        return false;
    std::printf("sndgen: %-34s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  sound from %3.0f ms\n", output.name.c_str(),
                m.seconds, m.peakDb, m.rmsDb, m.leadMs);
    char why[160] = "";
    if (m.seconds < minLength || m.seconds > maxLength)
        std::snprintf(why, sizeof(why), "lasts %.3f s, outside %.3f..%.3f s", m.seconds, minLength, maxLength);
    else if (m.peakDb < -6)
        std::snprintf(why, sizeof(why), "peaks at %.1f dBFS: too quiet", m.peakDb);
    else if (m.leadMs > 60)
        std::snprintf(why, sizeof(why), "starts with %.0f ms of silence", m.leadMs);
    if (why[0]) {
        error = why;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    return GeneratorMain(argc, argv, "sndgen", MakeSound);
}
