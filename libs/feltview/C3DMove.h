#pragma once
// One move of an object over a number of frames, or a path of points.
//
// A move has seven channels: x, y, z (scene units), the turns about x, y
// and z (degrees) and the scale. Each is given by four values,
//
//     SetX (start, start bend, end, end bend)
//
// and follows the cubic curve from start to end whose two inner control
// points are start + start bend and end + end bend (in the channel's own
// units):
//  - bends 0, 0: the value eases out of the start and into the end
//    (3t^2 - 2t^3), the look of a hand that starts and stops a card;
//  - a start bend of the same sign as (end - start) leaves faster, of the
//    other sign first swings back; an end bend of the sign of (end - start)
//    overshoots towards the end and arrives from beyond it;
//  - equal bends on a channel whose start and end are equal lift the value
//    on the way and bring it back: y (K, K) raises a card by 3/4 K at
//    half time (a card tossed in an arc, or lifted while it turns over);
//  - bends (end - start) / 3 and (start - end) / 3 make the channel a
//    straight line in time (constant speed).
// A channel that is not set leaves the object's value as it is.
//
// Frames: a move of n frames shows frame 1 .. n, frame f at time t = f / n,
// so its last frame is exactly the end. The scene shows one frame per 20 ms
// update tick (CSceneHandler::Handler).
//
// As a path (craps' dice stick): Init (start point, end point, count) makes
// count points from start to end at constant speed (x, y, z channels with
// straight-line bends; point k at t = k / (count - 1)); First, Get3DPos and
// Next walk them, IsLast is non-zero on the last point.

#include "feltview/xFeltMath.h"

class CObject;

struct TMoveChannel {
    long set = 0;
    double start = 0;
    double startBend = 0;
    double end = 0;
    double endBend = 0;

    double At(double t) const { return felt::Bezier(start, startBend, end, endBend, t); }
};

class C3DMove {
public:
    enum EChannel { kX, kY, kZ, kRotX, kRotY, kRotZ, kScale, kChannels };

    C3DMove() = default;
    virtual ~C3DMove() = default;
    C3DMove(const C3DMove&) = default;
    C3DMove& operator=(const C3DMove&) = default;

    // Clears the channels. The object is the one the move plays on when a
    // list plays its moves together (C3DMoveList); not owned. Frames below
    // 1 count as 1 (the end at once).
    long Init(CObject* object, long frames);
    // A path of count points (at least 1).
    long Init(double x0, double y0, double z0, double x1, double y1, double z1, long count);

    long SetX(double start, double startBend, double end, double endBend);
    long SetY(double start, double startBend, double end, double endBend);
    long SetZ(double start, double startBend, double end, double endBend);
    long SetRotX(double start, double startBend, double end, double endBend);
    long SetRotY(double start, double startBend, double end, double endBend);
    long SetRotZ(double start, double startBend, double end, double endBend);
    long SetScale(double start, double startBend, double end, double endBend);

    long First();
    // The current point of the path (the last one once walked past).
    long Get3DPos(double* x, double* y, double* z) const;
    long Next();
    long IsLast() const;

    long GetFrames() const { return m_frames; }
    CObject* GetObject() const { return m_object; }
    const TMoveChannel& Channel(int channel) const { return m_channels[channel]; }
    // Puts the set channels' values at time t (0 .. 1) into the object.
    void Apply(CObject* object, double t) const;

private:
    long Set(int channel, double start, double startBend, double end, double endBend);
    double PathTime(long point) const;

    TMoveChannel m_channels[kChannels];
    CObject* m_object = nullptr;
    long m_frames = 1;
    long m_points = 0;
    long m_point = 0;
};
