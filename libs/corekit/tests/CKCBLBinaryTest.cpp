/*
 * Checks CKCBL's binary form and its hand-over from one document to another, with the text form as
 * the yardstick. A document is built or imported, sent once through Export and Import and once
 * through ExportBinary and ImportBinary or HandOver, and the two results are compared by their
 * items and by the keyword under the cursor. Two helpers do this comparing, and the tests feed
 * them hand-made, stored and generated documents. Other tests cover documents that must be
 * refused, items changed through handed-out pointers, the cursor after an export, and damaged
 * bytes. Error texts come from the shared global glb.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "corekit/CKCBL.h"
#include "corekit/SGlobals.h"
#include "corekit/testing/KcblItems.h"
#include "corekit/testing/TestGlobals.h"

namespace {

std::string ErrorText()
{
    return glb->error.GetError(nullptr);
}

// What a reader of the document's text gets; false when Export refuses.
bool TextRoundTrip(CKCBL& doc, CKCBL& into)
{
    long size = 0;
    // ExportSize already refuses a document the writer cannot put into text, so the size is only
    // used after it succeeded.
    if (!doc.ExportSize(&size))
        return false;
    // ExportSize leaves out the terminating zero, but Export needs room for it. For "Key = 12\n"
    // the size is 9 and the buffer must have 10 bytes.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    long written = 0;
    if (!doc.Export(text.data(), size + 1, &written, 0))
        return false;
    // A length of 0 lets Import read up to the terminating zero. Its result is not passed on, so a
    // failed read shows only as differing items in the caller's comparison.
    into.Import(text.c_str(), 0);
    return true;
}

// When the document has a binary form, it gives the same items, in the same
// place, as its text.
void ExpectSameAsText(CKCBL& doc, const std::string& name)
{
    std::string binary;
    // A refusal is no failure here, as long as the string is left empty. A test that needs a
    // binary form has to expect ExportBinary's success itself.
    if (!doc.ExportBinary(binary)) {
        EXPECT_TRUE(binary.empty()) << name;
        return;
    }
    CKCBL viaText;
    // A failed ASSERT leaves only this helper, not the test that called it. Callers that want to
    // stop must ask HasFatalFailure.
    ASSERT_TRUE(TextRoundTrip(doc, viaText)) << name << ": a document the writer refuses has no binary form";
    CKCBL viaBinary;
    // The length goes along because the binary bytes can hold zeros, so it cannot be found by
    // looking for a terminator.
    ASSERT_EQ(viaBinary.ImportBinary(binary.data(), static_cast<long>(binary.size())), 1) << name << ": " << ErrorText();
    // Both leave the first item of the main chunk current.
    const char* textFirst = viaText.GetKeyword();
    const char* binaryFirst = viaBinary.GetKeyword();
    // Without a current item GetKeyword gives null, which std::string must not be built from, so
    // "-" stands for it. The keywords are compared before the items, while the cursors are where
    // the imports left them.
    EXPECT_EQ(textFirst ? std::string(textFirst) : "-", binaryFirst ? std::string(binaryFirst) : "-") << name;
    EXPECT_EQ(xKcblItemsExactly(viaBinary), xKcblItemsExactly(viaText)) << name;
}

// A document handed over gives its receiver the items of its text, with the
// cursor where the text's reader leaves it, and is left empty; the receiver's
// own content goes.
void ExpectHandOverAsText(void (*build)(CKCBL&), const std::string& name)
{
    CKCBL doc;
    build(doc);
    CKCBL viaText;
    ASSERT_TRUE(TextRoundTrip(doc, viaText)) << name;
    CKCBL to;
    // NewChunk makes the new chunk current, so the receiver starts with its cursor inside "Old".
    // The hand-over must replace the current chunk as well as the items.
    to.NewChunk(KSTRING, "Old", KEND);
    to.NewItem("Stale", KLONG, 1, KEND);
    ASSERT_TRUE(doc.HandOver(to)) << name;
    const char* textFirst = viaText.GetKeyword();
    const char* first = to.GetKeyword();
    EXPECT_EQ(textFirst ? std::string(textFirst) : "-", first ? std::string(first) : "-") << name;
    EXPECT_EQ(xKcblItemsExactly(to), xKcblItemsExactly(viaText)) << name;
    // A document that was never used is the measure for an emptied sender.
    CKCBL empty;
    EXPECT_EQ(xKcblItemsExactly(doc), xKcblItemsExactly(empty)) << name << ": the sender keeps nothing";
    // Both go on as documents of their own: the receiver's chunks know their
    // new main chunk, the sender builds anew.
    to.MainChunk();
    viaText.MainChunk();
    // Both documents get the same edits, so a wrong link between a received chunk and its parent
    // shows as items in different places.
    for (CKCBL* d : {&to, &viaText}) {
        // A chunk item has the keyword "{", so this finds a chunk in the main chunk. A document
        // without one skips the block and only gets "Last".
        if (d->FindItem("{")) {
            d->EnterChunk();
            d->NewItem("Added", KLONG, 5, KEND);
            // Back in the main chunk the chunk item is current, so "Last" goes behind the whole
            // chunk and not into it.
            d->ExitChunk();
        }
        d->NewItem("Last", KEND);
    }
    EXPECT_EQ(xKcblItemsExactly(to), xKcblItemsExactly(viaText)) << name;
    // The emptied sender is used again and must behave like a new document, not just look empty.
    doc.NewItem("Again", KLONG, 2, KEND);
    CKCBL fresh;
    fresh.NewItem("Again", KLONG, 2, KEND);
    EXPECT_EQ(xKcblItemsExactly(doc), xKcblItemsExactly(fresh)) << name;
}

// A file that cannot be opened gives an empty string, because the stream iterators are then at
// their end from the start.
std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps carriage returns, which the reader treats as line ends, on platforms that
    // would otherwise translate them.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

class CKCBLBinaryTest : public CGlobalsTest {};

TEST_F(CKCBLBinaryTest, PlainDocumentsReadBackAsTheirText)
{
    struct Case {
        const char* name;
        void (*build)(CKCBL&);
    };
    // The build functions are plain pointers, so their lambdas cannot capture. Static arrays can
    // be used in them without a capture.
    static const long s_longs[] = {1, -2, 3};
    static const int s_bools[] = {1, 0};
    static const double s_doubles[] = {0.25, -1e9};
    const Case cases[] = {
        {"empty document", [](CKCBL&) {}},
        {"numbers and texts",
         [](CKCBL& d) {
             d.NewItem("Command", KSTRING, "NewRound", KEND);
             d.NewItem("Round", KLONG, -7, KULONG, 4294967295ul, KDOUBLE, 2.5, KFLOAT, 0.1f, KBOOL, 1, KEND);
         }},
        {"texts that need quotes",
         [](CKCBL& d) {
             // Written bare, the blank would be dropped and the comma and equals sign would split
             // the value, so these texts survive the text form only in quotes.
             d.NewItem("Text", KSTRING, "a b", KSTRING, "", KSTRING, "x,y=z", KSTRING, "\"q\"", KSTRING, "back\\slash",
                       KEND);
             d.NewItem("Lines", KSTRING, "one\ntwo\r\tthree", KSTRING, "{not an array}", KSTRING, "\xC3\xA9t\xC3\xA9",
                       KEND);
         }},
        {"arrays first, last and between",
         [](CKCBL& d) {
             d.NewItem("Cards", KLONGARRAY, 3, s_longs, KEND);
             d.NewItem("Mixed", KBOOLARRAY, 2, s_bools, KSTRING, "x", KDOUBLEARRAY, 2, s_doubles, KEND);
             // An array of no elements may come with a null pointer. It is tried as the last value
             // and again with a number behind it.
             d.NewItem("Empty", KLONGARRAY, 0, nullptr, KEND);
             d.NewItem("EmptyFirst", KLONGARRAY, 0, nullptr, KLONG, 1, KEND);
         }},
        {"array elements that need quotes",
         [](CKCBL& d) { d.Import("K = { \"a b\", \"\", \"x}\", \"{\" }, 1\n", 0); }},
        {"one empty element", [](CKCBL& d) { d.Import("K = { \"\" }\n", 0); }},
        {"keyword without values", [](CKCBL& d) { d.NewItem("Flag", KEND); }},
        {"the widest numbers, truths and an empty text last",
         [](CKCBL& d) {
             d.NewItem("Wide", KLONG, INT32_MIN, KLONG, INT32_MAX, KULONG, UINT32_MAX, KBOOL, 0, KBOOL, 7, KSTRING, "",
                       KEND);
         }},
        {"more values than a short item holds",
         [](CKCBL& d) {
             d.NewItem("Many", KLONG, 1, KLONG, 2, KLONG, 3, KLONG, 4, KLONG, 5, KLONG, 6, KLONG, 7, KLONG, 8, KLONG, 9,
                       KLONG, 10, KLONG, 11, KLONG, 12, KLONG, 13, KLONG, 14, KLONG, 15, KLONG, 16, KSTRING, "17", KEND);
         }},
        {"a text longer than a short item", [](CKCBL& d) { d.NewItem("Long", KSTRING, std::string(3000, 'x'), KEND); }},
        {"nested chunks",
         [](CKCBL& d) {
             d.NewChunk(KSTRING, "PlayerData", KSTRING, "Ann", KULONG, 17ul, KLONG, 0, KEND);
             d.NewItem("Bet", KDOUBLE, 5.0, KEND);
             d.NewChunk(KSTRING, "Inner", KEND);
             d.NewItem("Deep", KLONG, 1, KEND);
             d.ExitChunk();
             d.ExitChunk();
             d.NewItem("After", KLONG, 2, KEND);
             // This chunk is not left again, so the document also ends with its cursor inside an
             // empty chunk.
             d.NewChunk(KSTRING, "EmptyChunk", KEND);
         }},
        {"chunks read from text", [](CKCBL& d) { d.Import("A = 1\n{ = Outer\n  K = 2\n  { = Inner\n  }\n}\nB\n", 0); }},
        {"chunks of a document handed over before",
         [](CKCBL& d) {
             // The chunk passes through two receivers before it reaches d, so its links to the
             // main chunk have to be renewed more than once.
             CKCBL first;
             first.NewChunk(KSTRING, "Passed", KEND);
             first.NewItem("Inside", KLONG, 3, KEND);
             first.ExitChunk();
             first.NewItem("Behind", KEND);
             CKCBL second;
             if (first.HandOver(second))
                 second.HandOver(d);
         }},
        {"a chunk only inside another chunk",
         [](CKCBL& d) {
             d.NewItem("Top", KLONG, 1, KEND);
             d.NewChunk(KSTRING, "Outer", KEND);
             d.NewChunk(KSTRING, "Inner", KEND);
             d.NewItem("Deep", KEND);
         }},
    };
    for (const Case& c : cases) {
        CKCBL doc;
        c.build(doc);
        std::string binary;
        // Expected here because ExpectSameAsText accepts a document without a binary form and
        // would then compare nothing.
        EXPECT_TRUE(doc.ExportBinary(binary)) << c.name;
        ExpectSameAsText(doc, c.name);
        // Gets the builder and not doc, since a hand-over empties the document and the helper
        // needs one of its own.
        ExpectHandOverAsText(c.build, c.name);
    }
}

TEST_F(CKCBLBinaryTest, DocumentsWhoseTextReadsBackOtherwiseHaveNoBinaryForm)
{
    struct Case {
        const char* name;
        void (*build)(CKCBL&);
    };
    // The last but two of these literals is split as "\xFD" "a" because the letter a is a hex
    // digit and would otherwise be taken into the escape. A text with that first byte looks like
    // an array, whose value starts with the same marker.
    const Case cases[] = {
        {"keyword with a blank (the reader drops it)", [](CKCBL& d) { d.NewItem("Seat Id", KLONG, 1, KEND); }},
        {"keyword the writer refuses", [](CKCBL& d) { d.NewItem("a=b", KEND); }},
        {"comment item", [](CKCBL& d) { d.Import("; a comment\nK = 1\n", 0); }},
        {"empty line", [](CKCBL& d) { d.Import("K = 1\n\nL = 2\n", 0); }},
        {"comment value", [](CKCBL& d) { d.NewItem("K", KLONG, 1, KSTRING, ";note", KEND); }},
        {"raw data", [](CKCBL& d) { d.NewItem("[", KSTRING, "ASCIIDATA", KSTRING, "x\n", KEND); }},
        {"keyword that closes raw data", [](CKCBL& d) { d.NewItem("]x", KEND); }},
        {"text holding a marker byte", [](CKCBL& d) { d.NewItem("K", KSTRING, "a\xFE", KEND); }},
        {"text starting like an array before another value",
         [](CKCBL& d) { d.NewItem("K", KSTRING, "\xFD" "a", KLONG, 1, KEND); }},
        {"chunks nested deeper than the reader takes",
         [](CKCBL& d) {
             // The loop runs once more than kKCBLMaxDepth: with 64 levels allowed, it opens 65
             // chunks inside each other.
             for (long i = 0; i <= kKCBLMaxDepth; ++i)
                 d.NewChunk(KSTRING, "c", KEND);
         }},
    };
    for (const Case& c : cases) {
        CKCBL doc;
        c.build(doc);
        // Filled beforehand, so a refusal that merely leaves the string alone is noticed as well.
        std::string binary = "stale";
        EXPECT_FALSE(doc.ExportBinary(binary)) << c.name;
        EXPECT_TRUE(binary.empty()) << c.name;
        // Nor are they handed over: both keep what they held. (What the
        // document held is read from a twin: reading an item through the
        // getters makes the document look at every item again.)
        CKCBL twin;
        c.build(twin);
        const std::string held = xKcblItemsExactly(twin);
        CKCBL to;
        // The receiver holds an item of its own, so a refused hand-over that had already cleared
        // it would show.
        to.NewItem("Own", KLONG, 1, KEND);
        const std::string own = xKcblItemsExactly(to);
        EXPECT_FALSE(doc.HandOver(to)) << c.name;
        EXPECT_EQ(xKcblItemsExactly(doc), held) << c.name;
        EXPECT_EQ(xKcblItemsExactly(to), own) << c.name;
    }
}

TEST_F(CKCBLBinaryTest, FilesReadBackAsTheirText)
{
    namespace fs = std::filesystem;
    const fs::path data(CASINO_TEST_DATA);
    int files = 0;
    int plain = 0;
    // The second folder lies four levels above the test data and then down in the fuzz corpus. A
    // missing folder makes directory_iterator throw, which gtest reports as a failure.
    for (const fs::path& folder : {data / "vivu", data / ".." / ".." / ".." / ".." / "fuzz" / "corpus" / "vivu"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string source = ReadFile(entry.path());
            CKCBL doc;
            // The result is not checked: a refused text leaves the items read before the refused
            // line, and these are compared like any other document.
            doc.Import(source.c_str(), static_cast<long>(source.size()));
            std::string binary;
            plain += doc.ExportBinary(binary) ? 1 : 0;
            ExpectSameAsText(doc, entry.path().filename().string());
            ++files;
        }
    }
    // These lower bounds keep the test from passing with nothing done, either because the folders
    // are nearly empty or because hardly a file has a binary form.
    EXPECT_GE(files, 10);
    EXPECT_GE(plain, 3);
}

// Documents made of the characters that matter to the writer and the reader:
// whatever has a binary form must read back from it as from its text.
TEST_F(CKCBLBinaryTest, GeneratedDocumentsReadBackAsTheirText)
{
    static const char s_alphabet[] = "ab ,={}\"\\;[]\t\n\r\xC3\xA9\x01-";
    // A fixed seed repeats the same draws in the next run of the same build, so a round named in a
    // failure can be looked at again.
    std::mt19937 random(4711);
    auto text = [&](size_t most) {
        std::string out;
        // The length runs from 0 to most, both included: text(2) gives no, one or two characters.
        const size_t length = random() % (most + 1);
        for (size_t i = 0; i < length; ++i)
            out += s_alphabet[random() % (sizeof(s_alphabet) - 1)];
        return out;
    };
    int plain = 0;
    for (int round = 0; round < 400; ++round) {
        // Drawn first and made twice: once to compare with the text, once to
        // be handed over, which must take exactly the documents that have a
        // binary form.
        struct TStep {
            // Selects the call in build's switch; 4 falls to the default, a keyword without
            // values.
            unsigned kind;
            std::string keyword;
            std::string a;
            std::string b;
            long number;
            bool exit;
        };
        std::vector<TStep> steps(1 + random() % 6);
        for (TStep& step : steps) {
            // Two of three keywords start with K, which leaves enough documents the writer
            // accepts. The others are free and may be empty.
            step.keyword = random() % 3 ? std::string("K") + text(2) : text(3);
            step.a = text(6);
            step.b = text(6);
            step.kind = random() % 5;
            step.number = static_cast<long>(random() % 100);
            step.exit = random() % 2;
        }
        auto build = [&steps](CKCBL& doc) {
            for (const TStep& step : steps) {
                const char* keyword = step.keyword.c_str();
                switch (step.kind) {
                case 0:
                    doc.NewItem(keyword, KSTRING, step.a, KEND);
                    break;
                case 1:
                    doc.NewItem(keyword, KSTRING, step.a, KLONG, step.number, KSTRING, step.b, KEND);
                    break;
                case 2:
                    doc.NewItem(keyword, KSTRING, step.a, KSTRING, step.b, KSTRING, ";" + step.a, KEND);
                    break;
                case 3:
                    doc.NewChunk(KSTRING, step.a, KEND);
                    doc.NewItem(keyword, KSTRING, step.b, KEND);
                    // Without the exit the later steps go into this chunk, which gives nested
                    // documents.
                    if (step.exit)
                        doc.ExitChunk();
                    break;
                default:
                    doc.NewItem(keyword, KEND);
                    break;
                }
            }
        };
        CKCBL doc;
        build(doc);
        CKCBL twin;
        build(twin);
        {
            std::string binary;
            const bool hasBinary = doc.ExportBinary(binary);
            CKCBL to;
            // Agreement is asked for in both directions: a hand-over that succeeds without a
            // binary form is as wrong as one that refuses despite it.
            EXPECT_EQ(twin.HandOver(to), hasBinary) << "round " << round;
            CKCBL viaText;
            if (hasBinary && TextRoundTrip(doc, viaText)) {
                EXPECT_EQ(xKcblItemsExactly(to), xKcblItemsExactly(viaText)) << "round " << round;
            }
        }
        std::string binary;
        plain += doc.ExportBinary(binary) ? 1 : 0;
        ExpectSameAsText(doc, "round " + std::to_string(round));
        // The reader's own documents, arrays among them, from text of the
        // same characters.
        const std::string source = "K = { " + text(5) + ", \"" + text(4) + "\" }, " + text(5) + "\n" + text(12) + "\n{ = "
            + text(3) + "\n" + text(8) + "\n}\n";
        CKCBL read;
        // The source may well be refused, for a control byte or an open quote. What was read until
        // then is still compared.
        read.Import(source.c_str(), 0);
        plain += read.ExportBinary(binary) ? 1 : 0;
        ExpectSameAsText(read, "text of round " + std::to_string(round));
        // Stops at the first round in which a helper's ASSERT failed, since that failure did not
        // end this test.
        if (HasFatalFailure())
            return;
    }
    // Each round can count twice, once for the built and once for the read document, so 40 of at
    // most 800 are asked for.
    EXPECT_GE(plain, 40);
}

// An item changed in place through a pointer the document handed out is
// looked at again before the document is handed over.
TEST_F(CKCBLBinaryTest, ItemsChangedInPlaceAreCheckedBeforeAHandOver)
{
    struct TCase {
        const char* name;
        void (*change)(CKCBL&);
    };
    // These writes go past NewItem and its checks. The first turns "Ann" into A, 0xFE, n, a text
    // that has no binary form.
    const TCase cases[] = {
        {"a marker byte written into a text", [](CKCBL& d) { d.GetString(0)[1] = static_cast<char>(0xFE); }},
        {"a text made a comment", [](CKCBL& d) { d.GetString(0)[0] = ';'; }},
        {"a blank written into the keyword", [](CKCBL& d) { d.GetKeyword()[0] = ' '; }},
        {"the keyword made raw data's mark", [](CKCBL& d) { d.GetCurKeyword()->keyword[0] = '['; }},
    };
    for (const TCase& c : cases) {
        CKCBL doc;
        CKCBL twin;
        // The twin gets the same change, so it shows what doc must still hold after the refusal.
        for (CKCBL* d : {&doc, &twin}) {
            ASSERT_EQ(d->NewItem("Seat", KSTRING, "Ann", KLONG, 3, KEND), 1);
            c.change(*d);
        }
        CKCBL to;
        EXPECT_FALSE(doc.HandOver(to)) << c.name;
        EXPECT_EQ(xKcblItemsExactly(doc), xKcblItemsExactly(twin)) << c.name;
    }
    // Read without a change, the document still goes.
    CKCBL doc;
    ASSERT_EQ(doc.NewItem("Seat", KSTRING, "Ann", KLONG, 3, KEND), 1);
    EXPECT_STREQ(doc.GetString(0), "Ann");
    CKCBL to;
    EXPECT_TRUE(doc.HandOver(to));
    long seat = 0;
    // The temporary string lives until the end of the full expression, so its buffer is valid
    // during the call. Its eight bytes hold "Ann" and the terminator.
    EXPECT_EQ(to.GetItem("Seat", KSTRING, 8, std::string(8, ' ').data(), KLONG, &seat, KEND), 1);
    EXPECT_EQ(seat, 3);
}

TEST_F(CKCBLBinaryTest, ExportBinaryMovesTheCursorAsExportDoes)
{
    auto build = [](CKCBL& d) {
        d.NewItem("A", KLONG, 1, KEND);
        d.NewChunk(KSTRING, "C", KEND);
        d.NewItem("In1", KLONG, 2, KEND);
        d.NewItem("In2", KLONG, 3, KEND);
        d.ExitChunk();
        d.NewItem("B", KLONG, 4, KEND);
        // FindSubChunk and FindItem search only the current chunk, so the way to "In2" goes
        // through the main chunk and into C. The cursor then stands neither first nor in the main
        // chunk.
        d.MainChunk();
        d.FindSubChunk("C");
        d.EnterChunk();
        d.FindItem("In2");
    };
    CKCBL written;
    CKCBL binary;
    build(written);
    build(binary);
    long size = 0;
    // Sizing the text is the counterpart to ExportBinary here; afterwards both documents must have
    // the same item current.
    ASSERT_EQ(written.ExportSize(&size), 1);
    std::string out;
    ASSERT_TRUE(binary.ExportBinary(out));
    EXPECT_STREQ(binary.GetKeyword(), written.GetKeyword());
    // Building goes on behind the same item.
    written.NewItem("Next", KEND);
    // New items go behind the current one, so equal items afterwards show that the chunk and the
    // place in it agree, not just the keyword.
    binary.NewItem("Next", KEND);
    EXPECT_EQ(xKcblItemsExactly(binary), xKcblItemsExactly(written));
}

TEST_F(CKCBLBinaryTest, DamagedBinaryFormIsRefused)
{
    CKCBL source;
    source.NewChunk(KSTRING, "C", KEND);
    source.NewItem("In", KLONG, 2, KEND);
    source.ExitChunk();
    source.NewItem("Out", KSTRING, "x", KEND);
    std::string good;
    ASSERT_TRUE(source.ExportBinary(good));

    // Gives a copy of the good bytes with the four bytes at the offset overwritten. The offset
    // plus four must stay inside the data; memcpy needs no alignment.
    auto withWord = [&](size_t at, uint32_t value) {
        std::string bad = good;
        std::memcpy(bad.data() + at, &value, sizeof(value));
        return bad;
    };
    const uint32_t end = 0xFFFFFFFF;
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The number 1000 is far more than this small document has bytes, and 70000 is above the limit
    // of 65536 values in one item.
    const Case cases[] = {
        {"cut inside an item", good.substr(0, good.size() - 3)},
        {"cut inside a size", good.substr(0, 2)},
        {"end of a chunk outside any", std::string(reinterpret_cast<const char*>(&end), 4)},
        {"block longer than the data", withWord(0, 1000)},
        {"value offset outside the block", withWord(8, 1000)},
        {"too many values", withWord(4, 70000)},
    };
    for (const Case& c : cases) {
        CKCBL doc;
        EXPECT_EQ(doc.ImportBinary(c.bytes.data(), static_cast<long>(c.bytes.size())), 0) << c.name;
        // Only the name of the refusing method is looked for, so the rest of the message may
        // change freely.
        EXPECT_NE(ErrorText().find("ImportBinary"), std::string::npos) << c.name << ": " << ErrorText();
    }
    CKCBL doc;
    // The undamaged bytes must import, which shows that the refusals above come from the damage
    // alone.
    EXPECT_EQ(doc.ImportBinary(good.data(), static_cast<long>(good.size())), 1) << ErrorText();
    EXPECT_EQ(xKcblItemsExactly(doc), xKcblItemsExactly(source));
}
