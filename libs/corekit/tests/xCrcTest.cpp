/*
 * Checks the CRC functions against fixed check values and against a table-free reference that
 * works one bit at a time. The reference is first tested on the check values itself, then supplies
 * the expected result for the memory form, the file form and the update kernels. The tables that
 * glb keeps must follow the polynomial of the latest call, and a failed file read must leave the
 * caller's result as it was.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "corekit/SGlobals.h"
#include "corekit/testing/TestFiles.h"
#include "corekit/testing/TestGlobals.h"
#include "corekit/xCrc.h"
#include "corekit/xCrcKernels.h"

namespace {

struct CheckValue {
    std::string bytes;
    uint32_t crc;
};

// CRC-32/BZIP2 check values.
const CheckValue s_checkValues[] = {
    {"123456789", 0xFC891918},
    {"abc", 0x648CBB73},
    {"", 0x00000000},
    {std::string("\x80\xFF\x00\xC3", 4), 0x79F8B0A4}, // bytes from 0x80 up
    {std::string(1000, '\xAA') + "the end", 0x45B19A76},
};

// The same CRC one bit at a time, without a table.
uint32_t BitwiseCrc(const std::string& bytes, uint32_t polynomial)
{
    // With no bytes this start value goes straight to the final complement, which gives the 0
    // expected for the empty string.
    uint32_t hash = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        // The CRC runs most significant bit first, so the byte enters at the top. Eight shifts
        // then push it out, and a 1 that leaves folds the polynomial in.
        hash ^= static_cast<uint32_t>(byte) << 24;
        for (int k = 0; k < 8; ++k)
            hash = (hash & 0x80000000u) ? (hash << 1) ^ polynomial : hash << 1;
    }
    return ~hash;
}

std::string RandomBytes(size_t size, uint32_t seed)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

} // namespace

class xCrcTest : public CGlobalsTest {};

TEST_F(xCrcTest, BitwiseReferenceAgreesWithTheCheckValues)
{
    for (const CheckValue& c : s_checkValues)
        EXPECT_EQ(BitwiseCrc(c.bytes, kCrcPolynomial), c.crc);
}

TEST_F(xCrcTest, MemoryAndFileFormsGiveTheCheckValues)
{
    for (const CheckValue& c : s_checkValues) {
        SCOPED_TRACE(c.bytes.substr(0, 12));
        // No check value is 1, so a result that was never written fails too, even for the empty
        // input, where 0 is expected.
        uint32_t memory = 1;
        EXPECT_EQ(xCalcCrc(c.bytes.data(), c.bytes.size(), &memory, kCrcPolynomial), 1);
        EXPECT_EQ(memory, c.crc);

        WriteTestText("check.bin", c.bytes);
        // The file form gets an unsigned long here and a uint32_t in other tests, so it has to
        // accept both.
        unsigned long file = 1;
        EXPECT_EQ(xCalcFileCrc("check.bin", &file, kCrcPolynomial), 1);
        EXPECT_EQ(file, c.crc);
    }
}

TEST_F(xCrcTest, TablesFollowThePolynomial)
{
    const uint32_t other = 0x1EDC6F41;
    const std::string text = "123456789";
    WriteTestText("nine.bin", text);
    // After the first round, each call finds tables left by the other polynomial and would give a
    // wrong sum if it kept them. The list must end on kCrcPolynomial, because the checks after the
    // loop read its table.
    for (uint32_t polynomial : {other, kCrcPolynomial, other, kCrcPolynomial}) {
        uint32_t memory = 0;
        uint32_t file = 0;
        xCalcCrc(text.data(), text.size(), &memory, polynomial);
        ASSERT_EQ(xCalcFileCrc("nine.bin", &file, polynomial), 1);
        EXPECT_EQ(memory, BitwiseCrc(text, polynomial)) << std::hex << polynomial;
        EXPECT_EQ(file, memory);
        EXPECT_EQ(glb->crcTablePoly, polynomial);
        EXPECT_EQ(glb->fileCrcTablePoly, polynomial);
    }
    // Entry 1 is 1 << 24 shifted eight times: the bit reaches the top after seven shifts and
    // leaves on the eighth, so just the polynomial remains.
    EXPECT_EQ(glb->crcTable[1], kCrcPolynomial);
    EXPECT_EQ(glb->crcTable[128], 0x690CE0EEu); // 0x80 << 24 shifted through the polynomial
}

TEST_F(xCrcTest, FileFailures)
{
    // 7 is a marker that both failing calls have to leave in place.
    unsigned long crc = 7;
    EXPECT_EQ(xCalcFileCrc("missing.bin", &crc, kCrcPolynomial), 0);
    EXPECT_STREQ(glb->error.GetError(nullptr), "Unable to open file \"missing.bin\" with read access");
    EXPECT_EQ(crc, 7u);

    // A file that opens but cannot be read is a failure, not a short checksum.
    EXPECT_EQ(xCalcFileCrc("/proc/self/mem", &crc, kCrcPolynomial), 0);
    // The read starts at offset 0 of the process's own memory, which Linux leaves unmapped, so it
    // fails although the open succeeded.
    EXPECT_EQ(glb->error.GetErrCode(), kErrRead);
    EXPECT_EQ(crc, 7u);

    WriteTestText("ok.bin", "abc");
    // The call starts with an older error recorded and must still end with kErrNone.
    glb->error.SetErrorf("old");
    ASSERT_EQ(xCalcFileCrc("ok.bin", &crc, kCrcPolynomial), 1);
    EXPECT_EQ(glb->error.GetErrCode(), kErrNone) << "the end of the file leaves no error";
}

// Every kernel continues the same running hash; lengths around the 8-byte
// slices and the 16-byte and 64-byte folds, at every alignment.
TEST_F(xCrcTest, KernelsAgreeWithTheBitwiseReference)
{
    const std::string bytes = RandomBytes(5000, 3);
    for (uint32_t polynomial : {kCrcPolynomial, 0x1EDC6F41u, 0x814141ABu, 0x00000001u, 0xFFFFFFFFu}) {
        TCrcTables tables;
        xCrcBuildTables(&tables, polynomial);
        for (size_t length : {0, 1, 7, 8, 9, 15, 16, 17, 63, 64, 65, 127, 128, 129, 191, 255, 256, 1000, 4093}) {
            for (size_t offset : {0, 1, 3, 8, 13}) {
                SCOPED_TRACE(std::to_string(polynomial) + " " + std::to_string(length) + " @" + std::to_string(offset));
                // The largest case, 13 + 4093, stays inside the 5000 bytes, so substr never
                // shortens a piece.
                const std::string piece = bytes.substr(offset, length);
                const auto* p = reinterpret_cast<const uint8_t*>(piece.data());
                // The kernels return the running hash without the final complement, so the
                // reference's complement is undone here. For length 0 that is 0xFFFFFFFF again.
                const uint32_t expected = ~BitwiseCrc(piece, polynomial);
                EXPECT_EQ(xCrcUpdateBytewise(tables, 0xFFFFFFFFu, p, length), expected);
                EXPECT_EQ(xCrcUpdateSliced(tables, 0xFFFFFFFFu, p, length), expected);
                if (xCrcHasCarrylessMultiply()) {
                    EXPECT_EQ(xCrcUpdateFolded(tables, 0xFFFFFFFFu, p, length), expected);
                }
                EXPECT_EQ(xCrcUpdate(tables, 0xFFFFFFFFu, p, length), expected);
            }
        }
        // A hash carried from one piece to the next gives the whole's.
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        // The hash is handed on uncomplemented; complementing between the pieces of 1111, 2222 and
        // 1667 bytes would break the chain.
        uint32_t hash = xCrcUpdate(tables, 0xFFFFFFFFu, p, 1111);
        hash = xCrcUpdate(tables, hash, p + 1111, 2222);
        hash = xCrcUpdate(tables, hash, p + 3333, bytes.size() - 3333);
        EXPECT_EQ(~hash, BitwiseCrc(bytes, polynomial));
    }
}

// Files are read in blocks: sizes on either side of a block and of several.
TEST_F(xCrcTest, FileFormAgreesWithTheMemoryFormAcrossBlocks)
{
    const std::string bytes = RandomBytes(3 * 65536 + 5, 9);
    for (size_t size : {size_t(65535), size_t(65536), size_t(65537), size_t(131072), bytes.size()}) {
        SCOPED_TRACE(size);
        const std::string piece = bytes.substr(0, size);
        WriteTestText("blocks.bin", piece);
        uint32_t file = 0;
        ASSERT_EQ(xCalcFileCrc("blocks.bin", &file, kCrcPolynomial), 1);
        EXPECT_EQ(file, BitwiseCrc(piece, kCrcPolynomial));
        EXPECT_EQ(glb->error.GetErrCode(), kErrNone);
        uint32_t memory = 0;
        xCalcCrc(piece.data(), piece.size(), &memory, kCrcPolynomial);
        EXPECT_EQ(memory, file);
    }
}
