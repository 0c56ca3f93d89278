/*
 * Compares raw RGB frames with stored PNG files by writing each frame as a PPM file and letting
 * ImageMagick's programs judge the pair. The repeating form fetches fresh frames and hands each to
 * the single comparison until one matches or the time is up. Parts that keep moving have to be
 * painted over before a frame is handed in.
 */
#include "corekit/testing/xvfb/GoldenPicture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "corekit/testing/TestFiles.h"
#include "corekit/testing/xvfb/XvfbSession.h"

namespace {

constexpr int kToolMs = 30000;

bool WritePpm(const std::string& path, const std::vector<uint8_t>& rgb, long width, long height)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(out);
}

} // namespace

std::string CompareGoldenPng(const std::vector<uint8_t>& rgb, long width, long height, const std::string& name)
{
    // The PPM header states the size, so the bytes must agree with it: 640 x 480 pixels need
    // 921600.
    if (rgb.size() != static_cast<size_t>(width * height * 3))
        return "the frame has " + std::to_string(rgb.size()) + " bytes";
    const std::string frame = std::filesystem::absolute(name + ".ppm").string();
    if (!WritePpm(frame, rgb, width, height))
        return "cannot write " + frame;
    const std::string golden = std::string(TestDataFolder()) + "/gui/" + name + ".png";
    if (!std::filesystem::exists(golden)) {
        if (RunProgram({ "convert", frame, golden }, kToolMs) != 0)
            return "cannot write the golden " + golden;
        return "golden " + name + " was missing and has been written; look at it before committing";
    }
    // compare answers 0 for equal pictures, 1 for different ones.
    const int answer = RunProgram({ "compare", "-metric", "AE", golden, frame, "null:" }, kToolMs);
    if (answer == 0)
        return "";
    // The second run only draws the differences, and its answer is ignored. An answer other than
    // 1, such as -1 for a tool that ran out of time, is reported as a failed comparison.
    const std::string diff = std::filesystem::absolute(name + "-diff.png").string();
    RunProgram({ "compare", golden, frame, diff }, kToolMs);
    return answer == 1 ? "the frame differs from the golden " + name + " (see " + diff + ")"
                       : "compare failed on " + golden;
}

std::string CompareGoldenUntilMatch(const std::function<bool(std::vector<uint8_t>&)>& frame, long width, long height,
    const std::string& name, int timeoutMs)
{
    // Looked up once, before the loop: without a golden the first pass writes one, and a second
    // pass could match that new file and hide the failure.
    const bool known = std::filesystem::exists(std::string(TestDataFolder()) + "/gui/" + name + ".png");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string result;
    do {
        std::vector<uint8_t> rgb;
        // After an earlier mismatch, that message is returned, as it tells more than a missing
        // frame.
        if (!frame(rgb))
            return result.empty() ? "no frame of " + name + " could be had" : result;
        result = CompareGoldenPng(rgb, width, height, name);
    } while (known && !result.empty() && std::chrono::steady_clock::now() < deadline);
    return result;
}

void PaintOver(std::vector<uint8_t>& rgb, long width, long x, long y, long w, long h)
{
    if (width <= 0)
        return;
    // The height follows from the byte count: 30000 bytes at width 100 are 100 rows. Clipping then
    // turns x = -5 with w = 20 into columns 0 to 14.
    const long height = static_cast<long>(rgb.size() / 3) / width;
    for (long row = std::max(0L, y); row < std::min(height, y + h); ++row)
        for (long col = std::max(0L, x); col < std::min(width, x + w); ++col) {
            uint8_t* p = &rgb[static_cast<size_t>((row * width + col) * 3)];
            p[0] = 16;
            p[1] = 24;
            p[2] = 20;
        }
}
