#include <cctype>

#include "xTableProcessGames.h"

std::string xTableProcessProgram(const std::string& folder, const std::string& code)
{
    std::string name = "table_process_";
    for (char c : code)
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folder + "/" + name;
}
