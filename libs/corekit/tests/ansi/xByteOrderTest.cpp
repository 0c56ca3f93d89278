/*
 * Checks the conversions between the processor's byte order and the big-endian standard form,
 * which are steered by glb->byteOrder. The expected values hold on a little-endian processor.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xByteOrder.h"
#include "corekit/testing/TestGlobals.h"

class xByteOrderTest : public CGlobalsTest {};

TEST_F(xByteOrderTest, ValuesBecomeBigEndian)
{
    // Must come before any conversion: the first one finds out the order and stores it, turning 0
    // into 2.
    EXPECT_EQ(glb->byteOrder, 0);
    EXPECT_EQ(XULONG_FromProcToStd(0x11223344u), 0x44332211u);
    EXPECT_EQ(glb->byteOrder, 2);
    EXPECT_EQ(XULONG_FromStdToProc(0x44332211u), 0x11223344u);
    EXPECT_EQ(XUWORD_FromProcToStd(0x1122), 0x2211);
    EXPECT_EQ(XUWORD_FromStdToProc(0x2211), 0x1122);

    // The standard form of a value is its big-endian bytes.
    float f = XFLOAT_FromProcToStd(1.0f);
    const unsigned char floatBytes[4] = {0x3F, 0x80, 0x00, 0x00};
    // Compared as bytes, since a swapped float is no longer a meaningful number.
    EXPECT_EQ(std::memcmp(&f, floatBytes, 4), 0);
    EXPECT_EQ(XFLOAT_FromStdToProc(f), 1.0f);
    double d = XDOUBLE_FromProcToStd(-2.5);
    const unsigned char doubleBytes[8] = {0xC0, 0x04, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&d, doubleBytes, 8), 0);
    EXPECT_EQ(XDOUBLE_FromStdToProc(d), -2.5);
}

TEST_F(xByteOrderTest, NoConversionWhileTheOrderIsNotLittleEndian)
{
    // An order already set is kept and not determined again.
    glb->byteOrder = 1;
    EXPECT_EQ(XULONG_FromProcToStd(0x11223344u), 0x11223344u);
    EXPECT_EQ(XUWORD_FromStdToProc(0x1122), 0x1122);
    EXPECT_EQ(glb->byteOrder, 1);
}
