// Fuzz target: archive extraction of arbitrary archive files. Nothing may be
// written outside the destination folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "corekit/testing/ProcessGlobals.h"
#include "corekit/CArchive.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    xEnsureProcessGlobals();
    static const fs::path base = fs::temp_directory_path() / ("archive-fuzz-" + std::to_string(::getpid()));
    static const fs::path dest = base / "out";
    static const std::string archivePath = (base / "in.arc").string();
    std::error_code ec;
    fs::remove_all(base, ec);
    fs::create_directories(dest, ec);
    if (std::FILE* f = std::fopen(archivePath.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }

    CArchive archive;
    archive.ExtractArchive(archivePath.c_str(), dest.string().c_str(), 0);

    // Beside the destination only the archive itself may exist.
    for (const auto& entry : fs::directory_iterator(base, ec))
        if (entry.path() != dest && entry.path() != fs::path(archivePath))
            std::abort();
    fs::remove_all(base, ec);
    return 0;
}
