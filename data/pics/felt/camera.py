# The card table's projection (libs/feltview/CCamera.cpp) for the scripts
# that draw a table's cloth as its views' cameras see it: a camera is
# (x, y, z, x-turn, y-turn, z-turn) in table units and degrees, the screen
# 800 x 600 with the card table's field of view.
import math

FOVH = 60.0
FOVV = 46.826766


def turn(a, b, deg):
    c = math.cos(math.radians(deg)); s = math.sin(math.radians(deg))
    r = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    r[a][a] = c; r[a][b] = s; r[b][a] = -s; r[b][b] = c
    return r


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def proj(cam, p, w=800, h=600):
    """Where the camera sees the table point p (x, y, z), in pixels."""
    x, y, z, rx, ry, rz = cam
    m = mul(turn(0, 2, ry), mul(turn(1, 2, -rx), turn(1, 0, -rz)))
    v = [p[0] - x, p[1] - y, p[2] - z]
    c = [m[0][j] * v[0] + m[1][j] * v[1] + m[2][j] * v[2] for j in range(3)]
    fx = (w / 2) / math.tan(math.radians(FOVH / 2)); fy = (h / 2) / math.tan(math.radians(FOVV / 2))
    return (w / 2 + c[0] / c[2] * fx, h / 2 - c[1] / c[2] * fy)


def orbit(base, deg, zc):
    """The camera base turned by deg about the vertical through (0, zc)."""
    x, y, z, rx, ry, rz = base
    a = math.radians(deg)
    dx, dz = x, z - zc
    return (dx * math.cos(a) + dz * math.sin(a), y, dz * math.cos(a) - dx * math.sin(a) + zc, rx, ry + deg, rz)


def ring(cam, c, r, u, half_r, half_u):
    """A circle or ellipse lying on the table at c (x, z) with half sizes
    along the unit steps r and u, as the camera sees it: its middle, its
    two half sizes and its turn in degrees."""
    cx, cy = proj(cam, (c[0], 0, c[1]))
    ax, ay = proj(cam, (c[0] + half_r * r[0], 0, c[1] + half_r * r[1]))
    bx, by = proj(cam, (c[0] - half_r * r[0], 0, c[1] - half_r * r[1]))
    ux, uy = proj(cam, (c[0] + half_u * u[0], 0, c[1] + half_u * u[1]))
    vx, vy = proj(cam, (c[0] - half_u * u[0], 0, c[1] - half_u * u[1]))
    return cx, cy, math.hypot(ax - bx, ay - by) / 2, math.hypot(ux - vx, uy - vy) / 2, math.degrees(math.atan2(ay - by, ax - bx))


def icon_place(cam, p):
    """The top-left corner of a seat's 40 x 40 icon whose middle the camera
    sees at the table point p (x, z), kept inside the 800 x 464 table
    window with room for its name and cash below."""
    ix, iy = proj(cam, (p[0], 0, p[1]))
    return min(max(round(ix) - 20, 40), 720), min(round(iy) - 20, 386)
