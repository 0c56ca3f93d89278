#pragma once
// The working folder of a client run under Xvfb: a folder of the test's own
// that sees the staged data (the program itself stays in the staged folder
// with its libraries), named to the program by CASINO_WORKDIR, with its own
// lock and settings, so that a client running elsewhere for this user does
// not refuse it.

#include <cstdlib>
#include <filesystem>
#include <string>

// The folder's absolute path; it is made afresh, and the environment of the
// programs the test starts points at it.
inline std::string MakeClientXvfbFolder(const std::string& name)
{
    namespace fs = std::filesystem;
    const std::string folder = fs::absolute(name).string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* entry : {"xrs", "pics", "fonts", "sounds", "music"})
        fs::create_directory_symlink(std::string(CASINO_STAGE_DIR) + "/" + entry, folder + "/" + entry);
    fs::copy_file(std::string(CASINO_STAGE_DIR) + "/cam.cas", folder + "/cam.cas");
    fs::copy_file(std::string(CASINO_STAGE_DIR) + "/games.txt", folder + "/games.txt");
    // The file check at start-up: the module lists (each run writes its own
    // back) and the libraries and game plug-ins they name.
    for (const char* list : {"srvmap.lst", "filemap.lst", "modstatus.lst"})
        fs::copy_file(std::string(CASINO_STAGE_DIR) + "/" + list, folder + "/" + list);
    for (const auto& entry : fs::directory_iterator(CASINO_STAGE_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".so")
            fs::create_symlink(entry.path(), folder + "/" + entry.path().filename().string());
    fs::create_directories(folder + "/run");
    fs::permissions(folder + "/run", fs::perms::owner_all);
    // The program works in this folder as it stands instead of the player's.
    setenv("CASINO_WORKDIR", folder.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    return folder;
}
