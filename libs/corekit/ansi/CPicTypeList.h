#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The process's registry of picture types (glb->picTypes), in registration
// order. It does not own the types: each registers and leaves by itself.

#include "corekit/CLList.h"

class CPicType;

class CPicTypeList {
public:
    CPicTypeList() = default;
    virtual ~CPicTypeList();
    CPicTypeList(const CPicTypeList&) = delete;
    CPicTypeList& operator=(const CPicTypeList&) = delete;

    long Register(CPicType* type);
    // Non-zero when the type was registered.
    long Unregister(CPicType* type);
    long UnregisterAll();

    // A walk over the types, as CLList's; non-zero while a type is current.
    long First();
    long Next();
    long Exists() const;
    CPicType* Get() const;

    // The first type that reads the extension of path (the text after its
    // last '.'); null when none does or path has no '.'.
    CPicType* GetType(const char* path);
    // GetDesc of the current type; that type, or null when there is none.
    CPicType* GetDesc(const char** extension, const char** description);
    long NumTypes() const;

private:
    CLList m_types;
};

COREKIT_PUBLIC_END
