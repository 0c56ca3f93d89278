#pragma once
// The frame every generator runs in:
//
//   <tool> --recipe <file> --data <data folder> --stage <working folder>
//          --work <scratch folder> [--depfile <file>] [--timing <file>]
//          [--<option> <value>]...
//
// It reads the recipe, makes each of its outputs below the working folder
// through the tool's own maker, and then writes the depfile (every input
// file the makers read, for the build's incremental runs) and a timing
// record: the recipe, the seconds it took, its start and end in seconds
// since the epoch. On any failure the outputs made so far are deleted and
// the tool ends with 1.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "Recipe.h"

namespace datagen {

struct TGenContext {
    std::string recipe; // path of the recipe file
    std::string dataDir; // data/ of the source tree
    std::string stage; // the working folder
    std::string work; // scratch folder of this recipe
    std::map<std::string, std::string> options; // further --name value pairs
    std::set<std::string> inputs; // files read, for the depfile

    // A file named by the recipe, relative to the recipe's own folder; false
    // when the name is not a safe relative path. Recorded as an input.
    bool Source(const std::string& name, std::string& path, std::string& error);
    // A fresh scratch file name with the given ending.
    std::string Scratch(const std::string& ending);
    // An option given on the command line; empty when absent.
    std::string Option(const std::string& name) const;

    long scratchCount = 0;
};

using TMaker = std::function<bool(TGenContext& context, const TRecipeOutput& output, const std::string& path,
                                  std::string& error)>;

int GeneratorMain(int argc, char** argv, const char* tool, const TMaker& make);

} // namespace datagen
