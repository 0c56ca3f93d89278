/*
 * Enters each picture type in the global list while it lives and keeps the text of its last error.
 */
#include "corekit/ansi/CPicType.h"

#include <cstdarg>
#include <cstdio>

#include "corekit/SGlobals.h"
#include "corekit/ansi/CPicTypeList.h"

CPicType::CPicType(const char* errorText)
    : m_errorText(errorText)
{
    m_errorBuffer[0] = '\0';
    if (glb && glb->picTypes)
        glb->picTypes->Register(this);
}

CPicType::~CPicType()
{
    if (glb && glb->picTypes)
        glb->picTypes->Unregister(this);
}

long CPicType::SetError(const char* text, long result)
{
    // Only the pointer is kept, so the text must stay valid for as long as GetError may be called.
    m_errorText = text;
    return result;
}

const char* CPicType::GetError()
{
    return m_errorText;
}

long CPicType::SetErrorf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_errorBuffer, sizeof(m_errorBuffer), format, args);
    va_end(args);
    return SetError(m_errorBuffer, 0);
}
