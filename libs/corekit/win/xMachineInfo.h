#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// What the machine is, for the login's machine report: the operating
// system, the display and sound systems in use, the processor and its
// features, the desktop's mode and the memory. Every value that cannot be
// found stays empty or 0; finding them never fails.

#include <cstdint>
#include <string>

struct TMachineFacts {
    std::string systemName;    // "Linux"
    std::string systemRelease; // "6.1.0-13-amd64"
    std::string videoDriver;   // the display system in use ("x11", "wayland", "dummy"), "" before the window
    std::string audioDriver;   // the sound system in use ("pulseaudio", "alsa"), "" without sound
    std::string processor;     // the processor's model name
    std::string architecture;  // "x86_64", "aarch64"
    bool mmx = false;
    bool simd = false; // SSE (x86) or the vector unit of other processors
    long width = 0;
    long height = 0;
    long bitsPerPixel = 0;
    uint64_t totalMemory = 0; // bytes
    uint64_t freeMemory = 0;  // bytes available to programs
};

void xGetMachineFacts(TMachineFacts& facts);

COREKIT_PUBLIC_END
