/*
 * Keeps pointers to picture types in a CLList and picks one by file extension. Types are added and
 * taken out through Register and Unregister; GetType then asks them in list order. First, Next and
 * Get share the list's single current position, which GetDesc also reads.
 */
#include "corekit/ansi/CPicTypeList.h"

#include <cstring>

#include "corekit/ansi/CPicType.h"

CPicTypeList::~CPicTypeList()
{
    UnregisterAll();
}

long CPicTypeList::Register(CPicType* type)
{
    if (!type)
        return 0;
    return m_types.InsertLast(type) ? 1 : 0;
}

long CPicTypeList::Unregister(CPicType* type)
{
    // A successful search makes the item current, and Delete then removes that current node.
    if (!type || !m_types.IsItemInList(type))
        return 0;
    m_types.Delete();
    return 1;
}

long CPicTypeList::UnregisterAll()
{
    m_types.KillAll();
    return 1;
}

long CPicTypeList::First()
{
    return m_types.First();
}

long CPicTypeList::Next()
{
    return m_types.Next();
}

long CPicTypeList::Exists() const
{
    return m_types.Exists();
}

CPicType* CPicTypeList::Get() const
{
    return static_cast<CPicType*>(m_types.Get());
}

CPicType* CPicTypeList::GetType(const char* path)
{
    if (!path)
        return nullptr;
    const char* dot = std::strrchr(path, '.');
    if (!dot)
        return nullptr;
    // "logo.old.bmp" gives "bmp"; a path ending in a dot gives an empty extension.
    const char* extension = dot + 1;
    // A walk of its own, so that a caller's walk of the list stays where it is.
    const bool saved = m_types.Push() != 0;
    CPicType* found = nullptr;
    for (m_types.First(); m_types.Exists(); m_types.Next()) {
        auto* type = static_cast<CPicType*>(m_types.Get());
        if (type->IsType(path, extension)) {
            // The earliest registered type wins when several read the same extension.
            found = type;
            break;
        }
    }
    if (saved)
        m_types.Pop();
    return found;
}

CPicType* CPicTypeList::GetDesc(const char** extension, const char** description)
{
    CPicType* type = Get();
    if (!type)
        return nullptr;
    type->GetDesc(extension, description);
    return type;
}

long CPicTypeList::NumTypes() const
{
    return m_types.GetNumNodes();
}
