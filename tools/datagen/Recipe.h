#pragma once
// Recipes of the data generators: VIVU text files under data/ in which every
// top-level chunk describes one file of the working folder. The chunk's name
// is the file's path relative to the working folder; its items say how the
// file is made, each a keyword and its values in order:
//
//   { = pics/gui/close.bmp
//       Format = bmp24
//       Size = 48, 12
//   }
//
// The build reads the chunk names to know each recipe's outputs, so a
// top-level chunk starts at the beginning of its line.

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct TRecipeItem {
    std::string keyword;
    std::vector<std::string> values;

    // Value i as a number; false (with a message naming the item) when it is
    // missing or not a number.
    bool Number(size_t i, double& out, std::string& error) const;
    bool Integer(size_t i, long& out, std::string& error) const;
    // Value i, or fallback when there is none.
    std::string Text(size_t i, const std::string& fallback = {}) const;
};

struct TRecipeOutput {
    std::string name; // relative to the working folder, '/' separated
    std::vector<TRecipeItem> items;

    // The first item of that keyword (case ignored), null when none.
    const TRecipeItem* Find(const std::string& keyword) const;
};

// Reads a recipe; false with a message when the file cannot be read, is no
// VIVU text, or names an output that is absolute, holds "..", or comes twice.
bool LoadRecipe(const std::string& path, std::vector<TRecipeOutput>& outputs, std::string& error);

// Whether a relative path is safe to join below a folder: not empty, not
// absolute, no "..", no backslash, no control characters.
bool IsSafeRelativePath(const std::string& path);

// An RGB colour from three values starting at `first`.
struct TColour {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TColour&) const = default;
};
bool ReadColour(const TRecipeItem& item, size_t first, TColour& out, std::string& error);

} // namespace datagen
