/*
 * Checks, prints, joins and folds file names for the checker. The safety check scans a name once,
 * part by part, and its reporting variant passes a rejected name through the printable form before
 * it enters the error text. Texts obtained from the String_ functions are copied into std::string
 * and freed here, except those from FVersion_NewText, which the caller must free.
 */
#include "common/versions/FVersionNames.h"

#include <cctype>
#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xPath.h"

namespace {

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

} // namespace

long FVersion_IsSafeName(const char* name)
{
    if (!name || !name[0])
        return 0;
    if (IsSeparator(name[0]))
        return 0;
    // Reading name[1] is within bounds because name[0] is known not to be the terminator.
    if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return 0;
    const char* part = name;
    for (const char* p = name;; ++p) {
        if (*p && IsControl(static_cast<unsigned char>(*p)))
            return 0;
        if (!*p || IsSeparator(*p)) {
            // A part is tested when its separator or the end is reached, so "a/../b" fails while
            // "a..b" passes: there the part is four characters long.
            if (p - part == 2 && part[0] == '.' && part[1] == '.')
                return 0;
            if (!*p)
                return 1;
            part = p + 1;
        }
    }
}

long FVersion_CheckSafeName(const char* operation, const char* what, const char* name, const char* context)
{
    if (FVersion_IsSafeName(name))
        return 1;
    if (glb)
        glb->error.SetErrorf("%s: %s \"%s\" is not a safe relative name%s", operation, what,
                             FVersion_PrintableName(name).c_str(), context ? context : "");
    return 0;
}

std::string FVersion_PrintableName(const char* name)
{
    if (!name)
        return "(null)";
    std::string out;
    // A name of 120 characters is shown whole; one of 130 gives its first 120 followed by "...".
    for (const char* p = name; *p && out.size() < kPrintableNameLength; ++p)
        out += IsControl(static_cast<unsigned char>(*p)) ? '?' : *p;
    if (std::strlen(name) > kPrintableNameLength)
        out += "...";
    return out;
}

std::string FVersion_JoinPath(const char* folder, const char* name)
{
    char* joined = String_MergeDirectoryAndFile(folder ? folder : "", name ? name : "");
    if (!joined)
        return std::string();
    std::string result(joined);
    String_Free(joined);
    return result;
}

bool FVersion_GetExtension(const char* name, std::string& extension)
{
    char* found = name ? String_FileNameExtension(name) : nullptr;
    if (!found)
        return false;
    extension = found;
    String_Free(found);
    return true;
}

char* FVersion_NewText(const std::string& text)
{
    char* copy = static_cast<char*>(String_Alloc(static_cast<unsigned long>(text.size() + 1)));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string FVersion_FoldName(const char* name)
{
    std::string key(name ? name : "");
    // Only A to Z change, whatever the locale, so other bytes, such as those of UTF-8 letters,
    // stay as they are.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}
