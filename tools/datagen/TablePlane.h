#pragma once
// The table of a card game is a plane, so a pinhole camera maps it onto the
// screen by a homography: the picture generator uses the inverse to lay a
// drawing of the table seen from above under each screen pixel.

#include <algorithm>
#include <cmath>

namespace datagen {

// A plane-to-screen mapping of a pinhole camera: (u, v) on the plane to
// ((h0 u + h1 v + h2) / w, (h3 u + h4 v + h5) / w), w = h6 u + h7 v + 1.
struct THomography {
    double h[8] = {};

    void Apply(double u, double v, double& x, double& y) const
    {
        const double w = h[6] * u + h[7] * v + 1;
        x = (h[0] * u + h[1] * v + h[2]) / w;
        y = (h[3] * u + h[4] * v + h[5]) / w;
    }

    // The mapping that takes the four points from[i] to to[i]; false when
    // they are degenerate.
    static bool Fit(const double from[4][2], const double to[4][2], THomography& out)
    {
        double a[8][9] = {};
        for (int i = 0; i < 4; ++i) {
            const double u = from[i][0], v = from[i][1], x = to[i][0], y = to[i][1];
            const double rowX[9] = {u, v, 1, 0, 0, 0, -u * x, -v * x, x};
            const double rowY[9] = {0, 0, 0, u, v, 1, -u * y, -v * y, y};
            std::copy(rowX, rowX + 9, a[2 * i]);
            std::copy(rowY, rowY + 9, a[2 * i + 1]);
        }
        for (int c = 0; c < 8; ++c) {
            int pivot = c;
            for (int r = c + 1; r < 8; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                    pivot = r;
            if (std::fabs(a[pivot][c]) < 1e-12)
                return false;
            std::swap(a[c], a[pivot]);
            for (int r = 0; r < 8; ++r) {
                if (r == c)
                    continue;
                const double f = a[r][c] / a[c][c];
                for (int k = c; k < 9; ++k)
                    a[r][k] -= f * a[c][k];
            }
        }
        for (int c = 0; c < 8; ++c)
            out.h[c] = a[c][8] / a[c][c];
        return true;
    }
};

} // namespace datagen
