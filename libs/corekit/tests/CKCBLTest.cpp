/*
 * Checks CKCBL's text form and its use as a document: writing, reading, building, moving, getting
 * values, and files. Most tests are tables that pair a build function or a text with the exact
 * text, dump or error expected. ExportText writes a document and checks that ExportSize and Export
 * agree; Dump flattens one into lines, so that two documents can be compared as strings. Written
 * text is also read back, which holds the writer and the reader against each other. After a
 * refused call the tests read the message from the shared global glb. Dump moves the cursor to the
 * first item of the main chunk, so tests that depend on the position set it anew.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corekit/CKCBL.h"
#include "corekit/CLzss.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xKcblText.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/TestGlobals.h"

namespace {

// Reads the one global message, so it has to be called before another refused call replaces it.
std::string ErrorText()
{
    return glb->error.GetError(nullptr);
}

std::string ExportText(CKCBL& doc)
{
    // Export reports -1 when it fails, so -2 shows a variable that was not written at all.
    long size = -2;
    EXPECT_EQ(doc.ExportSize(&size), 1);
    // The filler is not zero, so the zero expected behind the text must have been put there by
    // Export.
    std::string text(static_cast<size_t>(size) + 1, '\x55');
    long written = -2;
    EXPECT_EQ(doc.Export(text.data(), size + 1, &written, 0), 1) << ErrorText();
    EXPECT_EQ(written, size);
    EXPECT_EQ(text[static_cast<size_t>(size)], '\0');
    // The expectations above do not stop the function. After a failed Export written is -1, which
    // would become a huge size without this check.
    text.resize(static_cast<size_t>(written < 0 ? 0 : written));
    return text;
}

// Makes line ends and tabs visible, because a dump has one line per item and a raw line feed in a
// value would look like a new item. Other bytes pass as they are, backslashes included.
std::string Visible(const char* value)
{
    std::string out;
    for (const char* p = value; *p; ++p) {
        if (*p == '\n')
            out += "\\n";
        else if (*p == '\r')
            out += "\\r";
        else if (*p == '\t')
            out += "\\t";
        else
            out += *p;
    }
    return out;
}

// The document as one line per item: indentation, keyword and "|value" per
// value, arrays as [e1,e2]; chunks as nested lines.
void DumpList(CKCBL& doc, std::string& out, int depth)
{
    // With 0 NextItem steps over a chunk without entering it; the recursion below does the
    // entering. The loop ends when no item is current.
    for (; doc.ItemExists(); doc.NextItem(0)) {
        out.append(static_cast<size_t>(depth) * 2, ' ');
        out += Visible(doc.GetKeyword());
        for (long i = 0; i < doc.GetNumStrings(); ++i) {
            out += '|';
            // Type 3 marks an array, whose elements cannot be shown as one string because zeros
            // lie between them.
            if (doc.GetDataType(i) == 3) {
                out += '[';
                long n = 0;
                doc.GetNumArrayItems(i, &n);
                // An array's value is a marker byte and then the elements, each with its own zero.
                // For { 1, 2 } the pointer starts at "1" behind the marker and moves two bytes on
                // to "2".
                const char* e = doc.GetString(i) + 1;
                for (long k = 0; k < n; ++k) {
                    if (k)
                        out += ',';
                    out += Visible(e);
                    e += std::strlen(e) + 1;
                }
                out += ']';
            } else {
                out += Visible(doc.GetString(i));
            }
        }
        out += '\n';
        // Type 2 is a chunk item. ExitChunk makes it current again after its content was walked,
        // so NextItem goes on behind it.
        if (doc.ItemType() == 2) {
            doc.EnterChunk();
            DumpList(doc, out, depth + 1);
            doc.ExitChunk();
        }
    }
}

// Starts at the main chunk wherever the cursor was, and leaves the cursor on the first item there.
// A caller that still needs its old position has to look at it before the dump.
std::string Dump(CKCBL& doc)
{
    std::string out;
    doc.MainChunk();
    doc.FirstItem();
    DumpList(doc, out, 0);
    doc.MainChunk();
    doc.FirstItem();
    return out;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode matters because saved files and expected texts are compared byte by byte, line
    // ends included.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

class CKCBLTest : public CGlobalsTest {};

// ---------------------------------------------------------------- the writer

TEST_F(CKCBLTest, WriterLayoutIsExact)
{
    struct Case {
        const char* name;
        void (*build)(CKCBL&);
        const char* text;
    };
    // Static, because the build functions are plain pointers whose lambdas cannot capture local
    // variables.
    static const long s_longs[] = {1, -2, 3};
    static const int s_bools[] = {1, 0};
    static const float s_floats[] = {1.5f, 2.0f};
    static const double s_doubles[] = {0.25};
    static const unsigned long s_ulongs[] = {4294967295ul};
    // Integers are cut to 32 bits: 0xFFFFFFFF given as KULONG is written as 4294967295, but as
    // KLONG it becomes -1.
    const Case cases[] = {
        {"keyword alone", [](CKCBL& d) { d.NewItem("Key", KEND); }, "Key\n"},
        {"values and separators",
         [](CKCBL& d) { d.NewItem("Key", KLONG, 1, KSTRING, "two", KBOOL, 1, KBOOL, 0, KEND); },
         "Key = 1, two, TRUE, FALSE\n"},
        {"numbers are 32 bits", [](CKCBL& d) { d.NewItem("N", KLONG, -5L, KULONG, 0xFFFFFFFFul, KLONG, 0xFFFFFFFFul, KEND); },
         "N = -5, 4294967295, -1\n"},
        {"the part's example",
         [](CKCBL& d) {
             d.NewChunk(KSTRING, "PlayerData", KLONG, 3, KEND);
             // The last value starts with ';' and has values before it, so it is written as a
             // comment behind two tabs, without comma or quotes.
             d.NewItem("Name", KSTRING, "Ann Lee", KLONG, 12, KSTRING, "; seat", KEND);
             d.ExitChunk();
         },
         "{ = PlayerData, 3\n    Name = \"Ann Lee\", 12\t\t; seat\n}\n"},
        {"nested indentation",
         [](CKCBL& d) {
             // Each open chunk adds four blanks in front of its items, and the closing brace
             // stands at the depth of its opening line.
             d.NewChunk(KSTRING, "A", KEND);
             d.NewItem("K", KLONG, 1, KEND);
             d.NewChunk(KSTRING, "B", KEND);
             d.NewItem("L", KEND);
             d.ExitChunk();
             d.ExitChunk();
             d.NewItem("M", KEND);
         },
         "{ = A\n    K = 1\n    { = B\n        L\n    }\n}\nM\n"},
        {"empty chunk without name", [](CKCBL& d) { d.NewChunk(KEND); }, "{\n}\n"},
        {"text beginning with ';' as the only value is quoted", [](CKCBL& d) { d.NewItem("K", KSTRING, ";c", KEND); },
         "K = \";c\"\n"},
        {"text beginning with ';' between values is quoted",
         [](CKCBL& d) { d.NewItem("K", KLONG, 1, KSTRING, "; c", KLONG, 2, KEND); }, "K = 1, \"; c\", 2\n"},
        {"a password beginning with ';' keeps the values after it",
         [](CKCBL& d) { d.NewItem("Login", KSTRING, "lucky", KSTRING, ";secret", KLONG, 7, KEND); },
         "Login = lucky, \";secret\", 7\n"},
        {"comment item", [](CKCBL& d) { d.NewItem("; a comment", KEND); }, "; a comment\n"},
        {"quoting and escapes",
         [](CKCBL& d) { d.NewItem("Q", KSTRING, "a\tb\nc\rd\"e\\f", KSTRING, "", KSTRING, "x=y", KEND); },
         "Q = \"a\\tb\\nc\\rd\\\"e\\\\f\", \"\", \"x=y\"\n"},
        {"characters that force quotes",
         [](CKCBL& d) {
             // A character above 0x7E forces quotes, as 0x80 shows, while '~' at 0x7E is still
             // written bare.
             d.NewItem("Q", KSTRING, "a,b", KSTRING, "{", KSTRING, "}", KSTRING, "a;", KSTRING, "\x80", KSTRING,
                       "~!", KEND);
         },
         "Q = \"a,b\", \"{\", \"}\", \"a;\", \"\x80\", ~!\n"},
        {"arrays",
         [](CKCBL& d) {
             // The counts are passed once as long and once as int, and both must be taken.
             d.NewItem("A", KLONGARRAY, 3L, s_longs, KBOOLARRAY, 2, s_bools, KLONGARRAY, 0, nullptr, KEND);
         },
         "A = { 1, -2, 3}, { TRUE, FALSE}, { }\n"},
        {"32-bit arrays and string objects",
         [](CKCBL& d) {
             // The array codes take elements of different widths: KLONGARRAY accepts int32_t
             // besides long, and KBOOLARRAY accepts bool besides int.
             static const int32_t s_narrow[] = {-1, 2};
             static const uint32_t s_unsigned[] = {7};
             static const bool s_flags[] = {true};
             d.NewItem("T", KLONGARRAY, 2, s_narrow, KULONGARRAY, 1, s_unsigned, KBOOLARRAY, 1, s_flags, KSTRING,
                       std::string("a b"), KEND);
         },
         "T = { -1, 2}, { 7}, { TRUE}, \"a b\"\n"},
        {"real arrays are not trimmed",
         [](CKCBL& d) {
             // Array elements keep six decimals, so 1.5 becomes 1.500000, although a single KFLOAT
             // loses its trailing zeros.
             d.NewItem("R", KFLOATARRAY, 2, s_floats, KDOUBLEARRAY, 1, s_doubles, KULONGARRAY, 1, s_ulongs, KEND);
         },
         "R = { 1.500000, 2.000000}, { 0.250000}, { 4294967295}\n"},
        {"float trimming",
         [](CKCBL& d) {
             // Trailing zeros go, and the point with them when nothing is left behind it: 3.0
             // becomes 3. NAN is written as 0, and the plain integer 100 is taken as a float.
             d.NewItem("F", KFLOAT, 2.5, KFLOAT, 0.0, KFLOAT, 3.0f, KFLOAT, 100, KFLOAT, NAN, KFLOAT, -0.125, KEND);
         },
         "F = 2.5, 0, 3, 100, 0, -0.125\n"},
        {"double keeps six decimals", [](CKCBL& d) { d.NewItem("D", KDOUBLE, 2.5, KDOUBLE, 7, KEND); },
         "D = 2.500000, 7.000000\n"},
        {"precision settings",
         [](CKCBL& d) {
             // The precision counts when an item is built, not when it is exported: the first item
             // stays "2, 2.50" although both settings change before the export. A float precision
             // of 12 gives ten decimals, and -1 brings a double back to six.
             d.SetFloatPrecision(0);
             d.SetDoublePrecision(2);
             d.NewItem("P", KFLOAT, 2.5, KDOUBLE, 2.5, KEND);
             d.SetFloatPrecision(12);
             d.SetDoublePrecision(-1);
             d.NewItem("P", KFLOAT, 1.0 / 3.0, KDOUBLE, 1.0 / 3.0, KEND);
         },
         "P = 2, 2.50\nP = 0.3333333333, 0.333333\n"},
        {"raw data",
         [](CKCBL& d) { d.NewItem("[", KSTRING, "name", KSTRING, "ASCIIDATA", KSTRING, "line 1\n  line \"2\"\n", KEND); },
         "[ = name, ASCIIDATA\nline 1\n  line \"2\"\n]\n"},
        {"raw data deep inside chunks",
         [](CKCBL& d) {
             // The raw lines get no indentation even two chunks deep, since the reader would take
             // added blanks as part of the raw text.
             d.NewChunk(KSTRING, "A", KEND);
             d.NewChunk(KSTRING, "B", KEND);
             d.NewItem("[", KSTRING, "ASCIIDATA", KSTRING, "x\n", KEND);
         },
         "{ = A\n    { = B\n        [ = ASCIIDATA\nx\n    ]\n    }\n}\n"},
        {"empty raw text", [](CKCBL& d) { d.NewItem("[", KSTRING, "ASCIIDATA", KSTRING, "", KEND); },
         "[ = ASCIIDATA\n]\n"},
        {"line wrapping of quoted values",
         [](CKCBL& d) {
             // Sixteen columns less the six of "Key = " leave ten, which is eight letters and two
             // quotes. The 26 letters are cut into 8, 8, 8 and 2, and the further pieces start in
             // the same column, where the reader joins them.
             d.SetMaxLineLength(16);
             d.NewItem("Key", KSTRING, "abcdefghijklmnopqrstuvwxyz", KEND);
         },
         "Key = \"abcdefgh\"\n      \"ijklmnop\"\n      \"qrstuvwx\"\n      \"yz\"\n"},
        {"bare value too long for the line is quoted",
         [](CKCBL& d) {
             // The part "K = abcdef, " already fills the twelve columns, so the second value
             // starts with the smallest piece, one letter. The other five follow in quotes on the
             // next line.
             d.SetMaxLineLength(12);
             d.NewItem("K", KSTRING, "abcdef", KSTRING, "abcdef", KEND);
         },
         "K = abcdef, \"a\"\n    \"bcdef\"\n"},
        {"short maximum counts as keyword end plus six",
         [](CKCBL& d) {
             // The keyword ends at column 3, so a maximum of 1 counts as 9. That is just enough
             // for one quoted letter after "Key = ", and each line makes progress.
             d.SetMaxLineLength(1);
             d.NewItem("Key", KSTRING, "abcd", KEND);
         },
         "Key = \"a\"\n      \"b\"\n      \"c\"\n      \"d\"\n"},
    };
    for (const Case& c : cases) {
        CKCBL doc;
        c.build(doc);
        const std::string text = ExportText(doc);
        EXPECT_EQ(text, c.text) << c.name;
        // Whatever is written reads back as the same items.
        CKCBL back;
        // An ASSERT ends the whole test here, as a text that cannot be read leaves nothing worth
        // comparing.
        ASSERT_EQ(back.Import(text.c_str(), 0), 1) << c.name;
        EXPECT_EQ(Dump(back), Dump(doc)) << c.name;
    }
}

TEST_F(CKCBLTest, WriterKeepsTheStructureOfOddDocuments)
{
    // Texts that would be read back as other lines or items are written so
    // that they read back as they are, or refused.
    struct Case {
        const char* name;
        void (*build)(CKCBL&);
        const char* text; // null: Export refuses
        const char* reread = nullptr; // the items read back, when not the same
    };
    // A text starting with ';' right behind the equals sign would read back as an empty value
    // followed by a comment, so as first value it goes into quotes. Only the last value behind
    // others may stay a bare comment, and only without a line feed, which would end the comment
    // and start a new item.
    const Case cases[] = {
        {"comment holding a line feed is quoted",
         [](CKCBL& d) { d.NewItem("K", KLONG, 1, KSTRING, ";a\nEvil = 1", KEND); }, "K = 1, \";a\\nEvil = 1\"\n"},
        {"first comment before more values is quoted",
         [](CKCBL& d) { d.NewItem("K", KSTRING, ";a", KSTRING, "b", KEND); }, "K = \";a\", b\n"},
        {"first comment of a chunk item is quoted",
         [](CKCBL& d) {
             d.NewChunk(KSTRING, ";c", KEND);
             d.NewItem("In", KEND);
         },
         "{ = \";c\"\n    In\n}\n"},
        {"of two trailing comments only the last stays one",
         [](CKCBL& d) { d.NewItem("K", KLONG, 1, KSTRING, ";a", KSTRING, ";b", KEND); }, "K = 1, \";a\"\t\t;b\n"},
        {"raw text without final line end gets one",
         [](CKCBL& d) { d.NewItem("[", KSTRING, "ASCIIDATA", KSTRING, "x", KEND); }, "[ = ASCIIDATA\nx\n]\n",
         "[|ASCIIDATA|x\\n\n"},
        {"raw text holding its own end is refused",
         [](CKCBL& d) { d.NewItem("[", KSTRING, "ASCIIDATA", KSTRING, "a\n]\nEvil = 1\n", KEND); }, nullptr},
        {"raw item without ASCIIDATA is refused",
         [](CKCBL& d) { d.NewItem("[", KSTRING, "name", KSTRING, "text", KEND); }, nullptr},
        {"keyword closing a chunk is refused", [](CKCBL& d) { d.NewItem(" }", KLONG, 1, KEND); }, nullptr},
        {"keyword opening a chunk is refused", [](CKCBL& d) { d.NewItem("{ ", KLONG, 1, KEND); }, nullptr},
        {"keyword with a separator is refused", [](CKCBL& d) { d.NewItem("a=b", KEND); }, nullptr},
        {"keyword with a line end is refused", [](CKCBL& d) { d.NewItem("a\nb", KEND); }, nullptr},
    };
    for (const Case& c : cases) {
        CKCBL doc;
        c.build(doc);
        // A case with a text is compared three ways: the text itself, that it can be read, and the
        // items read back.
        if (c.text) {
            EXPECT_EQ(ExportText(doc), c.text) << c.name;
            CKCBL back;
            ASSERT_EQ(back.Import(c.text, 0), 1) << c.name;
            // Reading back normally gives the same items. The raw text without a final line end is
            // the exception, as the writer adds one and the reader then keeps it.
            EXPECT_EQ(Dump(back), c.reread ? std::string(c.reread) : Dump(doc)) << c.name;
        } else {
            char buffer[256];
            long written = 0;
            EXPECT_EQ(doc.Export(buffer, sizeof(buffer), &written, 0), 0) << c.name;
            // A refused export reports -1 as written, so a caller cannot take an older value for a
            // length.
            EXPECT_EQ(written, -1) << c.name;
            // Sizing refuses the same documents as writing, so a caller learns of it before making
            // a buffer.
            EXPECT_EQ(doc.ExportSize(&written), 0) << c.name;
        }
    }
}

TEST_F(CKCBLTest, ArrayElementsThatAreNotBareAreQuoted)
{
    CKCBL doc;
    // The elements must be quoted again on the way out: the blank in "a b" would be dropped, and
    // the brace in "x}" would close the array early.
    ASSERT_EQ(doc.Import("K = { \"a b\", \"\", \"x}\" }\n", 0), 1);
    // The empty element shows as nothing between the two commas, so the array still has three
    // elements.
    EXPECT_EQ(Dump(doc), "K|[a b,,x}]\n");
    EXPECT_EQ(ExportText(doc), "K = { \"a b\", \"\", \"x}\"}\n");
}

TEST_F(CKCBLTest, ExportSizesAndBuffers)
{
    CKCBL doc;
    long written = 0;
    char buffer[64];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(doc.Export(buffer, sizeof(buffer), &written, 0), 1);
    // A document that was never used reports 1 written along with an empty text, while one that
    // had items and lost them reports 0, as the next step shows. The 1 must not be read as a text
    // length.
    EXPECT_EQ(written, 1) << "uninitialised";
    EXPECT_EQ(buffer[0], '\0');

    doc.NewItem("K", KLONG, 1, KEND);
    // Adding an item and deleting it is the way to a document that is set up but holds no items.
    ASSERT_EQ(doc.KillItem(), 1);
    EXPECT_EQ(doc.Export(buffer, sizeof(buffer), &written, 0), 1);
    EXPECT_EQ(written, 0) << "initialised, no items";

    doc.NewItem("Key", KLONG, 12, KEND); // "Key = 12\n" is 9 bytes
    // A size of 0 is no error even with a buffer: the call succeeds and reports 1, not the nine
    // bytes of the text.
    EXPECT_EQ(doc.Export(buffer, 0, &written, 0), 1);
    EXPECT_EQ(written, 1) << "size 0";
    // The text has 9 bytes and the terminator one more, so 9 is refused and 10 is the smallest
    // size that works.
    EXPECT_EQ(doc.Export(buffer, 9, &written, 0), 0) << "no room for the terminator";
    EXPECT_EQ(written, -1);
    EXPECT_EQ(doc.Export(buffer, 10, &written, 0), 1);
    EXPECT_EQ(written, 9);
    EXPECT_STREQ(buffer, "Key = 12\n");
    // With a null buffer nothing is stored and only the length is counted, which must not depend
    // on the huge size given.
    EXPECT_EQ(doc.Export(nullptr, 0x7FFFFFFF, &written, 0), 1) << "null buffer counts";
    EXPECT_EQ(written, 9);
    EXPECT_EQ(doc.Export(buffer, -1, &written, 0), 0) << "a buffer needs a size";
    // The pointer for the written length may be null when the caller does not need it.
    EXPECT_EQ(doc.Export(buffer, 10, nullptr, 0), 1);
}

TEST_F(CKCBLTest, ExportKeepsTheCurrentPosition)
{
    CKCBL doc;
    doc.NewItem("A", KEND);
    doc.NewChunk(KSTRING, "C", KEND);
    doc.NewItem("B", KEND);
    doc.NewItem("D", KEND);
    // The cursor is on D, behind B, so the search has to wrap to the start of the chunk. B then is
    // neither the first nor the last item, which an export that resets the cursor would hit by
    // chance.
    doc.FindItem("B");
    ExportText(doc);
    EXPECT_STREQ(doc.GetKeyword(), "B");
    // Leaving the chunk succeeds only if the export kept C as the current chunk, and not just the
    // item.
    ASSERT_EQ(doc.ExitChunk(), 1);
    EXPECT_EQ(doc.ItemType(), 2) << "the chunk item stays current in its parent";
    EXPECT_STREQ(doc.GetString(0), "C");
}

// ---------------------------------------------------------------- the reader

TEST_F(CKCBLTest, ReaderRules)
{
    struct Case {
        const char* name;
        const char* text;
        const char* dump;
    };
    // A carriage return with a line feed behind it is one line end, but a line feed followed by a
    // carriage return is two. So "C = 3\n\rD" has an empty item between C and D. A comma at a
    // line's end carries the item over to the next line and drops a comment after it, while a
    // quote at the start of a line continues the text value before it.
    const Case cases[] = {
        {"blanks never separate", "K = a b\n", "K|ab\n"},
        {"quotes keep blanks", "K = \"a b\"\n", "K|a b\n"},
        {"equals separates values", "K = a = b\n", "K|a|b\n"},
        {"leading empty value", "K = , 1\n", "K||1\n"},
        {"trailing empty value", "K = 1,\n", "K|1|\n"},
        {"one empty value", "K =\n", "K|\n"},
        {"no values", "K\n", "K\n"},
        {"escapes", "K = \"a\\tb\\nc\\rd\\\"e\\\\f\\q\"\n", "K|a\\tb\\nc\\rd\"e\\fq\n"},
        {"quoted and bare join", "K = \"x\"y\"z\"\n", "K|xyz\n"},
        {"comment value", "K = 1 ; note here\n", "K|1|; note here\n"},
        {"comment after equals keeps the empty value", "K = ; c\n", "K||; c\n"},
        {"comment after comma is dropped", "K = 1, ; note\n  2\n", "K|1|2\n"},
        {"comment lines skipped after comma", "K = 1,\n; one\n\n  ; two\n 2\nL\n", "K|1|2\nL\n"},
        {"comment line is its keyword", "; a = b, c\n", "; a = b, c\n"},
        {"comment in keyword", "Key ; note\n", "Key; note\n"},
        {"quote continues value", "K = \"abc\"\n  \"def\"\n", "K|abcdef\n"},
        {"bare next line is a new item", "K = \"abc\"\ndef\n", "K|abc\ndef\n"},
        {"comment line is not continued by a quote", "; c\n\"Q\" = 1\n", "; c\nQ|1\n"},
        {"array", "Key = { 1, 2, 3}, x\n", "Key|[1,2,3]|x\n"},
        {"inner braces join", "K = {1, {2, 3}, 4}\n", "K|[1,2,3,4]\n"},
        {"array closed at item end", "K = {1, 2\n", "K|[1,2]\n"},
        {"array across lines after comma", "K = {1,\n 2}\n", "K|[1,2]\n"},
        {"empty array", "K = { }\n", "K|[]\n"},
        {"array with empty last element", "K = { 1, }\n", "K|[1,]\n"},
        {"brace inside value is text", "K = a{b}\n", "K|a{b}\n"},
        {"backslash outside quotes is text", "K = a\\b\n", "K|a\\b\n"},
        {"long runs join across quotes and escapes", "Long_Key = {1}tail, \"quoted run\\tx\" y\"z\"\n",
            "Long_Key|[1]|quoted run\\txyz\n"},
        {"text after an array is dropped", "K = {1}x, y\n", "K|[1]|y\n"},
        {"chunks", "{ = A, 1\n  K = 1\n  { = B\n  }\n}\nL\n", "{|A|1\n  K|1\n  {|B\nL\n"},
        {"closing brace at main chunk ignored", "}\nK\n", "K\n"},
        {"rest of a closing line ignored", "{ = A\n} junk \x01\nK\n", "{|A\nK\n"},
        {"square bracket line ignored", "  ] whatever\nK\n", "K\n"},
        {"empty lines are items", "A\n\n   \nB\n", "A\n\n\nB\n"},
        {"carriage returns end lines", "A = 1\r\nB = 2\rC = 3\n\rD", "A|1\nB|2\nC|3\n\nD\n"},
        {"trailing comma at text end", "K = 1,\n2", "K|1|2\n"},
        {"trailing comma then nothing", "K = 1,\n\n", "K|1|\n"},
        {"no line end at text end", "K = 1", "K|1\n"},
        {"raw data", "[ = n, ASCIIDATA\nline 1\n\tline 2\r\n]\nK\n", "[|n|ASCIIDATA|line 1\\n\\tline 2\\r\\n\nK\n"},
        {"raw data ends at its indentation", "  [ = ASCIIDATA\n   ]x\n  ]\n", "[|ASCIIDATA|   ]x\\n\n"},
        {"raw text starting with a quote stays raw", "[ = ASCIIDATA\n\"q\"\n]\n", "[|ASCIIDATA|\"q\"\\n\n"},
        {"bytes inside quotes and comments", "K = \"\x01\x7f\xe9\" ;\xe9\x02\n", "K|\x01\x7f\xe9|;\xe9\x02\n"},
        {"chunk keyword only when exactly a brace", "{x = 1\n", "{x|1\n"},
    };
    for (const Case& c : cases) {
        CKCBL doc;
        // The length 0 means up to the terminating zero, which these texts end with.
        ASSERT_EQ(doc.Import(c.text, 0), 1) << c.name << ": " << ErrorText();
        EXPECT_EQ(Dump(doc), c.dump) << c.name;
    }
}

TEST_F(CKCBLTest, ReaderRefusesBadText)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error;
        const char* kept; // items read before the refused line
    };
    // Held in a variable because the cases only keep its pointer, which must stay valid while the
    // table is used.
    const std::string binary = "Binary/corrupt data detected while trying to add it to a kbcl list";
    std::string deep;
    // Sixty-five chunks open inside each other, one more than the 64 allowed.
    for (int i = 0; i < 65; ++i)
        deep += "{ = C\n";
    const Case cases[] = {
        {"control byte", "A\nK = a\x01\n", binary.c_str(), "A\n"},
        {"delete byte", "K = \x7f\n", binary.c_str(), ""},
        {"high byte", "K\xc3\xa9 = 1\n", binary.c_str(), ""},
        {"quote open at line end", "A\nK = \"abc\nB\n", "Missing terminating \" in string", "A\n"},
        {"quote open at text end", "K = \"abc", "Missing terminating \" in string", ""},
        {"escape at text end", "K = \"abc\\", "Missing terminating \" in string", ""},
        {"raw data without marker", "[ = name\nx\n]\n", "Malformed rawdata string", ""},
        {"raw data without values", "[\n]\n", "Malformed rawdata string", ""},
        {"binary raw data", "[ = ASCIIDATA\nok\nb\x80\n]\n", "Binary data detected in a rawdata ascii chunk", ""},
        {"raw data never ends", "A\n[ = ASCIIDATA\nx\n", "Missing terminating ] of a rawdata ascii chunk", "A\n"},
        {"chunks too deep", deep, "Chunks nested more than 64 deep while trying to add them to a kbcl list",
         nullptr},
    };
    for (const Case& c : cases) {
        CKCBL doc;
        // Cleared for each case, so a message left by the case before cannot pass for this one's.
        glb->error.Clear();
        EXPECT_EQ(doc.Import(c.text.c_str(), 0), 0) << c.name;
        EXPECT_EQ(ErrorText(), c.error) << c.name;
        // The case nested too deep has no expected dump, since it would be 64 levels of output;
        // only its error is checked.
        if (c.kept) {
            // A refusal keeps the items of the lines before the bad one, and an empty string means
            // that there were none. A caller must therefore go by Import's result and not by the
            // document having items.
            EXPECT_EQ(Dump(doc), c.kept) << c.name;
        }
    }
}

TEST_F(CKCBLTest, ReaderBoundsItems)
{
    std::string many = "K = ";
    // Each comma separates two values, so 65536 commas make 65537 values, one more than the limit.
    for (long i = 0; i < kKCBLMaxValues; ++i)
        many += ',';
    CKCBL doc;
    EXPECT_EQ(doc.Import(many.c_str(), 0), 0);
    EXPECT_EQ(ErrorText(), "More than 65536 values in one item while trying to add it to a kbcl list");
    // With one comma less there are exactly 65536 values, which is still allowed.
    many.pop_back();
    EXPECT_EQ(doc.Import(many.c_str(), 0), 1);
    EXPECT_EQ(doc.GetNumStrings(), kKCBLMaxValues);

    // The text alone is as long as the limit for an item, and the keyword comes on top, so the
    // item is too long.
    std::string big = "K = \"" + std::string(static_cast<size_t>(kKCBLMaxItemBytes), 'x') + "\"\n";
    EXPECT_EQ(doc.Import(big.c_str(), 0), 0);
    EXPECT_EQ(ErrorText(), "Item longer than 16777216 bytes while trying to add it to a kbcl list");

    std::string deep;
    // Exactly kKCBLMaxDepth levels, the deepest nesting that is still read. The chunks stay open
    // at the end of the text, which is no error.
    for (int i = 0; i < kKCBLMaxDepth; ++i)
        deep += "{ = C\n";
    EXPECT_EQ(doc.Import(deep.c_str(), 0), 1) << "64 levels are fine";
}

TEST_F(CKCBLTest, ImportReadsNoFurtherThanTheLength)
{
    // An array without a terminator, so only the length tells where the text ends.
    const char text[] = {'A', '\n', 'B', ' ', '=', ' ', '1', '2', '3'};
    CKCBL doc;
    // Seven bytes reach to the 1 of "B = 123", so the value is 1 and the figures behind it are not
    // read.
    ASSERT_EQ(doc.Import(text, 7), 1);
    EXPECT_EQ(Dump(doc), "A\nB|1\n");
    // The length is an upper bound only: the zero at the second byte ends the text although four
    // bytes are announced.
    ASSERT_EQ(doc.Import("A\0B\n", 4), 1) << "a zero byte ends the text";
    EXPECT_EQ(Dump(doc), "A\n");
}

// Runs are copied in blocks that may reach past the run itself: a run of any
// length, bare or quoted, ending exactly at the end of a buffer that holds no
// terminator (ASan watches the bytes behind it), and an item that outgrows
// the reader's first working room, read whole and no further.
TEST_F(CKCBLTest, RunsOfEveryLengthReadWholeToTheTextsEnd)
{
    // Lengths from 1 to 300 let the runs end at each place within a copied block, and go well past
    // several blocks.
    for (size_t length = 1; length <= 300; ++length) {
        const std::string run(length, 'r');
        const std::string longKey(length, 'k');
        // The last run of the text is bare, quoted, behind an array or joined to other text, so
        // the end of the buffer is met in different parts of the reader. The fourth case lets the
        // keyword grow as well.
        const struct {
            std::string text;
            std::string dump;
        } cases[] = {
            {"K = " + run, "K|" + run + "\n"},
            {"K = \"" + run + "\"", "K|" + run + "\n"},
            {"K = {a, " + run + "}, " + run, "K|[a," + run + "]|" + run + "\n"},
            {longKey + " = x, \"" + run + "\\t\", y" + run, longKey + "|x|" + run + "\\t|y" + run + "\n"},
        };
        for (const auto& c : cases) {
            // Exactly the text's bytes on the heap, nothing behind them.
            const std::unique_ptr<char[]> exact(new char[c.text.size()]);
            // Copied without the string's terminator, so reading one byte too far leaves the
            // allocation.
            std::memcpy(exact.get(), c.text.data(), c.text.size());
            CKCBL doc;
            // The length has to be the real one: 0 would mean reading up to a zero byte, and this
            // buffer holds none.
            ASSERT_EQ(doc.Import(exact.get(), static_cast<long>(c.text.size())), 1) << c.text;
            EXPECT_EQ(Dump(doc), c.dump) << "run of " << length;
        }
    }
}

// Every byte at every place of a value, long enough to be read sixteen bytes
// at a time: only the bytes a value may hold as they are leave it whole (a
// brace inside a plain value, not at its start, is one of them).
TEST_F(CKCBLTest, EveryByteEndsARunOnlyWhereItShould)
{
    // Declared outside the loops because plain refers to it: whether a '{' is text depends on its
    // place in the value.
    size_t before = 0;
    auto plain = [&before](unsigned char c) {
        // Bare text holds what lies between 0x20 and 0x7F, both excluded, except the quote,
        // semicolon, comma, equals sign and braces. The braces are then let in again, '}' at any
        // place and '{' only behind another character, since at the start it opens an array.
        return (c > 0x20 && c < 0x7F && std::string_view("\";,={}").find(static_cast<char>(c)) == std::string_view::npos)
            || c == '}' || (c == '{' && before > 0);
    };
    // In quotes nearly everything is kept, control and high bytes too. The quote ends the text,
    // the backslash starts an escape, and a line end leaves the quote open.
    auto quoted = [](unsigned char c) { return c != '"' && c != '\\' && c != '\r' && c != '\n'; };
    // Zero is left out because it ends the text and is not part of a value.
    for (int byte = 1; byte < 256; ++byte) {
        const char b = static_cast<char>(byte);
        // Places 0 to 33 put the byte at each position of two blocks of sixteen and at the start
        // of a third.
        for (before = 0; before < 34; ++before) {
            // The run has 41 characters wherever the byte stands: with 33 in front there are 7
            // behind, so blocks are read on both sides of it for most places.
            const std::string run = std::string(before, 'a') + b + std::string(40 - before, 'z');
            for (const bool inQuotes : {false, true}) {
                const std::string text = inQuotes ? "K = \"" + run + "\"\nL = 1\n" : "K = " + run + "\nL = 1\n";
                CKCBL doc;
                const long read = doc.Import(text.c_str(), static_cast<long>(text.size()));
                // A refused text counts as not whole, so a byte that causes an error and one that
                // merely splits or shortens the value are treated alike.
                const char* value = read ? doc.GetString(0) : nullptr;
                const bool whole = value && run == value;
                EXPECT_EQ(whole, inQuotes ? quoted(static_cast<unsigned char>(b)) : plain(static_cast<unsigned char>(b)))
                    << "byte " << byte << " after " << before << (inQuotes ? " in quotes" : "");
            }
        }
    }
}

TEST_F(CKCBLTest, ImportReplacesTheContentAndEndsAtTheFirstItem)
{
    CKCBL doc;
    doc.NewItem("Old", KEND);
    // The brace in front closes nothing and is ignored, and the chunk C is still open when the
    // text ends.
    const char* text = "}\nA\n{ = C\nB\n";
    ASSERT_EQ(doc.Import(text, 0), 1);
    // Read a second time on purpose: if Import added to the content, the items would appear twice.
    ASSERT_EQ(doc.Import(text, 0), 1);
    EXPECT_EQ(Dump(doc), "A\n{|C\n  B\n");
    EXPECT_STREQ(doc.GetKeyword(), "A");
    EXPECT_EQ(doc.ExitChunk(), 0) << "main chunk is current";
}

TEST_F(CKCBLTest, CorpusRoundTripIsStable)
{
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(std::string(CASINO_TEST_DATA) + "/vivu")) {
        // The folder also holds .expected files beside the scripts, which are not read as
        // documents of their own.
        if (entry.path().extension() != ".vivu")
            continue;
        ++files;
        const std::string name = entry.path().filename().string();
        const std::string source = ReadFile(entry.path().string());
        CKCBL first;
        ASSERT_EQ(first.Import(source.c_str(), static_cast<long>(source.size())), 1) << name << ": " << ErrorText();
        const std::string text = ExportText(first);
        CKCBL second;
        ASSERT_EQ(second.Import(text.c_str(), 0), 1) << name << ": " << ErrorText();
        EXPECT_EQ(Dump(second), Dump(first)) << name;
        // The first export may differ from the source in blanks and quoting, but from then on
        // writing and reading must change nothing.
        EXPECT_EQ(ExportText(second), text) << name;
        fs::path expected = entry.path();
        expected.replace_extension(".expected");
        // An expected text is optional. Where there is one, the export must match it byte for
        // byte.
        if (fs::exists(expected)) {
            EXPECT_EQ(text, ReadFile(expected.string())) << name;
        }
    }
    // Guards against a wrong or empty folder, with which the loop would pass without checking a
    // file.
    EXPECT_GE(files, 3);
}

// ---------------------------------------------------------------- building

TEST_F(CKCBLTest, BuildersInsertBehindTheCurrentItem)
{
    CKCBL doc;
    doc.NewItem("A", KEND);
    doc.NewItem("C", KEND);
    // With the cursor put back on A, the next item must land between A and C and not at the end.
    doc.FindItem("A");
    doc.NewItem("B", KEND);
    EXPECT_STREQ(doc.GetKeyword(), "B");
    doc.NewChunk(KSTRING, "Chunk", KEND);
    // In a new chunk there is no item yet, so its head item is current, with type 1. The first
    // NewItem goes behind this.
    EXPECT_EQ(doc.ItemType(), 1) << "the head item of the new chunk";
    doc.NewItem("In", KEND);
    // Leaving makes the chunk item current, so "AfterChunk" goes behind the whole chunk and still
    // in front of C.
    doc.ExitChunk();
    doc.NewItem("AfterChunk", KEND);
    EXPECT_EQ(Dump(doc), "A\nB\n{|Chunk\n  In\nAfterChunk\nC\n");
}

TEST_F(CKCBLTest, BuilderErrorsInsertNothing)
{
    CKCBL doc;
    doc.NewItem("A", KEND);
    struct Case {
        const char* name;
        long (*build)(CKCBL&);
        const char* error;
    };
    // The values are given as a list that KEND closes. A list without it, or with a code that is
    // not known, gives the same message, since both are noticed when a code is expected and none
    // is found.
    const Case cases[] = {
        {"unknown code", [](CKCBL& d) { return d.NewItem("K", KLONG, 1, 0x10000020ul, 1, KEND); },
         "Unknown data type (Missing KEND?) in keyword \"K\""},
        {"missing end", [](CKCBL& d) { return d.NewItem("K", KLONG, 1); },
         "Unknown data type (Missing KEND?) in keyword \"K\""},
        {"missing value", [](CKCBL& d) { return d.NewItem("K", KLONG); },
         "Unknown data type (Missing KEND?) in keyword \"K\""},
        {"null string", [](CKCBL& d) { return d.NewItem("K", KSTRING, static_cast<const char*>(nullptr), KEND); },
         "Tried to add NULL string in keyword \"K\""},
        {"wrong argument", [](CKCBL& d) { return d.NewItem("K", KLONG, "text", KEND); },
         "Wrong argument for data type 0x10000002 in keyword \"K\""},
        {"array without elements", [](CKCBL& d) { return d.NewItem("K", KLONGARRAY, 2, nullptr, KEND); },
         "Wrong argument for data type 0x10000008 in keyword \"K\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.build(doc), 0) << c.name;
        EXPECT_EQ(ErrorText(), c.error) << c.name;
    }
    // Checked once after all the cases: a single item left behind by one of them would show here.
    EXPECT_EQ(Dump(doc), "A\n");
}

TEST_F(CKCBLTest, ReplaceAndKill)
{
    CKCBL doc;
    doc.Import("A = 1\n{ = C\n  X\n}\nB = 2\n", 0);
    // The keyword is looked up without regard to case, and the item keeps its own spelling "A".
    ASSERT_EQ(doc.ReplaceItem("a", KLONG, 5, KSTRING, "x", KEND), 1);
    EXPECT_STREQ(doc.GetKeyword(), "A");
    // A null keyword means the current item, which is the one just replaced.
    ASSERT_EQ(doc.ReplaceItem(nullptr, KLONG, 6, KEND), 1);
    // The new values are checked before the old item is given up, so B still has its 2 in the dump
    // below.
    EXPECT_EQ(doc.ReplaceItem("B", KLONG, 1, 0x1234ul, KEND), 0) << "a bad list keeps the old item";
    EXPECT_EQ(doc.ReplaceItem("Missing", KLONG, 1, KEND), 0);
    EXPECT_EQ(Dump(doc), "A|6\n{|C\n  X\nB|2\n");

    ASSERT_EQ(doc.FindSubChunk("c"), 1);
    // The dump left the cursor on A, so C had to be searched for first. Deleting it takes X along.
    ASSERT_EQ(doc.KillItem(), 1) << "a chunk goes with its content";
    EXPECT_STREQ(doc.GetKeyword(), "A") << "the item before becomes current";
    ASSERT_EQ(doc.KillItem(), 1);
    // With the first item gone the head item becomes current. ItemExists reports it as an item, so
    // a loop that deletes until nothing exists would not end; KillItem's result is the one to go
    // by.
    EXPECT_EQ(doc.ItemExists(), 1) << "the head item";
    EXPECT_EQ(doc.KillItem(), 0) << "the head item cannot be deleted";
    EXPECT_EQ(Dump(doc), "B|2\n");
    doc.FindItem("B");
    ASSERT_EQ(doc.KillItem(), 1);
    // With no items left there is no first one to go to, and nothing more can be deleted.
    EXPECT_EQ(doc.FirstItem(), 0);
    EXPECT_EQ(doc.KillItem(), 0);
}

// ---------------------------------------------------------------- moving

TEST_F(CKCBLTest, FindItem)
{
    CKCBL doc;
    doc.Import("Seat = 1, Ann\nOther\nSeat = 2, Bob, x\n{ = Seat\n  Deep\n}\nSeat = 3\n", 0);
    // Values are compared in order from the first: the third item matches with 2 and Bob, and its
    // further value x does not matter.
    ASSERT_EQ(doc.FindItem("seat", "2", "BOB"), 1) << "values compare without case";
    long value = 0;
    doc.GetLong(0, &value);
    EXPECT_EQ(value, 2);
    // The search starts with the current item and not behind it, so the same item is found again.
    ASSERT_EQ(doc.FindItem("Seat"), 1) << "the current item itself is found again";
    doc.GetLong(0, &value);
    EXPECT_EQ(value, 2);
    ASSERT_EQ(doc.FindItem("Seat", "1"), 1) << "restart mode wraps to earlier items";
    // Nulls do not hold a place open. The "3" moves up and is compared with the first value, so
    // the item "Seat = 3" is found.
    ASSERT_EQ(doc.FindItem("Seat", nullptr, "3"), 1) << "nulls are dropped: 3 is compared with the first value";
    doc.GetLong(0, &value);
    EXPECT_EQ(value, 3);
    // The first item has only two values, 1 and Ann, so three wanted values cannot match it.
    EXPECT_EQ(doc.FindItem("Seat", "1", "Ann", "more"), 0) << "fewer values do not match";
    EXPECT_EQ(doc.FindItem("Deep"), 0) << "nested chunks are not searched";
    EXPECT_EQ(doc.FindItem("; I don't exist"), 0);
    // The name of a chunk is its first value, behind the keyword "{". That is also why
    // FindItem("Seat") passes this chunk by.
    EXPECT_EQ(doc.FindSubChunk("seat"), 1);

    // A walk over one keyword with restart mode off.
    doc.RestartMode(0);
    // Without restart the search does not wrap, so the walk has to begin at the first item by
    // itself.
    doc.FirstItem();
    std::vector<long> seats;
    while (doc.FindItem("Seat")) {
        doc.GetLong(0, &value);
        seats.push_back(value);
        // Needed to get on, since FindItem would find the current item again and the loop would
        // not end.
        doc.NextItem(0);
    }
    EXPECT_EQ(seats, (std::vector<long> {1, 2, 3}));
    EXPECT_EQ(doc.ItemExists(), 0);
    EXPECT_EQ(doc.FindItem("Seat"), 0) << "no current item, no restart: nothing";
}

TEST_F(CKCBLTest, ChunksAndDeepWalk)
{
    CKCBL doc;
    doc.Import("A\n{ = C\n  B\n  { = E\n  }\n}\nD\n", 0);
    EXPECT_EQ(doc.EnterChunk(), 0) << "A is no chunk";
    // Each step: NextItem(1)'s result and the item current afterwards.
    struct Step {
        // A 0 does not mean that nothing is current: it is also given when a chunk was left, even
        // with an item behind it, as the step to D shows. A walk through the whole document must
        // ask ItemExists and expect empty places on the way.
        long result;
        const char* after; // "-": no current item
    };
    const Step steps[] = {
        {1, "C"}, // the chunk item C
        {1, "B"}, // entered C
        {1, "E"}, // the chunk item E
        {1, "-"}, // entered the empty chunk E
        {0, "-"}, // left E: nothing behind it in C
        {0, "D"}, // left C: D behind it
        {0, "-"}, // end of the main chunk
    };
    ASSERT_EQ(doc.FirstItem(), 1);
    for (const Step& step : steps) {
        EXPECT_EQ(doc.NextItem(1), step.result) << step.after;
        // Stays "-" when no item is current, for GetKeyword then gives null. A chunk is shown by
        // its name, as the keyword of each chunk is just "{".
        std::string now = "-";
        if (doc.ItemExists())
            now = doc.ItemType() == 2 ? doc.GetString(0) : doc.GetKeyword();
        EXPECT_EQ(now, step.after);
    }

    doc.MainChunk();
    ASSERT_EQ(doc.FindSubChunk("C"), 1);
    ASSERT_EQ(doc.EnterChunk(), 1);
    EXPECT_STREQ(doc.GetKeyword(), "B");
    ASSERT_EQ(doc.FindSubChunk("E"), 1);
    ASSERT_EQ(doc.EnterChunk(), 1) << "an empty chunk is entered too";
    // Inside an empty chunk no item is current, but the chunk itself is, so ExitChunk works from
    // there.
    EXPECT_EQ(doc.ItemExists(), 0);
    EXPECT_EQ(doc.ExitChunk(), 1);
    EXPECT_EQ(doc.ExitChunk(), 1);
    // Two exits lead from E over C to the main chunk, which cannot be left. The refused third one
    // keeps the chunk item C current.
    EXPECT_EQ(doc.ExitChunk(), 0);
    EXPECT_EQ(doc.ItemType(), 2);
}

// ---------------------------------------------------------------- getters

TEST_F(CKCBLTest, ValueGetters)
{
    CKCBL doc;
    // The values have the places 0 to 7: five numbers or texts with figures, x, an array and a
    // comment.
    doc.Import("V = 42, \"  -7abc\", -1, 4294967296, 2.5, x, {1, 2} ; c\n", 0);
    long l = 0;
    int i = 0;
    unsigned long ul = 0;
    unsigned u = 0;
    float f = 0;
    double d = 0;
    EXPECT_EQ(doc.GetLong(0, &l), 1);
    EXPECT_EQ(l, 42);
    EXPECT_EQ(doc.GetLong(1, &i), 1) << "blanks skipped, rest ignored";
    EXPECT_EQ(i, -7);
    EXPECT_EQ(doc.GetULong(2, &ul), 1);
    // The stored text is "-1", which wraps to the largest 32-bit value even where unsigned long
    // has 64 bits.
    EXPECT_EQ(ul, 4294967295ul) << "-1 as unsigned long";
    EXPECT_EQ(doc.GetULong(2, &u), 1);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(doc.GetLong(3, &l), 1);
    // The text 4294967296 is 2 to the power of 32, and its lower 32 bits are 0. The call still
    // reports success.
    EXPECT_EQ(l, 0) << "32 bits wrap";
    EXPECT_EQ(doc.GetFloat(4, &f), 1);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(doc.GetDouble(4, &d), 1);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(doc.GetLong(5, &l), 0) << "no number";
    EXPECT_EQ(doc.GetDouble(5, &d), 0);
    EXPECT_EQ(doc.GetLong(6, &l), 0) << "an array is no number";
    EXPECT_EQ(doc.GetLong(99, &l), 0);
    EXPECT_EQ(doc.GetLong(0, static_cast<long*>(nullptr)), 0);
    EXPECT_EQ(doc.GetString(99), nullptr);
    EXPECT_EQ(doc.GetString(-1), nullptr);
    EXPECT_EQ(doc.GetDataType(0), 2);
    EXPECT_EQ(doc.GetDataType(6), 3);
    EXPECT_EQ(doc.GetDataType(7), 1);
    // A place behind the last value gives 2 like an ordinary text, so the type does not tell
    // whether a value exists; GetNumStrings does.
    EXPECT_EQ(doc.GetDataType(8), 2);
    // The trailing comment counts as a value, so there are eight.
    EXPECT_EQ(doc.GetNumStrings(), 8);

    // Exponents, a sign and infinity are read. A number too large becomes infinite and one too
    // small becomes 0, both with success.
    doc.Import("F = 1e3, +.5, -inf, 1e999, 1e-999\n", 0);
    EXPECT_EQ(doc.GetDouble(0, &d), 1);
    EXPECT_EQ(d, 1000.0);
    EXPECT_EQ(doc.GetDouble(1, &d), 1);
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(doc.GetDouble(2, &d), 1);
    EXPECT_TRUE(std::isinf(d) && d < 0);
    EXPECT_EQ(doc.GetDouble(3, &d), 1);
    EXPECT_TRUE(std::isinf(d));
    EXPECT_EQ(doc.GetFloat(3, &f), 1);
    EXPECT_TRUE(std::isinf(f));
    EXPECT_EQ(doc.GetDouble(4, &d), 1);
    EXPECT_EQ(d, 0.0);

    // A real is read whole or not at all: its leading part is another sum.
    doc.Import("W = \"15,50\", 12.5x, \"2.5 \", \" 7\", 1e2\n", 0);
    // A marker to see that a refused read stores nothing, so callers may set a default beforehand.
    d = -1;
    // Unlike GetLong, which takes -7 from "-7abc", the getters for reals refuse a text with
    // something behind the number. Otherwise "15,50" would silently be 15.
    EXPECT_EQ(doc.GetDouble(0, &d), 0) << "a decimal comma";
    EXPECT_EQ(doc.GetFloat(1, &f), 0) << "letters after the figures";
    EXPECT_EQ(d, -1) << "nothing stored";
    EXPECT_EQ(doc.GetDouble(2, &d), 1) << "blanks after it";
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(doc.GetDouble(3, &d), 1);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(doc.GetDouble(4, &d), 1) << "an exponent is part of a real";
    EXPECT_EQ(d, 100.0);
}

TEST_F(CKCBLTest, TypedAmountsAreFiguresWithAtMostTwoDecimals)
{
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    // One comma or point may stand before one or two decimals, with figures on both sides and
    // blanks around it. Signs, exponents, thousands separators and units are refused, and so is a
    // number of thirteen figures.
    const Case cases[] = {
        {"15.50", true, 15.5}, {"15,50", true, 15.5}, {" 20 ", true, 20.0}, {"100.5", true, 100.5},
        {"0,01", true, 0.01},  {"5000", true, 5000},  {"1e2", false, 0},    {"15.505", false, 0},
        {"-3", false, 0},      {"+3", false, 0},      {"1,000.00", false, 0}, {"15.", false, 0},
        {".5", false, 0},      {"", false, 0},        {"12 EUR", false, 0}, {"1 000", false, 0},
        {"0x10", false, 0},    {"inf", false, 0},     {"9999999999999", false, 0},
    };
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(xKcblParseTypedAmount(c.text, &value), c.read) << c.text;
        // A refused text must leave the target as it was, here the -1 set before.
        EXPECT_DOUBLE_EQ(value, c.read ? c.value : -1) << c.text;
    }
    EXPECT_FALSE(xKcblParseTypedAmount(nullptr, nullptr));
}

TEST_F(CKCBLTest, BoolGetter)
{
    struct Case {
        const char* text;
        long result;
        int value;
    };
    const Case cases[] = {
        {"TRUE", 1, 1}, {"yes", 1, 1}, {"1", 1, 1}, {"false", 1, 0}, {"No", 1, 0},
        {"0", 1, 0},    {"2", 0, 7},   {"", 0, 7},  {"TRUEx", 0, 7}, {"on", 0, 7},
    };
    for (const Case& c : cases) {
        CKCBL doc;
        // Stored as a text and not with KBOOL, so the getter meets spellings the writer itself
        // would not produce.
        doc.NewItem("B", KSTRING, c.text, KEND);
        // Neither truth value, so a 7 afterwards proves that a refused text was not stored as
        // false.
        int value = 7;
        EXPECT_EQ(doc.GetBool(0, &value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST_F(CKCBLTest, ArrayGetters)
{
    CKCBL doc;
    doc.Import("Key = { 1, 2, 3}, x, { TRUE, no }, {1.5, x}\n", 0);
    long out[4] = {0, 0, 0, 0};
    // Four elements are asked of an array that has three, which is refused as a whole and not
    // filled up.
    EXPECT_EQ(doc.GetLongArray(0, out, 4), 0);
    EXPECT_EQ(doc.GetLongArray(0, out, 3), 1);
    EXPECT_EQ(out[2], 3);
    int narrow[3];
    EXPECT_EQ(doc.GetLongArray(0, narrow, 3), 1);
    EXPECT_EQ(narrow[1], 2);
    long count = 0;
    EXPECT_EQ(doc.GetNumArrayItems(0, &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(doc.GetNumArrayItems(1, &count), 0) << "x is no array";
    EXPECT_EQ(doc.GetLongArray(1, out, 1), 0);
    // Set to the opposite of what is read, so both elements must really be written.
    bool flags[2] = {false, true};
    EXPECT_EQ(doc.GetBoolArray(2, flags, 2), 1);
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);
    double reals[2] = {0, 0};
    EXPECT_EQ(doc.GetDoubleArray(3, reals, 2), 0) << "x does not convert";
    // The elements are stored one by one, so a refusal can leave the target partly filled. Use it
    // only after a 1.
    EXPECT_EQ(reals[0], 1.5) << "elements before it are stored";

    // An empty array as the last value is still a terminated string.
    doc.Import("E = { }\n", 0);
    float f = 0;
    EXPECT_EQ(doc.GetFloat(0, &f), 0);
    // Even without elements the value has the opening 0xFD and the closing 0xFF in front of its
    // zero, so it can be handled as a string.
    EXPECT_EQ(std::strlen(doc.GetString(0)), 2u) << "0xFD, 0xFF";
    char text[8];
    EXPECT_EQ(doc.GetItem(nullptr, KSTRING, sizeof(text), text, KEND), 1);
}

TEST_F(CKCBLTest, GetItem)
{
    CKCBL doc;
    doc.Import("Other\nPlayer = Ann, 3, -1, TRUE, 2.5, 0.25, {1, 2}, {4294967295}, abcdefgh\n", 0);
    char name[8];
    long seat = 0;
    // KLONG takes a long or a 32-bit integer as target, and the width follows from the pointer's
    // type.
    int32_t narrow = 0;
    unsigned long big = 0;
    bool flag = false;
    float f = 0;
    double d = 0;
    long pair[2] = {0, 0};
    uint32_t ulongs[1] = {0};
    // KSTRING and the array codes take two arguments, a size or count and then the target; the
    // others take just a pointer. The values are matched by their place in the item.
    ASSERT_EQ(doc.GetItem("player", KSTRING, sizeof(name), name, KLONG, &seat, KLONG, &narrow, KBOOL, &flag, KFLOAT,
                          &f, KDOUBLE, &d, KLONGARRAY, 2, pair, KULONGARRAY, 1, ulongs, KEND),
              1);
    EXPECT_STREQ(name, "Ann");
    EXPECT_EQ(seat, 3);
    EXPECT_EQ(narrow, -1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(d, 0.25);
    EXPECT_EQ(pair[1], 2);
    EXPECT_EQ(ulongs[0], 4294967295u);
    // The pointer to unsigned long is refused for KLONG although the value would fit; KULONG is
    // the code for it.
    EXPECT_EQ(doc.GetItem(nullptr, KSTRING, 8, name, KLONG, &seat, KLONG, &big, KEND), 0)
        << "a wrong pointer type for KLONG";
    EXPECT_EQ(ErrorText(), "Wrong argument for data type 0x10000002 in keyword \"Player\"");

    // The size includes the terminator, so the three letters of Ann need four bytes. The text is
    // refused and not cut.
    EXPECT_EQ(doc.GetItem(nullptr, KSTRING, 3, name, KEND), 0) << "Ann needs 4 bytes";
    EXPECT_EQ(doc.GetItem(nullptr, KLONG, &seat, KEND), 0) << "Ann is no number";
    EXPECT_EQ(doc.GetItem(nullptr, KSTRING, 0x10000, name, KEND), 0) << "size above 0xFFFF";
    // Only two of the nine values are asked for. An item may have more values than the list, but
    // not fewer.
    EXPECT_EQ(doc.GetItem(nullptr, KSTRING, 8, name, KLONG, &seat, KEND), 1) << "values beyond the list are ignored";

    // The last value has eight characters.
    char eight[8];
    char nine[9];
    char s[16];
    // The first eight values are read into one scratch buffer just to reach the ninth, "abcdefgh".
    // Its eight characters do not fit into eight bytes, as the terminator makes nine.
    EXPECT_EQ(doc.GetItem(nullptr, KSTRING, 16, s, KSTRING, 16, s, KSTRING, 16, s, KSTRING, 16, s, KSTRING, 16, s,
                          KSTRING, 16, s, KSTRING, 16, s, KSTRING, 16, s, KSTRING, sizeof(eight), eight, KEND),
              0);
    EXPECT_EQ(doc.GetItem(nullptr, KSTRING, 16, s, KSTRING, 16, s, KSTRING, 16, s, KSTRING, 16, s, KSTRING, 16, s,
                          KSTRING, 16, s, KSTRING, 16, s, KSTRING, 16, s, KSTRING, sizeof(nine), nine, KEND),
              1);
    EXPECT_STREQ(nine, "abcdefgh");

    // With no codes but KEND the call merely asks whether the keyword exists.
    EXPECT_EQ(doc.GetItem("Other", KEND), 1);
    EXPECT_EQ(doc.GetItem("Other", KLONG, &seat, KEND), 0) << "fewer values than asked for";
    EXPECT_EQ(doc.GetItem("Missing", KLONG, &seat, KEND), 0);
    EXPECT_EQ(doc.GetItem("Player", 0x10000042ul, &seat, KEND), 0);
    EXPECT_EQ(ErrorText(), "Unknown data type (Missing KEND?) in keyword \"Player\"");
    // The value could be read, but a list that is not closed is refused all the same.
    EXPECT_EQ(doc.GetItem("Player", KSTRING, 8, name), 0) << "missing KEND";
    EXPECT_EQ(ErrorText(), "Unknown data type (Missing KEND?) in keyword \"Player\"");
}

TEST_F(CKCBLTest, FreeAndReuse)
{
    CKCBL doc;
    // A document that was never filled answers these calls with 0 or null, so they need no check
    // beforehand.
    EXPECT_EQ(doc.FirstItem(), 0);
    EXPECT_EQ(doc.ItemExists(), 0);
    EXPECT_EQ(doc.FindItem("x"), 0);
    EXPECT_EQ(doc.GetKeyword(), nullptr);
    EXPECT_EQ(doc.ItemType(), 0);
    EXPECT_EQ(doc.GetDataType(0), 0);
    doc.NewChunk(KSTRING, "C", KEND);
    doc.NewItem("K", KEND);
    // Called while the chunk C is current, so Free has to reset the current chunk along with the
    // items. The next item then goes into the main chunk, as the text shows.
    doc.Free();
    EXPECT_EQ(doc.ExitChunk(), 0) << "back at the main chunk";
    doc.NewItem("K", KLONG, 1, KEND);
    EXPECT_EQ(ExportText(doc), "K = 1\n");
}

// ---------------------------------------------------------------- files

TEST_F(CKCBLTest, SaveAndLoad)
{
    CKCBL doc;
    doc.NewChunk(KSTRING, "Data", KEND);
    doc.NewItem("Name", KSTRING, "a b", KLONG, 7, KEND);
    // Save does not create folders; the call reports 0 and the document can still be saved
    // elsewhere.
    ASSERT_EQ(doc.Save("missing/out.vivu"), 0) << "a missing folder";
    ASSERT_EQ(doc.Save("out.vivu"), 1) << ErrorText();
    EXPECT_STREQ(doc.GetKeyword(), "Name") << "the position stays";
    // The chunk was not left before saving, but the text closes it.
    EXPECT_EQ(ReadFile("out.vivu"), "{ = Data\n    Name = \"a b\", 7\n}\n");

    CKCBL back;
    ASSERT_EQ(back.Load("OUT.VIVU"), 1) << "names are found regardless of case";
    EXPECT_EQ(Dump(back), "{|Data\n  Name|a b|7\n");

    EXPECT_EQ(back.Load("missing.vivu"), 0);
    EXPECT_EQ(ErrorText(), "Unable to open file \"missing.vivu\" with read access");
    // The old content is given up only after the file could be read, so a caller can go on with
    // it.
    EXPECT_EQ(Dump(back), "{|Data\n  Name|a b|7\n") << "a failed load keeps the document";

    CKCBL empty;
    ASSERT_EQ(empty.Save("empty.vivu"), 1);
    // Export reports 1 for a document never used, yet the file must not get a byte from that.
    EXPECT_EQ(ReadFile("empty.vivu"), "");
}

// A packed script ("PRES", packed and unpacked lengths, the LZSS text) loads
// as its text; a damaged one is refused with its reason and keeps the document.
TEST_F(CKCBLTest, PackedScriptsLoadAndDamagedOnesAreRefused)
{
    const std::string text = "; script\n{ = Data\n    Name = \"a b\", 7\n}\n";
    CLzss lzss;
    // Goes in as the length of the text and comes back as the packed length, which the cases below
    // build on.
    unsigned long packedLength = text.size();
    char* packed = lzss.CompressBuffer(text.c_str(), &packedLength);
    ASSERT_NE(packed, nullptr);
    // Copied with its length because packed bytes can hold zeros.
    const std::string body(packed, packedLength);
    // The buffer belongs to the caller and is released with xFreeMem, after its bytes were copied.
    xFreeMem(packed, __FILE__, __LINE__);
    // Builds the twelve bytes in front of the packed text: the mark, then two lengths with the low
    // byte first. A length of 300, which is 0x12C, is stored as 2C 01 00 00.
    const auto header = [](uint32_t a, uint32_t b) {
        std::string out = "PRES";
        for (uint32_t value : { a, b })
            for (int i = 0; i < 4; ++i)
                out += static_cast<char>((value >> (8 * i)) & 0xff);
        return out;
    };
    const auto size = static_cast<uint32_t>(body.size());
    const auto length = static_cast<uint32_t>(text.size());
    // The damages reach different checks. A wrong packed length or an impossible unpacked one is
    // seen from the header alone. Five bytes too many are still possible, and the cut file states
    // its own shorter length correctly, so these two are noticed only while unpacking.
    const struct {
        const char* name;
        std::string file;
        const char* error; // null: it loads
    } kCases[] = {
        { "as packed", header(size, length) + body, nullptr },
        { "a packed length that is not the file's", header(size + 1, length) + body,
            "is a packed script whose packed length is wrong" },
        { "an unpacked length too large for its bytes", header(size, 9 * size) + body,
            "is a packed script whose unpacked length is not possible" },
        { "an unpacked length of nothing", header(size, 0) + body,
            "is a packed script whose unpacked length is not possible" },
        { "an unpacked length larger than the text", header(size, length + 5) + body,
            "is a packed script that does not unpack" },
        { "cut short", header(size - 3, length) + body.substr(0, size - 3),
            "is a packed script that does not unpack" },
    };
    for (const auto& test : kCases) {
        // Adds the name of the case to the failures in this round, so the expectations need not
        // repeat it.
        SCOPED_TRACE(test.name);
        // The stream is a temporary and closes at the end of the statement, so Load sees the
        // complete file.
        std::ofstream("packed.xrs", std::ios::binary) << test.file;
        CKCBL doc;
        // Must be gone after a good load and still be there after a refused one.
        doc.NewItem("Kept", KLONG, 1, KEND);
        if (!test.error) {
            ASSERT_EQ(doc.Load("packed.xrs"), 1) << ErrorText();
            EXPECT_EQ(Dump(doc), "; script\n{|Data\n  Name|a b|7\n") << "the text as it was packed";
            continue;
        }
        EXPECT_EQ(doc.Load("packed.xrs"), 0);
        EXPECT_EQ(ErrorText(), std::string("CKCBL::Load: \"packed.xrs\" ") + test.error);
        EXPECT_EQ(Dump(doc), "Kept|1\n");
    }
}
