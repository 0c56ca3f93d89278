#pragma once
// A stand-in of the desktop's opener (xdg-open) for the window tests: a
// script in the test's folder, found first through PATH while the object
// lives, that writes each address it is asked to open as a line of a file.

#include <string>

class CStandInOpener {
public:
    CStandInOpener();
    // PATH as it was.
    ~CStandInOpener();
    CStandInOpener(const CStandInOpener&) = delete;
    CStandInOpener& operator=(const CStandInOpener&) = delete;

    // Every address opened so far, one a line ("" when none).
    std::string Opened() const;

private:
    std::string m_record;
    std::string m_oldPath;
};
