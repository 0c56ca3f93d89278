/*
 * Drives a generator tool from its command line to its finished outputs. GeneratorMain gathers the
 * arguments into one TGenContext, sets up the process globals and hands over to Generate, which
 * loads the recipe and calls the tool's maker once for each output. The makers get the same
 * context: Source resolves the files they read and notes them in `inputs`, and Scratch names their
 * temporary files. The depfile is written after the last maker has run, because `inputs` is
 * complete only then.
 */
#include "Generator.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "corekit/testing/ProcessGlobals.h"

namespace fs = std::filesystem;

namespace datagen {

// The file is recorded only once it is known to exist. Its absolute, normalised form goes into a
// set, so a source used by several outputs is listed once in the depfile.
bool TGenContext::Source(const std::string& name, std::string& path, std::string& error)
{
    if (!IsSafeRelativePath(name)) {
        error = "\"" + name + "\" is not a relative path below the recipe's folder";
        return false;
    }
    path = (fs::path(recipe).parent_path() / name).lexically_normal().string();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = path + ": no such file";
        return false;
    }
    inputs.insert(fs::absolute(path).lexically_normal().string());
    return true;
}

// Only makes up a name and creates no file. The counter runs on through the whole recipe, so with
// ".png" the calls give t1.png, t2.png and so on, without a clash between outputs.
std::string TGenContext::Scratch(const std::string& ending)
{
    std::string name(1, 't');
    name += std::to_string(++scratchCount);
    name += ending;
    return (fs::path(work) / name).string();
}

// An option given with an empty value looks the same as an absent one.
std::string TGenContext::Option(const std::string& name) const
{
    auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
}

namespace {

// Returns the exit code, so that callers can report and leave in one statement.
int Fail(const char* tool, const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", tool, what.c_str());
    return 1;
}

double Now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Makes the text safe for a depfile (blanks escaped).
std::string DepName(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

int Generate(TGenContext& context, const char* tool, const TMaker& make)
{
    const double start = Now();
    std::vector<TRecipeOutput> outputs;
    std::string error;
    if (!LoadRecipe(context.recipe, outputs, error))
        return Fail(tool, error);
    // The recipe is an input too: a change to it has to run the tool again.
    context.inputs.insert(fs::absolute(context.recipe).lexically_normal().string());
    std::error_code ec;
    fs::remove_all(context.work, ec);
    fs::create_directories(context.work, ec);
    // `ec` holds the result of create_directories here, as each filesystem call sets it anew.
    if (ec)
        return Fail(tool, context.work + ": " + ec.message());

    std::vector<std::string> made;
    for (const TRecipeOutput& out : outputs) {
        const std::string path = (fs::path(context.stage) / out.name).string();
        fs::create_directories(fs::path(path).parent_path(), ec);
        // Noted before the maker runs, so that a half-written output is deleted as well when the
        // maker fails.
        made.push_back(path);
        if (!make(context, out, path, error)) {
            // Removes the outputs of earlier makers too, so a failed recipe leaves no partial set.
            // The error-code form of remove does not throw for a file that was never written.
            for (const std::string& p : made)
                fs::remove(p, ec);
            return Fail(tool, context.recipe + ": " + out.name + ": " + error);
        }
    }
    fs::remove_all(context.work, ec);

    const std::string depfile = context.Option("depfile");
    if (!depfile.empty()) {
        std::ofstream dep(depfile);
        // All outputs stand before one colon, as they share the same inputs. Each input follows on
        // a continued line of its own.
        for (size_t i = 0; i < made.size(); ++i)
            dep << (i ? " " : "") << DepName(fs::absolute(made[i]).lexically_normal().string());
        dep << ":";
        for (const std::string& in : context.inputs)
            dep << " \\\n  " << DepName(in);
        dep << "\n";
        if (!dep)
            return Fail(tool, depfile + ": cannot be written");
    }
    const double end = Now();
    const std::string timing = context.Option("timing");
    // The timing record is a side product: failing to write it does not change the exit code.
    if (!timing.empty()) {
        fs::create_directories(fs::path(timing).parent_path(), ec);
        std::ofstream log(timing);
        char line[512];
        const std::string name = context.dataDir.empty()
            ? context.recipe
            : fs::path(context.recipe).lexically_relative(context.dataDir).string();
        // Besides the times, the line carries the tool's name first and the number of outputs
        // last.
        std::snprintf(line, sizeof(line), "%s %s %.3f %.3f %.3f %zu\n", tool, name.c_str(), end - start, start, end,
                      made.size());
        log << line;
    }
    return 0;
}

} // namespace

int GeneratorMain(int argc, char** argv, const char* tool, const TMaker& make)
{
    TGenContext context;
    // Arguments are taken in pairs of name and value. A bare "--", a name without dashes or a last
    // name without its value ends in the usage text. A name given twice keeps its later value.
    for (int i = 1; i < argc; i += 2) {
        const std::string key = argv[i];
        if (key.size() < 3 || key.compare(0, 2, "--") != 0 || i + 1 >= argc)
            return Fail(tool, "usage: " + std::string(tool)
                                  + " --recipe <file> --data <folder> --stage <folder> --work <folder> "
                                    "[--depfile <file>] [--timing <file>] [--<option> <value>]...");
        context.options[key.substr(2)] = argv[i + 1];
    }
    context.recipe = context.Option("recipe");
    context.dataDir = context.Option("data");
    context.stage = context.Option("stage");
    context.work = context.Option("work");
    if (context.recipe.empty() || context.stage.empty() || context.work.empty())
        return Fail(tool, "--recipe, --stage and --work are needed");
    // The globals have to stand before the first maker runs. They are destroyed after Generate
    // returns, whether it returned 0 or 1.
    if (!xMakeGlobals())
        return Fail(tool, "no process globals");
    const int result = Generate(context, tool, make);
    xDestroyGlobals();
    return result;
}

} // namespace datagen
