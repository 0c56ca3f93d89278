// Projection: scene points and card corners against references worked out
// here from the camera's geometry, the half-pixel convention of
// ProjectPoint2Screen, points behind the camera and the field of view.
#include <gtest/gtest.h>

#include <cmath>

#include "FeltTestSupport.h"
#include "feltview/CCamera.h"
#include "feltview/CPolygon.h"
#include "feltview/CSceneHandler.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct TRef {
    double x, y;
};

// A camera at eye that looks along the yaw (about the vertical) and pitch
// (downwards) angles, without roll: its axes from spherical coordinates.
TRef Reference(double eyeX, double eyeY, double eyeZ, double pitch, double yaw, double px, double py, double pz,
    long width, long height, double fovH, double fovV)
{
    const double p = pitch * kPi / 180, w = yaw * kPi / 180;
    const double fx = std::sin(w) * std::cos(p), fy = -std::sin(p), fz = std::cos(w) * std::cos(p);
    const double rx = std::cos(w), ry = 0, rz = -std::sin(w);
    // up = forward x right, taken so that it points upwards.
    double ux = fy * rz - fz * ry, uy = fz * rx - fx * rz, uz = fx * ry - fy * rx;
    if (uy < 0)
        ux = -ux, uy = -uy, uz = -uz;
    const double dx = px - eyeX, dy = py - eyeY, dz = pz - eyeZ;
    const double cx = dx * rx + dy * ry + dz * rz;
    const double cy = dx * ux + dy * uy + dz * uz;
    const double cz = dx * fx + dy * fy + dz * fz;
    const double sx = width / 2.0 + cx / cz * (width / 2.0) / std::tan(fovH * kPi / 360);
    const double sy = height / 2.0 - cy / cz * (height / 2.0) / std::tan(fovV * kPi / 360);
    return { sx, sy };
}

} // namespace

class CCameraTest : public CFeltTest {
protected:
    void SetUp() override
    {
        CFeltTest::SetUp();
        SetCameraFOV(60, 46.826766);
    }
    void TearDown() override
    {
        SetCameraFOV(60, 46.826766);
        CFeltTest::TearDown();
    }
};

TEST_F(CCameraTest, ProjectsLikeTheReferenceCamera)
{
    MakeScreen(800, 600, 16);
    struct TCase {
        const char* name;
        double eye[3];
        double pitch, yaw;
        double point[3];
    };
    const TCase cases[] = {
        { "straight ahead", { 0, 0, -5 }, 0, 0, { 1, 0.5, 0 } },
        { "from above the player's edge", { 0, 6, -5 }, 50, 0, { -1.5, 0, 0.8 } },
        { "straight down", { 0, 4, 0 }, 90, 0, { 0.3, 0, -0.2 } },
        { "a side seat", { 4, 5, -4 }, 40, -35, { 0.5, 0, 1.0 } },
        { "turned the other way", { -3, 2, 1 }, 15, 120, { 2, 0.4, 0.5 } },
    };
    for (const TCase& c : cases) {
        CCamera camera;
        camera.SetPosition(c.eye[0], c.eye[1], c.eye[2]);
        camera.SetRotate(c.pitch, c.yaw, 0);
        double sx = 0, sy = 0;
        ASSERT_EQ(camera.ProjectToScreen({ c.point[0], c.point[1], c.point[2] }, &sx, &sy, nullptr), 1) << c.name;
        const TRef want = Reference(
            c.eye[0], c.eye[1], c.eye[2], c.pitch, c.yaw, c.point[0], c.point[1], c.point[2], 800, 600, 60, 46.826766);
        EXPECT_NEAR(sx, want.x, 1e-6) << c.name;
        EXPECT_NEAR(sy, want.y, 1e-6) << c.name;
    }
}

TEST_F(CCameraTest, CardCornersLandWhereTheReferenceSays)
{
    MakeScreen(640, 480, 24);
    CCamera camera;
    camera.SetPosition(0.5, 3, -2.5);
    camera.SetRotate(45, 10, 0);
    // A card 0.7 wide and 1.0 high lying face up at (1, 0, 0.5), turned by
    // 30 degrees in its plane.
    CPolygon card;
    card.Set3D(-0.35, 0.5, 0, 0.35, 0.5, 0, 0.35, -0.5, 0, -0.35, -0.5, 0);
    card.SetPosition(1, 0, 0.5);
    card.SetRotate(-90, 0, 30);
    card.RotatePolygon();
    ASSERT_EQ(card.Project(&camera), 1);
    const double corners[4][2] = { { -0.35, 0.5 }, { 0.35, 0.5 }, { 0.35, -0.5 }, { -0.35, -0.5 } };
    const double a = 30 * kPi / 180;
    for (int i = 0; i < 4; ++i) {
        // The spin in the card's plane, then laid down: (x, y) -> (x, 0, y).
        const double x = corners[i][0] * std::cos(a) - corners[i][1] * std::sin(a);
        const double y = corners[i][0] * std::sin(a) + corners[i][1] * std::cos(a);
        const TRef want = Reference(0.5, 3, -2.5, 45, 10, 1 + x, 0, 0.5 + y, 640, 480, 60, 46.826766);
        EXPECT_NEAR(card.OutlineScreenX(i), want.x, 1e-6) << "corner " << i;
        EXPECT_NEAR(card.OutlineScreenY(i), want.y, 1e-6) << "corner " << i;
    }
    // Face up and seen from above, the face's corners run clockwise.
    EXPECT_EQ(card.IsFrontFacing(), 1);
}

