// Turns a build folder (such as the staged working folder build/stage) into
// a distribution and an install set with the file-version checker's install
// builder, and checks an installed folder with its offline pass.
//
//   buildinstall [--scan] [--list NAME] [--second NAME] [--status NAME]
//                [--encrypt EXT,...] <build folder> <install folder> <distribution folder>
//   buildinstall --check <installed folder>
//   buildinstall --lists <module recipe> <working folder>
//
// --scan builds from a list of every file below the build folder in one
// must-download module "Casino" (the module lists, the status file and
// filemapinstall.lst left out); the list stands in the build folder for the
// length of the build only, and a list that was there is put back. Without
// it the build folder must hold its hand-written build list (short form,
// "filemap.lst" unless --list).
//
// --lists writes the module lists of a working folder as it stands
// (StageLists.h): the build stages them beside the staged files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "StageLists.h"
#include "common/versions/CFVModuleHandler.h"
#include "common/versions/FVersionBuild.h"
#include "common/versions/FVersionCallbacks.h"
#include "common/versions/FVersionValidate.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xString.h"
#include "corekit/testing/ProcessGlobals.h"
#include "corekit/xHandler.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> s_encrypted; // extensions, lower case
long s_missingCritical = 0;

int Fail(const std::string& text)
{
    std::fprintf(stderr, "buildinstall: %s\n", text.c_str());
    return 1;
}

std::string CurrentError()
{
    const char* text = glb ? glb->error.GetError(nullptr) : nullptr;
    return text ? text : "unknown error";
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

long ShouldBeEncrypted(const char* name)
{
    const std::string extension = Lower(fs::path(name).extension().string());
    return !extension.empty() && s_encrypted.count(extension.substr(1)) ? 1 : 0;
}

long ReportModule(const char* name, long available, const char* className, CKCBL*)
{
    std::printf("module %s (%s): %s\n", name, className, available ? "available" : "missing");
    return 1;
}

void MissingCritical()
{
    ++s_missingCritical;
}

// The short-form build list of every file below the folder, in one module.
bool ScanFolder(const std::string& folder, const std::string& listName, const std::set<std::string>& skip)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        if (skip.count(Lower(name)) || name.ends_with(".xtmp"))
            continue;
        names.push_back(name);
    }
    if (ec)
        return Fail("cannot list " + folder + ": " + ec.message()) == 0;
    std::sort(names.begin(), names.end());
    CFVModuleHandler list;
    if (!list.AddModule("Casino", "The casino", "Client", nullptr, -1, 0, 1, 1))
        return Fail(CurrentError()) == 0;
    for (const std::string& name : names)
        if (!list.AddNormalFile("Casino", 1, name.c_str(), 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0))
            return Fail(CurrentError()) == 0;
    if (!list.WriteModuleList((fs::path(folder) / listName).string().c_str(), 0))
        return Fail(CurrentError()) == 0;
    std::printf("%zu files listed in %s\n", names.size(), listName.c_str());
    return true;
}

int Check(const std::string& folder)
{
    std::error_code ec;
    fs::current_path(folder, ec);
    if (ec)
        return Fail("cannot enter " + folder + ": " + ec.message());
    FVersion_SetCallBack_ModuleAvailable(ReportModule);
    FVersion_SetCallBack_MissingCriticalFiles(MissingCritical);
    if (!FVersion_ValidateFiles("srvmap.lst", "filemap.lst", "modstatus.lst", 0, 0))
        return Fail(CurrentError());
    if (s_missingCritical)
        return Fail("critical files are missing");
    return 0;
}

int Usage()
{
    return Fail("usage: buildinstall [--scan] [--list NAME] [--second NAME] [--status NAME] [--encrypt EXT,...] "
                "<build folder> <install folder> <distribution folder>\n"
                "       buildinstall --check <installed folder>\n"
                "       buildinstall --lists <module recipe> <working folder>");
}

int Run(int argc, char** argv)
{
    std::string listName = "filemap.lst";
    std::string secondName = "srvmap.lst";
    std::string statusName = "modstatus.lst";
    bool scan = false;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--check" && hasValue && i + 2 == argc)
            return Check(argv[i + 1]);
        if (arg == "--lists" && i == 1 && argc == 4)
            return StageModuleLists(argv[2], argv[3]) ? 0 : Fail(CurrentError());
        if (arg == "--scan") {
            scan = true;
        } else if (arg == "--list" && hasValue) {
            listName = argv[++i];
        } else if (arg == "--second" && hasValue) {
            secondName = argv[++i];
        } else if (arg == "--status" && hasValue) {
            statusName = argv[++i];
        } else if (arg == "--encrypt" && hasValue) {
            std::string extensions = Lower(argv[++i]);
            for (size_t start = 0; start <= extensions.size();) {
                const size_t comma = std::min(extensions.find(',', start), extensions.size());
                if (comma > start)
                    s_encrypted.insert(extensions.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (arg.starts_with("--")) {
            return Usage();
        } else {
            folders.push_back(arg);
        }
    }
    if (folders.size() != 3)
        return Usage();
    FVersion_SetCallBack_FileShouldBeEncrypted(ShouldBeEncrypted);
    const fs::path list = fs::path(folders[0]) / listName;
    const fs::path kept = fs::path(list.string() + ".kept");
    std::error_code ec;
    if (scan) {
        if (fs::exists(list) && (fs::rename(list, kept, ec), ec))
            return Fail("cannot set " + list.string() + " aside: " + ec.message());
        if (!ScanFolder(folders[0], listName,
                        {Lower(listName), Lower(secondName), Lower(statusName), "filemapinstall.lst",
                         Lower(fs::path(kept).filename().string())})) {
            if (fs::exists(kept))
                fs::rename(kept, list, ec);
            return 1;
        }
    }
    const long built = FVersion_BuildInstall(folders[0].c_str(), folders[1].c_str(), folders[2].c_str(),
                                             listName.c_str(), secondName.c_str(), statusName.c_str());
    const std::string error = built ? "" : CurrentError();
    if (scan) {
        fs::remove(list, ec);
        if (fs::exists(kept))
            fs::rename(kept, list, ec);
    }
    if (!built)
        return Fail(error);
    std::printf("distribution in %s, install set in %s\n", folders[2].c_str(), folders[1].c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!xMakeGlobals())
        return Fail("no process globals");
    // The builder runs a main-loop pass per file; nothing here waits for a frame.
    SetMinimumFrameTime(0);
    FVersion_SetDefaultCallbacks();
    const int result = Run(argc, argv);
    xDestroyGlobals();
    return result;
}
