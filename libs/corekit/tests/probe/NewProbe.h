#pragma once
// A small module linked with casino_route_new, so that the tests can watch
// its new and delete from the outside.

#include <cstddef>

class CTimer;

extern "C" {
int* NewProbeMakeInt(int value);
void NewProbeDeleteInt(int* p);
char* NewProbeMakeArray(std::size_t size);
char* NewProbeMakeArrayNothrow(std::size_t size);
void NewProbeDeleteArray(char* p);
// Builds and grows a std::string and a std::vector and returns the string's
// length. Which heap their buffers come from depends on which copy of the
// template code the dynamic linker picked; every free must find its heap.
long NewProbeGrowContainers();
// A plain CTimer made by the module (a class whose deleting destructor is corekit's).
CTimer* NewProbeMakeTimer();
}
