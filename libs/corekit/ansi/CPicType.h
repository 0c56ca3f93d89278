#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A picture type: the reader (and writer) of one picture file format. Every
// type registers itself with the process's picture-type registry while it
// exists; CBitmap::Load and CBitmap::Save find it there by file extension.
//
// Load and Save return 1 on success; on failure 0 with the type's error text
// set (GetError), which CBitmap turns into the current error.

#include <cstdint>

class CBitmapBase;
class CFile;
class CRect;

// Largest picture any reader makes: pictures come with downloaded modules,
// and a few header bytes must not be able to ask for gigabytes.
constexpr unsigned long kPicMaxPixels = 16UL * 1024 * 1024;

class CPicType {
public:
    CPicType(const CPicType&) = delete;
    CPicType& operator=(const CPicType&) = delete;

    virtual long Load(CFile* file, CBitmapBase* bitmap, void* parameter) = 0;
    virtual long Load(const char* path, CBitmapBase* bitmap, void* parameter) = 0;
    virtual long Save(CFile* file, CBitmapBase* bitmap, void* parameter, CRect* part, long flags) = 0;
    virtual long Save(const char* path, CBitmapBase* bitmap, void* parameter, CRect* part, long flags) = 0;
    // Non-zero when the type reads files with this extension (no dot).
    virtual long IsType(const char* path, const char* extension) = 0;
    // Each out-parameter that is not null receives a constant text; 1.
    virtual long GetDesc(const char** extension, const char** description) = 0;
    // Stores the text as the type's error text and returns result.
    virtual long SetError(const char* text, long result);
    virtual const char* GetError();

    // The scrambled-file trailer was found on the file being read.
    long IsScrambled() const { return m_scrambled; }

protected:
    // Registers with the process registry (when there is one).
    explicit CPicType(const char* errorText);
    // Leaves the registry, so that no load reaches a type that is gone.
    virtual ~CPicType();

    // A formatted error text, kept in the type until the next one.
    long SetErrorf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* m_errorText;
    int32_t m_scrambled = 0;

private:
    char m_errorBuffer[512];
};

COREKIT_PUBLIC_END
