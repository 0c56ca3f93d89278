/*
 * Records the lamp's three coordinates and the height of the shadow surface in one call.
 */
#include "feltview/CLight.h"

long CLight::SetPosition(double x, double y, double z, double surfaceY)
{
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
    m_position[3] = surfaceY;
    return 1;
}
