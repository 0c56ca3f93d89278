/*
 * Supports the version checker's tests from three sides. The fixture wraps each test in a fresh
 * set of callbacks; MakeBuildFolder writes a small build whose contents follow from file name and
 * version alone; Unlzss and TestCrc32 work out packed data and checksums without the checker's own
 * code. A test can so predict each file with BuildFileContent and compare it with what the checker
 * produced.
 */
#include "common/testing/FVersionTestSupport.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/versions/FVersionCallbacks.h"

void CFVersionTest::SetUp()
{
    CGlobalsTest::SetUp();
    // Cleared before the defaults go in, so callbacks left by an earlier test cannot stay beside
    // them.
    FVersion_ClearCallbacks();
    FVersion_SetDefaultCallbacks();
}

void CFVersionTest::TearDown()
{
    FVersion_ClearCallbacks();
    CGlobalsTest::TearDown();
}

std::string ModuleListFixture(const char* name)
{
    return std::string(COMMON_TEST_DATA) + "/modulelist/" + name;
}

bool Unlzss(const TBytes& packed, TBytes& out)
{
    size_t bit = 0;
    auto take = [&](int n, uint32_t& value) {
        value = 0;
        for (int i = 0; i < n; ++i, ++bit) {
            if (bit / 8 >= packed.size())
                return false;
            // Bit 10, for example, is read from byte 1 with a shift of 5.
            value = (value << 1) | ((packed[bit / 8] >> (7 - bit % 8)) & 1u);
        }
        return true;
    };
    std::vector<uint8_t> window(4096, 0);
    uint32_t w = 1;
    auto put = [&](uint8_t b) {
        out.push_back(b);
        window[w] = b;
        w = (w + 1) % 4096;
    };
    for (;;) {
        uint32_t flag = 0, value = 0, length = 0;
        if (!take(1, flag))
            return false;
        if (flag) {
            if (!take(8, value))
                return false;
            put(static_cast<uint8_t>(value));
            continue;
        }
        if (!take(12, value))
            return false;
        // Tested before the length is read: the end mark is 13 bits with its flag, and padding
        // after it is ignored.
        if (value == 0)
            return true;
        if (!take(4, length))
            return false;
        // Byte by byte through put, because a copy may overlap its own output: with w = 5,
        // position 4 and length 3, the byte at 4 is repeated five times.
        for (uint32_t i = 0; i < length + 2; ++i)
            put(window[(value + i) % 4096]);
    }
}

uint32_t TestCrc32(const TBytes& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= static_cast<uint32_t>(b) << 24;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return ~crc;
}

const char* const kBuildFiles[7] = {"casino.so", "xrs/main.xrs", "readme.txt", "qj.so",
                                    "pics/qj.jpg", "vq.so",     "shared/cards.bmp"};

TBytes BuildFileContent(const std::string& name, int version)
{
    if (name == "xrs/main.xrs") {
        std::string script = "; script of the client, version " + std::to_string(version) + "\n";
        for (int i = 0; i < 40; ++i)
            script += "String" + std::to_string(i) + " = \"A text of the client\"\n";
        return TBytes(script.begin(), script.end());
    }
    if (name == "readme.txt") {
        const std::string text = "Read me, version " + std::to_string(version) + ".\n";
        return TBytes(text.begin(), text.end());
    }
    // Program files and pictures: sizes of their own, contents that pack.
    size_t size = 3000 + 997 * name.size();
    // The size hangs on the name's length alone ("qj.so" gives 3000 + 997 * 5 = 7985), the seed on
    // name and version.
    uint32_t seed = TestCrc32(TBytes(name.begin(), name.end())) + static_cast<uint32_t>(version);
    TBytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = (i % 64) < 40 ? static_cast<unsigned char>('a' + (i % 13)) : static_cast<unsigned char>(seed >> 24);
    }
    return bytes;
}

void MakeBuildFolder(const std::string& folder, int version)
{
    std::filesystem::create_directories(folder);
    // Overwriting lets a folder be turned into another version in place.
    std::filesystem::copy_file(ModuleListFixture("casino_build.lst"), folder + "/filemap.lst",
                               std::filesystem::copy_options::overwrite_existing);
    for (const char* name : kBuildFiles) {
        const std::string path = folder + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteTestFile(path, BuildFileContent(name, version));
    }
}