TEST_F(CCameraTest, ProjectPointGivesTwiceTheScreenCoordinates)
{
    MakeScreen(800, 600, 16);
    CSceneHandler scene;
    scene.GetActiveCamera()->SetPosition(0, 4, 0);
    scene.GetActiveCamera()->SetRotate(90, 0, 0);
    long x = 0, y = 0;
    ASSERT_EQ(scene.ProjectPoint2Screen(0, 0, 0, &x, &y), 1);
    EXPECT_EQ(x, 800);
    EXPECT_EQ(y, 600);
    // Looking straight down, +x is to the right and +z towards the top.
    const double f = 400 / std::tan(kPi / 6);
    ASSERT_EQ(scene.ProjectPoint2Screen(1, 0, 0, &x, &y), 1);
    EXPECT_EQ(x, std::lround(2 * (400 + f / 4)));
    EXPECT_EQ(y, 600);
    ASSERT_EQ(scene.ProjectPoint2Screen(0, 0, 1, &x, &y), 1);
    EXPECT_LT(y, 600);
    EXPECT_EQ(x >> 1, 400);
}

TEST_F(CCameraTest, RollTurnsThePictureCounterClockwise)
{
    MakeScreen(800, 600, 16);
    CCamera camera;
    camera.SetPosition(0, 0, -5);
    camera.SetRotate(0, 0, 90);
    double sx = 0, sy = 0;
    // A point to the right of the view's centre shows above it once the
    // camera has turned clockwise.
    ASSERT_EQ(camera.ProjectToScreen({ 1, 0, 0 }, &sx, &sy, nullptr), 1);
    EXPECT_NEAR(sx, 400, 1e-9);
    EXPECT_LT(sy, 300);
}

TEST_F(CCameraTest, PointsBehindTheCameraAreNotProjected)
{
    MakeScreen(800, 600, 16);
    CSceneHandler scene;
    scene.GetActiveCamera()->SetPosition(0, 0, 0);
    long x = 7, y = 7;
    EXPECT_EQ(scene.ProjectPoint2Screen(0, 0, -1, &x, &y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(scene.ProjectPoint2Screen(1, 1, 0, &x, &y), 0);
}

TEST_F(CCameraTest, FieldOfViewHoldsForEveryCamera)
{
    MakeScreen(800, 600, 16);
    CCamera a;
    CCamera b;
    a.SetPosition(0, 0, -2);
    b.SetPosition(0, 0, -2);
    ASSERT_EQ(SetCameraFOV(90, 73.74), 1);
    double ax = 0, ay = 0, bx = 0, by = 0;
    a.ProjectToScreen({ 1, 0, 0 }, &ax, &ay, nullptr);
    b.ProjectToScreen({ 1, 0, 0 }, &bx, &by, nullptr);
    // tan 45 = 1: a point half the distance aside lies half way to the edge.
    EXPECT_NEAR(ax, 600, 1e-9);
    EXPECT_DOUBLE_EQ(ax, bx);
    for (const double bad : { 0.0, -5.0, 180.0, std::nan("") })
        EXPECT_EQ(SetCameraFOV(bad, 40), 0) << bad;
    double h = 0, v = 0;
    GetCameraFOV(&h, &v);
    EXPECT_EQ(h, 90);
}

TEST_F(CCameraTest, ScenesUseTheCameraSetActive)
{
    MakeScreen(800, 600, 16);
    CSceneHandler scene;
    CCamera own;
    own.SetPosition(3, 0, -5);
    EXPECT_EQ(scene.GetActiveCamera(), &scene.m_camera);
    scene.SetActiveCamera(&own);
    EXPECT_EQ(scene.GetActiveCamera(), &own);
    long x = 0, y = 0;
    scene.ProjectPoint2Screen(3, 0, 0, &x, &y);
    EXPECT_EQ(x, 800);
    scene.RemoveAllCameras();
    EXPECT_EQ(scene.GetActiveCamera(), &scene.m_camera);
}
