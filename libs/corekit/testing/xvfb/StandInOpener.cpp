/*
 * Puts a shell script named xdg-open in the working folder and that folder first in PATH, so that
 * opened addresses land in a file which can be read back.
 */
#include "StandInOpener.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// The record path is absolute because the script may run from another folder.
CStandInOpener::CStandInOpener()
    : m_record(std::filesystem::absolute("opened.txt").string())
{
    std::ofstream("xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " << m_record << "\n";
    ::chmod("xdg-open", 0700);
    const char* path = std::getenv("PATH");
    m_oldPath = path ? path : "";
    ::setenv("PATH", (std::filesystem::current_path().string() + ":" + m_oldPath).c_str(), 1);
}

CStandInOpener::~CStandInOpener()
{
    ::setenv("PATH", m_oldPath.c_str(), 1);
}

std::string CStandInOpener::Opened() const
{
    std::ifstream file(m_record);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
