/*
 * Pins down how the path helpers split and join C strings, with tables that pair each input with
 * the expected text. Results go through Take, which copies and frees them, so the tables can tell
 * a null result, "(null)", from an empty string. Both '/' and '\' count as separators, and neither
 * is converted into the other.
 */
#include <gtest/gtest.h>

#include <string>

#include "corekit/ansi/xPath.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// The function's result as text; "(null)" for a null result. Frees it.
std::string Take(char* s)
{
    // Building a std::string from a null pointer is undefined, so null is mapped first.
    if (!s)
        return "(null)";
    // Copied before the free, since s is gone afterwards.
    std::string text(s);
    String_Free(s);
    return text;
}

struct PathCase {
    const char* in;
    const char* out;
};

} // namespace

class xPathTest : public CGlobalsTest {};

TEST_F(xPathTest, FileNamePath)
{
    // The cut is at the last separator, which is dropped too. So "/x" gives an empty path, just
    // like "c.txt".
    const PathCase cases[] = {
        {"a/b/c.txt", "a/b"}, {"a\\b\\c.txt", "a\\b"}, {"c.txt", ""}, {"/x", ""},
        {"\\x", ""},          {"a/", "a"},            {"/a/b", "/a"}, {"", ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(Take(String_FileNamePath(c.in)), c.out) << c.in;
}

TEST_F(xPathTest, FileNameAndFirstName)
{
    struct Case { const char* in; const char* name; const char* first; };
    // Trailing blanks are dropped, but an inner blank ends the name: "a/my file.txt" gives "my".
    // The first name stops at the first dot, so "b.tar.gz" gives "b" and ".hidden" an empty
    // string.
    const Case cases[] = {
        {"a/b.tar.gz", "b.tar.gz", "b"},
        {"dir\\file.TXT", "file.TXT", "file"},
        {"file.txt  ", "file.txt", "file"},
        {"a/my file.txt", "my", "my"},
        {"plain", "plain", "plain"},
        {".hidden", ".hidden", ""},
        {"a/b/", "(null)", "(null)"},
        {"a/b\\  ", "(null)", "(null)"},
        {"   ", "(null)", "(null)"},
        {"", "(null)", "(null)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Take(String_FileName(c.in)), c.name) << c.in;
        EXPECT_EQ(Take(String_FileNameFirstName(c.in)), c.first) << c.in;
    }
}

TEST_F(xPathTest, FileNameExtension)
{
    // The last dot counts, and only behind the last separator: "dir.d/file" has no extension. No
    // dot gives an empty string, a dot with nothing after it null.
    const PathCase cases[] = {
        {"dir/file.TXT", "TXT"}, {"dir.d/file", ""},  {"file.", "(null)"}, {"file.  ", "(null)"},
        {"file.txt  ", "txt"},   {"a.b.c", "c"},      {"dir.d\\file", ""}, {"my file", ""},
        {"", ""},                {"x/.profile", "profile"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(Take(String_FileNameExtension(c.in)), c.out) << c.in;
}

TEST_F(xPathTest, FullNameWithoutExtension)
{
    // The name is cut at its first dot, so "c.d.e" leaves "c".
    const PathCase cases[] = {{"a/b.c", "a/b"}, {"b.c", "b"}, {"a/b/c.d.e", "a/b/c"}, {"a/", "(null)"}};
    for (const PathCase& c : cases)
        EXPECT_EQ(Take(String_FullNameWithoutExtension(c.in)), c.out) << c.in;
}

TEST_F(xPathTest, MergeDirectoryAndFile)
{
    struct Case { const char* folder; const char* file; const char* out; };
    // Trailing blanks are looked past when deciding on a separator, yet stay in the result: "dir/
    // " needs none, "dir  " gets one after its blanks. An empty or blank folder gets none.
    const Case cases[] = {
        {"dir", "x", "dir/x"},     {"dir\\", "x", "dir\\x"}, {"dir/", "x", "dir/x"},
        {"", "x", "x"},            {"   ", "x", "   x"},     {"dir/  ", "x", "dir/  x"},
        {"dir  ", "x", "dir  /x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Take(String_MergeDirectoryAndFile(c.folder, c.file)), c.out) << "[" << c.folder << "]";
}

TEST_F(xPathTest, SubDir)
{
    struct Case { const char* folder; const char* sub; const char* out; };
    // Just one leading separator or blank of sub is replaced: "//b" loses one slash, gains the
    // joining one and ends as "a//b".
    const Case cases[] = {
        {"a", "b", "a/b"},   {"a", "/b", "a/b"},  {"a", "\\b", "a/b"}, {"a", " b", "a/b"},
        {"a/", "b", "a/b"},  {"a\\", "/b", "a\\b"}, {"", "/b", "/b"},  {"a", "//b", "a//b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Take(String_SubDir(c.folder, c.sub)), c.out) << c.folder << " + " << c.sub;
}

TEST_F(xPathTest, ParentDir)
{
    struct Case { const char* in; long mode; const char* out; };
    // Mode 0 removes one level, mode 1 two. Separators and blanks at the end are skipped first, so
    // "a/b/c/" counts as "a/b/c".
    const Case cases[] = {
        {"a/b/c", 1, "a"},   {"a/b/c", 0, "a/b"},  {"a/b/c/", 0, "a/b"}, {"a\\b\\c \\ ", 0, "a\\b"},
        {"a/b", 1, ""},      {"abc", 0, ""},       {"", 0, "(null)"},    {"", 1, "(null)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Take(String_ParentDir(c.in, c.mode)), c.out) << c.in << " mode " << c.mode;
}

TEST_F(xPathTest, NullArgumentsGiveNull)
{
    EXPECT_EQ(String_FileNamePath(nullptr), nullptr);
    EXPECT_EQ(String_FileName(nullptr), nullptr);
    EXPECT_EQ(String_FileNameExtension(nullptr), nullptr);
    EXPECT_EQ(String_MergeDirectoryAndFile(nullptr, "x"), nullptr);
    EXPECT_EQ(String_SubDir("a", nullptr), nullptr);
    EXPECT_EQ(String_ParentDir(nullptr, 0), nullptr);
    String_Free(nullptr);
}
