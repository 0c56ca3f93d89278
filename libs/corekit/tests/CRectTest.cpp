/*
 * Checks a rectangle type whose four edges all belong to it, so that its width is the distance
 * between two edges and a single pixel has width 0. The table tests turn plain numbers into a
 * CRect with Make and compare all four edges with ExpectBox, which prints the case name on
 * failure. Intersect and Union also sort the edges of their inputs, so the tables look at the
 * arguments after the call as well as at the result.
 */
#include <gtest/gtest.h>

#include "corekit/CRect.h"

namespace {

// Four edges in the order that CRect::Set takes them. They may be reversed, which shows where
// CRect sorts edges and where it leaves them alone.
struct Box {
    long l, t, r, b;
};

CRect Make(const Box& x)
{
    CRect r;
    r.Set(x.l, x.t, x.r, x.b);
    return r;
}

void ExpectBox(const CRect& r, const Box& x, const char* what)
{
    EXPECT_EQ(r.left, x.l) << what;
    EXPECT_EQ(r.top, x.t) << what;
    EXPECT_EQ(r.right, x.r) << what;
    EXPECT_EQ(r.bottom, x.b) << what;
}

} // namespace

TEST(CRectTest, ConstructorIsAllZeroAndNull)
{
    CRect r;
    ExpectBox(r, { 0, 0, 0, 0 }, "new");
    EXPECT_EQ(r.IsNull(), 1);
    EXPECT_EQ(r.IsEmpty(), 1);
}

TEST(CRectTest, WidthHeightAndEmptyTable)
{
    struct Case {
        const char* name;
        Box box;
        long width, height, empty, null;
    };
    // Width and Height give the distance between the edges in either order: 10 to 4 gives 6, and 0
    // to -1 gives 1. IsEmpty needs both distances to be 0, so a box 5 wide and 0 high is not
    // empty, while IsNull needs all four edges to be 0. The extremes give 2147483647 + 2147483648
    // = 4294967295, which needs a 64-bit long.
    const Case cases[] = {
        { "plain", { 10, 20, 14, 22 }, 4, 2, 0, 0 },
        { "one pixel", { 3, 4, 3, 4 }, 0, 0, 1, 0 },
        { "reversed x", { 10, 0, 4, 0 }, 6, 0, 0, 0 },
        { "reversed y", { 0, 9, 0, -1 }, 0, 10, 0, 0 },
        { "bitmap clip of empty bitmap", { 0, 0, -1, -1 }, 1, 1, 0, 0 },
        { "only width", { 0, 0, 5, 0 }, 5, 0, 0, 0 },
        { "negative coords", { -7, -3, -2, -1 }, 5, 2, 0, 0 },
        { "zero", { 0, 0, 0, 0 }, 0, 0, 1, 1 },
        { "extremes", { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX }, 4294967295L, 4294967295L, 0, 0 },
    };
    for (const Case& c : cases) {
        CRect r = Make(c.box);
        EXPECT_EQ(r.Width(), c.width) << c.name;
        EXPECT_EQ(r.Height(), c.height) << c.name;
        EXPECT_EQ(r.IsEmpty(), c.empty) << c.name;
        EXPECT_EQ(r.IsNull(), c.null) << c.name;
        // Width and Height never reorder the edges.
        ExpectBox(r, c.box, c.name);
    }
}

TEST(CRectTest, SetXYWHIsInclusive)
{
    CRect r;
    // The far edges are start + size - 1, here 10 + 5 - 1 = 14 and 20 + 3 - 1 = 22. Width
    // therefore returns 4, one less than the 5 passed in.
    r.SetXYWH(10, 20, 5, 3);
    ExpectBox(r, { 10, 20, 14, 22 }, "xywh");
    EXPECT_EQ(r.Width(), 4);
    EXPECT_EQ(r.Height(), 2);
    EXPECT_EQ(r.IsPntInRect(14, 22), 1);
    EXPECT_EQ(r.IsPntInRect(10, 20), 1);
    // These four points lie just outside the right, bottom, left and top edge in turn.
    EXPECT_EQ(r.IsPntInRect(15, 22), 0);
    EXPECT_EQ(r.IsPntInRect(14, 23), 0);
    EXPECT_EQ(r.IsPntInRect(9, 21), 0);
    EXPECT_EQ(r.IsPntInRect(12, 19), 0);

    // With a size of one pixel the opposite edges are equal, both distances are 0 and IsEmpty
    // reports 1.
    r.SetXYWH(7, 8, 1, 1);
    EXPECT_EQ(r.IsEmpty(), 1);
    EXPECT_EQ(r.Width(), 0);
}

