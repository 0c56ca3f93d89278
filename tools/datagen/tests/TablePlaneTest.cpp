/*
 * Checks that a homography fitted from four point pairs agrees with the camera's own projection of
 * the plane y = 0, in both directions. The camera provides the expected values: it projects four
 * corners, the fit is made from those pairs alone, and other points are then compared with their
 * direct projection. A second test requires the fit to refuse corners that determine no mapping.
 */
#include <gtest/gtest.h>

#include "TablePlane.h"
#include "feltview/CCamera.h"

using datagen::THomography;

namespace {

struct TView {
    double position[3];
    double rotate[3];
};

// Four corners of a table area seen through the camera, in screen pixels.
bool Corners(const CCamera& camera, const double plane[4][2], double screen[4][2])
{
    // A plane point (a, b) is the world point (a, 0, b). The loop stops at the first corner that
    // does not project, leaving the rest of screen unset, so the result must be checked before
    // screen is read.
    for (int i = 0; i < 4; ++i)
        if (!camera.ProjectToScreen({ plane[i][0], 0.0, plane[i][1] }, &screen[i][0], &screen[i][1], nullptr))
            return false;
    return true;
}

} // namespace

TEST(TablePlaneTest, FourCornersGiveTheCamerasMappingOfEveryPointOfTheTable)
{
    const TView views[] = {
        { { 0, 6.4, -3.2 }, { 60, 0, 0 } }, // behind the middle seat
        { { 3.34, 6.4, -2.28 }, { 60, -30.9, 0 } }, // turned towards the table
        { { -1, 4, -2 }, { 45, 12, 8 } }, // rolled as well
    };
    // The corners run round the rectangle in order, x from -8 to 8 and z from -1 to 7; the points
    // of inside lie within it and are never used for fitting.
    const double plane[4][2] = { { -8, -1 }, { 8, -1 }, { 8, 7 }, { -8, 7 } };
    const double inside[][2] = { { 0, 0 }, { 2.82, 1.06 }, { -2.9, 3.3 }, { 0.5, 4.9 } };
    for (const TView& v : views) {
        CCamera camera;
        camera.SetPosition(v.position[0], v.position[1], v.position[2]);
        camera.SetRotate(v.rotate[0], v.rotate[1], v.rotate[2]);
        double screen[4][2];
        ASSERT_TRUE(Corners(camera, plane, screen));
        THomography toScreen, toPlane;
        ASSERT_TRUE(THomography::Fit(plane, screen, toScreen));
        // Swapping the two lists fits the inverse mapping on its own, from the same four pairs.
        ASSERT_TRUE(THomography::Fit(screen, plane, toPlane));
        for (const auto& p : inside) {
            double sx = 0, sy = 0, x = 0, y = 0, u = 0, w = 0;
            ASSERT_TRUE(camera.ProjectToScreen({ p[0], 0.0, p[1] }, &sx, &sy, nullptr));
            toScreen.Apply(p[0], p[1], x, y);
            // Four pairs fix a homography exactly, so only rounding may separate the two results.
            EXPECT_NEAR(x, sx, 1e-6) << p[0] << ", " << p[1];
            EXPECT_NEAR(y, sy, 1e-6) << p[0] << ", " << p[1];
            // And back from the screen to the table.
            toPlane.Apply(sx, sy, u, w);
            EXPECT_NEAR(u, p[0], 1e-6);
            EXPECT_NEAR(w, p[1], 1e-6);
        }
    }
}

TEST(TablePlaneTest, CornersOnOneLineHaveNoMapping)
{
    // All four points satisfy x = y, while the target square is a proper one, so the refusal can
    // only come from the source corners.
    const double line[4][2] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
    const double square[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    THomography h;
    EXPECT_FALSE(THomography::Fit(line, square, h));
}
