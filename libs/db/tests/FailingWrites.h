#pragma once
// A failing-write shim for the tests of the database: every pwrite of the
// test program (the file layer's included) passes through it. Armed, it lets
// the next write put down only some of its bytes and fails the write after
// it, as a disk does that fills up or breaks in the middle of a record;
// every write after that works again.

#include <cstddef>

namespace FailingWrites {
// The next write writes at most `bytes` bytes (none when 0); the write after
// that fails with `error` (when the first one already wrote nothing, it fails
// itself).
void Arm(size_t bytes, int error);
void Disarm();
// Writes the shim failed since the last Arm.
int Failures();
} // namespace FailingWrites