TEST(CRectTest, IntersectTable)
{
    struct Case {
        const char* name;
        Box a, b;
        long result;
        Box out; // the result rectangle; the prior value when result is 0
        Box aAfter, bAfter;
    };
    // A recognisable value placed in the result beforehand; without an overlap Intersect must
    // leave it as it is.
    const Box prior = { 100, 200, 300, 400 };
    // The overlap runs from the larger left and top to the smaller right and bottom. A shared edge
    // counts: 0 to 9 and 9 to 20 meet at 9, while 0 to 9 and 10 to 20 do not meet. Reversed inputs
    // come back sorted, so { 9, 9, 0, 0 } turns into { 0, 0, 9, 9 }.
    const Case cases[] = {
        { "corner touch", { 0, 0, 9, 9 }, { 9, 9, 20, 20 }, 1, { 9, 9, 9, 9 }, { 0, 0, 9, 9 }, { 9, 9, 20, 20 } },
        { "right neighbour", { 0, 0, 9, 9 }, { 10, 0, 20, 9 }, 0, prior, { 0, 0, 9, 9 }, { 10, 0, 20, 9 } },
        { "left neighbour", { 10, 0, 20, 9 }, { 0, 0, 9, 9 }, 0, prior, { 10, 0, 20, 9 }, { 0, 0, 9, 9 } },
        { "below", { 0, 0, 9, 9 }, { 0, 10, 9, 20 }, 0, prior, { 0, 0, 9, 9 }, { 0, 10, 9, 20 } },
        { "above", { 0, 10, 9, 20 }, { 0, 0, 9, 9 }, 0, prior, { 0, 10, 9, 20 }, { 0, 0, 9, 9 } },
        { "reversed first", { 9, 9, 0, 0 }, { 5, 5, 20, 20 }, 1, { 5, 5, 9, 9 }, { 0, 0, 9, 9 }, { 5, 5, 20, 20 } },
        { "reversed both", { 9, 0, 0, 9 }, { 20, 20, 5, 5 }, 1, { 5, 5, 9, 9 }, { 0, 0, 9, 9 }, { 5, 5, 20, 20 } },
        { "contained", { 0, 0, 99, 99 }, { 10, 20, 30, 40 }, 1, { 10, 20, 30, 40 }, { 0, 0, 99, 99 },
            { 10, 20, 30, 40 } },
        { "containing", { 10, 20, 30, 40 }, { 0, 0, 99, 99 }, 1, { 10, 20, 30, 40 }, { 10, 20, 30, 40 },
            { 0, 0, 99, 99 } },
        { "cross", { 0, 5, 20, 6 }, { 5, 0, 6, 20 }, 1, { 5, 5, 6, 6 }, { 0, 5, 20, 6 }, { 5, 0, 6, 20 } },
        { "negative", { -10, -10, -1, -1 }, { -5, -20, 5, -8 }, 1, { -5, -10, -1, -8 }, { -10, -10, -1, -1 },
            { -5, -20, 5, -8 } },
        { "same", { 1, 2, 3, 4 }, { 1, 2, 3, 4 }, 1, { 1, 2, 3, 4 }, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        CRect a = Make(c.a);
        CRect b = Make(c.b);
        CRect r = Make(prior);
        EXPECT_EQ(r.Intersect(&a, &b), c.result) << c.name;
        ExpectBox(r, c.out, c.name);
        ExpectBox(a, c.aAfter, c.name);
        ExpectBox(b, c.bAfter, c.name);
    }
}

TEST(CRectTest, UnionTable)
{
    struct Case {
        const char* name;
        Box a, b, out;
    };
    // The union takes the smallest left and top and the largest right and bottom, with the gap
    // between the boxes included: 0 to 1 and 5 to 6 give 0 to 6.
    const Case cases[] = {
        { "apart", { 0, 0, 1, 1 }, { 5, -2, 6, 3 }, { 0, -2, 6, 3 } },
        { "contained", { 0, 0, 99, 99 }, { 10, 20, 30, 40 }, { 0, 0, 99, 99 } },
        { "reversed inputs", { 1, 1, 0, 0 }, { 6, 3, 5, -2 }, { 0, -2, 6, 3 } },
        { "same", { 4, 4, 4, 4 }, { 4, 4, 4, 4 }, { 4, 4, 4, 4 } },
        { "negative", { -9, -9, -8, -8 }, { 2, 3, 4, 5 }, { -9, -9, 4, 5 } },
    };
    for (const Case& c : cases) {
        CRect a = Make(c.a);
        CRect b = Make(c.b);
        CRect r(7, 7, 7, 7);
        r.Union(&a, &b);
        ExpectBox(r, c.out, c.name);
        // Union leaves its inputs sorted, as Intersect does, so a caller cannot count on reversed
        // edges surviving the call.
        EXPECT_LE(a.left, a.right) << c.name;
        EXPECT_LE(a.top, a.bottom) << c.name;
        EXPECT_LE(b.left, b.right) << c.name;
        EXPECT_LE(b.top, b.bottom) << c.name;
    }
}

TEST(CRectTest, IntersectAndUnionIntoAnArgument)
{
    // Screens clip a rectangle against another in place.
    CRect a(0, 0, 50, 50);
    CRect b(25, 10, 80, 30);
    // The result may be one of the inputs, so writing it must not spoil edges that are still to be
    // read. The larger starts are 25 and 10, the smaller ends 50 and 30.
    EXPECT_EQ(a.Intersect(&a, &b), 1);
    ExpectBox(a, { 25, 10, 50, 30 }, "intersect into a");

    CRect c(0, 0, 5, 5);
    CRect d(10, 10, 12, 12);
    d.Union(&c, &d);
    ExpectBox(d, { 0, 0, 12, 12 }, "union into b");
}

TEST(CRectTest, EditingOperations)
{
    CRect r(10, 20, 30, 40);
    // Both opposite sides move outwards, so the width of 20 grows by 2 * 2 to 24. Negative amounts
    // take the same steps back.
    r.Inflate(2, 3);
    ExpectBox(r, { 8, 17, 32, 43 }, "inflate");
    r.Inflate(-2, -3);
    ExpectBox(r, { 10, 20, 30, 40 }, "shrink");
    // Both x edges shift by -15 and both y edges by 5, which keeps the size at 20 by 20.
    r.Move(-15, 5);
    ExpectBox(r, { -5, 25, 15, 45 }, "move");

    CRect other;
    other.Copy(&r);
    EXPECT_EQ(other.IsEqual(&r), 1);
    other.right += 1;
    EXPECT_EQ(other.IsEqual(&r), 0);

    CRect n(9, 8, 1, 2);
    n.Normalize();
    ExpectBox(n, { 1, 2, 9, 8 }, "normalize");
    n.SetEmpty();
    EXPECT_EQ(n.IsNull(), 1);
}
