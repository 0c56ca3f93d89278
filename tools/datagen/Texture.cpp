/*
 * Paints felt and wood pixel by pixel from seeded random noise. MakeFelt and MakeWood each seed
 * one generator, let MakeOctaves fill four noise lattices from it, then go through the pixels row
 * by row. Fractal blends the lattices into one value, which together with fresh random grain
 * becomes a brightness factor, and Channel turns colour times brightness into a byte. Since
 * lattices and grain draw on the same generator, adding, dropping or reordering a draw changes the
 * picture a seed gives.
 */
#include "Texture.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace datagen {

namespace {

// Value noise on a lattice that wraps around the picture, so that the
// texture's left edge continues its right one.
class CWrapNoise {
public:
    // Both counts must be at least 1, as Wrap divides by them; MakeOctaves ensures it.
    CWrapNoise(long columns, long rows, std::mt19937& random) : m_columns(columns), m_rows(rows)
    {
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        m_values.resize(static_cast<size_t>(columns * rows));
        for (double& v : m_values)
            v = value(random);
    }
    // u, v in lattice units.
    double At(double u, double v) const
    {
        const double fu = std::floor(u), fv = std::floor(v);
        const long x0 = Wrap(static_cast<long>(fu), m_columns), y0 = Wrap(static_cast<long>(fv), m_rows);
        // The last column's right neighbour is column 0 again, and likewise for rows; this is what
        // closes the seam.
        const long x1 = Wrap(x0 + 1, m_columns), y1 = Wrap(y0 + 1, m_rows);
        const double tx = Smooth(u - fu), ty = Smooth(v - fv);
        const double a = Get(x0, y0) + (Get(x1, y0) - Get(x0, y0)) * tx;
        const double b = Get(x0, y1) + (Get(x1, y1) - Get(x0, y1)) * tx;
        return a + (b - a) * ty;
    }

private:
    // The remainder of a negative number is negative in C++, hence the second step: for i = -1, n
    // = 5 it gives -1, then 4.
    static long Wrap(long i, long n) { return ((i % n) + n) % n; }
    // The slope is 0 at t = 0 and t = 1, so neighbouring cells meet without a visible crease.
    static double Smooth(double t) { return t * t * (3 - 2 * t); }
    double Get(long x, long y) const { return m_values[static_cast<size_t>(y * m_columns + x)]; }

    long m_columns, m_rows;
    std::vector<double> m_values;
};

// Octaves of wrapped noise at the pixel (x, y), each weighing `falloff`
// times the one before; -1..1.
double Fractal(const std::vector<CWrapNoise>& octaves, const std::vector<double>& cellsX,
               const std::vector<double>& cellsY, double falloff, double x, double y)
{
    double sum = 0, weight = 1, total = 0;
    for (size_t i = 0; i < octaves.size(); ++i) {
        sum += octaves[i].At(x / cellsX[i], y / cellsY[i]) * weight;
        total += weight;
        weight *= falloff;
    }
    // Dividing by the summed weights keeps the range whatever the falloff and octave count.
    return sum / total;
}

// Octaves whose lattice divides the picture evenly.
void MakeOctaves(long width, long height, double cellX, double cellY, int count, std::mt19937& random,
                 std::vector<CWrapNoise>& octaves, std::vector<double>& cellsX, std::vector<double>& cellsY)
{
    for (int i = 0; i < count; ++i) {
        const long columns = std::max(1L, std::lround(width / cellX));
        const long rows = std::max(1L, std::lround(height / cellY));
        octaves.emplace_back(columns, rows, random);
        // The cell is stretched to fit the rounded count: width 100 at cell 48 gives 2 columns of
        // 50, so x = 100 lands on lattice column 2, which wraps to 0.
        cellsX.push_back(static_cast<double>(width) / columns);
        cellsY.push_back(static_cast<double>(height) / rows);
        cellX /= 2;
        cellY /= 2;
    }
}

uint8_t Channel(double v)
{
    // Adding 0.5 before the cast rounds to nearest: 127.6 becomes 128. The clamp stops bright or
    // negative shades from wrapping round.
    return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
}

} // namespace

TImage MakeFelt(long width, long height, TColour colour, uint32_t seed, double vignette)
{
    std::mt19937 random(seed);
    std::vector<CWrapNoise> octaves;
    std::vector<double> cellsX, cellsY;
    MakeOctaves(width, height, 48, 48, 4, random, octaves, cellsX, cellsY);
    std::normal_distribution<double> grain(0.0, 1.0);
    TImage out(width, height);
    const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            const double mottle = Fractal(octaves, cellsX, cellsY, 0.55, x, y);
            // Wool: fine grain with a slight diagonal nap.
            const double nap = 0.5 * grain(random) + 0.5 * std::sin((x + y) * 1.7 + grain(random));
            double shade = 1.0 + 0.07 * mottle + 0.045 * nap;
            if (vignette > 0) {
                const double dx = (x - cx) / cx, dy = (y - cy) / cy;
                // 0 at the centre, 0.5 at the middle of an edge and 1 in a corner, where a
                // vignette of 0.5 leaves 1 - 0.6 - 0.075 = 0.325 of the shade.
                const double r2 = (dx * dx + dy * dy) / 2;
                shade *= 1.0 - vignette * r2 * r2 * 1.2 - vignette * 0.15 * r2;
            }
            uint8_t* p = out.At(x, y);
            p[0] = Channel(colour.r * shade);
            p[1] = Channel(colour.g * shade);
            p[2] = Channel(colour.b * shade);
            p[3] = 255;
        }
    }
    return out;
}

TImage MakeWood(long width, long height, TColour colour, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<CWrapNoise> octaves;
    std::vector<double> cellsX, cellsY;
    // Cells half the picture wide but 12 pixels high stretch the noise along x, which gives the
    // grain its direction.
    MakeOctaves(width, height, width / 2.0, 12, 4, random, octaves, cellsX, cellsY);
    std::normal_distribution<double> grain(0.0, 1.0);
    TImage out(width, height);
    // A whole number of bands lets the sine end where it began, so bottom meets top: height 64
    // gives 13.
    const double bands = std::max(2.0, std::round(height / 5.0));
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            const double warp = Fractal(octaves, cellsX, cellsY, 0.5, x, y);
            // Growth rings: bands along y bent by the noise, sharpened.
            const double ring = 0.5 + 0.5 * std::sin((y / static_cast<double>(height) * bands + 1.6 * warp) * 2 * M_PI);
            const double streak = 0.025 * grain(random);
            // Cubing keeps the bright crests narrow: a ring value of 0.5 adds only 0.0375 of the
            // possible 0.3.
            const double shade = 0.82 + 0.3 * std::pow(ring, 3.0) + streak;
            uint8_t* p = out.At(x, y);
            p[0] = Channel(colour.r * shade);
            p[1] = Channel(colour.g * shade);
            p[2] = Channel(colour.b * shade * 0.96);
            p[3] = 255;
        }
    }
    return out;
}

} // namespace datagen
