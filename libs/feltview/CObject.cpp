/*
 * Keeps an object's polygons, its placement and card, and its link to a scene. The setters only
 * record position, turn and size and leave the polygons untouched. The object asks its scene for
 * its clip rectangle, and joins or leaves a scene through AdoptObject and ForgetObject.
 */
#include "feltview/CObject.h"

#include "feltview/CPolygon.h"
#include "feltview/CSceneHandler.h"

CObject::~CObject()
{
    // The scene is told while the object and its polygons are still whole.
    if (m_scene)
        m_scene->ForgetObject(this);
    FreePolygons();
}

void CObject::FreePolygons()
{
    for (CPolygon* p : m_polygons)
        delete p;
    m_polygons.clear();
}

long CObject::Clone(const CObject* source)
{
    if (!source)
        return 0;
    // Copying from itself would first free the very polygons to be copied.
    if (source == this)
        return 1;
    FreePolygons();
    m_polygons.reserve(source->m_polygons.size());
    for (const CPolygon* p : source->m_polygons)
        m_polygons.push_back(new CPolygon(*p));
    m_position = source->m_position;
    m_rotate = source->m_rotate;
    m_scale = source->m_scale;
    m_cardId = source->m_cardId;
    m_faceU0 = source->m_faceU0;
    m_faceV0 = source->m_faceV0;
    m_faceU1 = source->m_faceU1;
    m_faceV1 = source->m_faceV1;
    // An object already in the source's scene stays there; otherwise it leaves its old scene
    // before it joins the new one.
    if (m_scene != source->m_scene) {
        if (m_scene)
            m_scene->ForgetObject(this);
        if (source->m_scene)
            source->m_scene->AdoptObject(this);
    }
    return 1;
}

long CObject::GetPosition(double* x, double* y, double* z) const
{
    if (x)
        *x = m_position.x;
    if (y)
        *y = m_position.y;
    if (z)
        *z = m_position.z;
    return 1;
}

long CObject::GetRotate(double* x, double* y, double* z) const
{
    if (x)
        *x = m_rotate.x;
    if (y)
        *y = m_rotate.y;
    if (z)
        *z = m_rotate.z;
    return 1;
}

long CObject::GetScale(double* scale) const
{
    if (scale)
        *scale = m_scale;
    return 1;
}

long CObject::SetPosition(double x, double y, double z)
{
    m_position = { x, y, z };
    return 1;
}

long CObject::SetRotate(double x, double y, double z)
{
    m_rotate = { x, y, z };
    return 1;
}

long CObject::SetScale(double scale)
{
    m_scale = scale;
    return 1;
}

long CObject::GetClip(CRect* out)
{
    if (!out)
        return 0;
    // Emptied first, so that out is defined even when there is no scene.
    out->Set(0, 0, -1, -1);
    if (!m_scene)
        return 0;
    return m_scene->ObjectClip(this, out);
}

long CObject::AddPolygon(CPolygon* polygon)
{
    if (!polygon)
        return 0;
    // A polygon may be added only once, because FreePolygons deletes each entry.
    m_polygons.push_back(polygon);
    return 1;
}

CPolygon* CObject::GetPolygon(long index) const
{
    if (index < 0 || index >= static_cast<long>(m_polygons.size()))
        return nullptr;
    return m_polygons[static_cast<size_t>(index)];
}
