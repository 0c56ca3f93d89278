#pragma once
// Test support: a VIVU document's items exactly as they are held (depth,
// kind, value offsets and the bytes of each string block), for tests that
// check that two documents hold the very same items.

#include <string>

class CKCBL;

// Walks the whole document from its first item; leaves the first item of
// the main chunk current.
std::string xKcblItemsExactly(CKCBL& doc);
