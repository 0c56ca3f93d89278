#pragma once
// Test support: a check of file permissions that also binds when the tests
// run as root. The body runs in a child process; under root the child first
// takes the ids of the unprivileged user nobody (kUnprivilegedId), so that
// permissions hold for it as for any user. Files the body must be refused
// are best owned by that user (xGiveToUnprivileged), so that their owner
// bits are what counts, as in a run without root.

#include <functional>
#include <string>

constexpr unsigned kUnprivilegedId = 65534;

// Runs body in the child and returns its text: empty when the check passed,
// else what failed. A child that ends in any other way gives a text saying so.
std::string xRunUnprivileged(const std::function<std::string()>& body);
// Under root: hands the path to the unprivileged user (a no-op otherwise);
// false when that fails.
bool xGiveToUnprivileged(const std::string& path);
