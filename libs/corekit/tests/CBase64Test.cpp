/*
 * Checks the base64 encoder and decoder through two helpers that turn raw buffers into
 * std::string. Encode expects success and a terminating zero, Decode hands the result code back,
 * and both release the codec's buffer with xFreeMem. The tests use the globals fixture because the
 * failure case reads its message from glb->error.
 */
#include <gtest/gtest.h>

#include <string>

#include "corekit/CBase64.h"
#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/testing/TestGlobals.h"

namespace {

std::string Encode(const std::string& data, int lineBreaks)
{
    unsigned char* text = nullptr;
    unsigned long length = 0;
    EXPECT_EQ(
        CBase64::Encode(reinterpret_cast<const unsigned char*>(data.data()), data.size(), text, length, lineBreaks), 1);
    std::string out(reinterpret_cast<char*>(text), length);
    EXPECT_EQ(text[length], 0);
    xFreeMem(text, __FILE__, __LINE__);
    return out;
}

// Returns the result; the decoded bytes land in out.
int Decode(const std::string& text, std::string* out)
{
    // Both outputs start as junk, so a refused text has to set the pointer to null itself. Left at
    // 1, the branch below would read 99 bytes from a bogus address.
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    unsigned long length = 99;
    int result = CBase64::Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(), data, length);
    out->clear();
    if (data) {
        out->assign(reinterpret_cast<char*>(data), length);
        xFreeMem(data, __FILE__, __LINE__);
    }
    return result;
}

class CBase64Test : public CGlobalsTest { };

} // namespace

TEST_F(CBase64Test, Rfc4648Vectors)
{
    const std::pair<const char*, const char*> vectors[] = {
        { "", "" },
        { "f", "Zg==" },
        { "fo", "Zm8=" },
        { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" },
        { "fooba", "Zm9vYmE=" },
        { "foobar", "Zm9vYmFy" },
        { "Man", "TWFu" },
        { "Ma", "TWE=" },
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Encode(plain, 0), encoded);
        std::string back;
        EXPECT_EQ(Decode(encoded, &back), 1);
        EXPECT_EQ(back, plain);
    }
}

TEST_F(CBase64Test, AllByteValuesRoundTrip)
{
    std::string data;
    // 256 bytes become 86 groups or 344 characters, so the round trip also makes the decoder pass
    // over line breaks.
    for (int i = 0; i < 256; ++i)
        data.push_back(static_cast<char>(i));
    std::string back;
    EXPECT_EQ(Decode(Encode(data, 1), &back), 1);
    EXPECT_EQ(back, data);
}

TEST_F(CBase64Test, LineBreaks)
{
    // 57 bytes give 57 / 3 * 4 = 76 characters, one full line. It gets its own break and the end
    // of the text adds another.
    std::string text = Encode(std::string(57, 'x'), 1);
    ASSERT_EQ(text.size(), 76u + 4u);
    EXPECT_EQ(text.substr(76), "\r\n\r\n");
    // The 58th byte opens a second line: 76 characters, a break, one padded group of 4 and the
    // closing break, 84 in all.
    text = Encode(std::string(58, 'x'), 1);
    EXPECT_EQ(text.size(), 76u + 2u + 4u + 2u);
    EXPECT_EQ(text.substr(76, 2), "\r\n");
}

TEST_F(CBase64Test, DecodeSkipsWhiteSpaceAndRefusesOtherCharacters)
{
    std::string out;
    EXPECT_EQ(Decode(" TW\tFu\r\nTWE=", &out), 1);
    EXPECT_EQ(out, "ManMa");
    // Decoding ends at the padding, so the letters behind it neither fail nor add bytes.
    EXPECT_EQ(Decode("TQ==ignored", &out), 1);
    EXPECT_EQ(out, "M");

    // The star is outside the alphabet; the other two leave a single character over, whose 6 bits
    // cannot fill a byte.
    const char* bad[] = { "TW*u", "T", "TWFuT" };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Decode(text, &out), 0);
        EXPECT_TRUE(out.empty());
        EXPECT_NE(std::string(glb->error.GetError(nullptr)).find("CBase64::Decode"), std::string::npos);
    }
    EXPECT_EQ(CBase64::IsBase64('/'), 1);
    EXPECT_EQ(CBase64::IsBase64('='), 0);
}
