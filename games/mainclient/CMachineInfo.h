#pragma once
// The machine report of the login ("MachineInfo"): fixed-width texts and
// memory in units of 1,000,000 bytes. On this platform the second text names
// the display and sound systems in use where the report on Windows names
// its graphics kit's version ("x11/pulseaudio").

#include <cstdint>

struct TMachineFacts;

struct TMachineInfo {
    char system[30] = {};    // "Linux 6.1.0-13-amd64 ", at most 29 characters
    char media[21] = {};     // "<display>/<sound>", at most 20
    char processor[20] = {}; // the model name, at most 19
    char features[20] = {};  // "MMX " or " ", then "SIMD " when present
    char display[21] = {};   // "<width>*<height>*<bits per pixel>"
    uint32_t totalMemory = 0;
    uint32_t freeMemory = 0;
};

// The report of these facts.
void MakeMachineInfo(const TMachineFacts& facts, TMachineInfo& info);
// The report of this machine.
void GetMachineInfo(TMachineInfo& info);
