/*
 * Keeps an owned, terminated copy of a text together with its length. Constructors and assignments
 * all go through Assign, which replaces the block only once a new one is there.
 */
#include "CString.h"

#include <cstring>

#include "corekit/ansi/xMemory.h"

CString::CString() : CString("") { }

CString::CString(const char* text)
{
    Assign(text ? text : "", Length(text));
}

CString::CString(const CString& other)
{
    Assign(other.Get(), other.Length());
}

CString::~CString()
{
    // Null when the first allocation failed.
    if (m_text)
        xFreeMem(m_text, __FILE__, __LINE__);
}

CString& CString::operator=(const CString& other)
{
    if (this != &other)
        Assign(other.Get(), other.Length());
    return *this;
}

CString& CString::operator=(const char* text)
{
    // Null leaves the old text in place, unlike in the constructor, where it gives an empty one.
    if (text && text != m_text)
        Assign(text, Length(text));
    return *this;
}

long CString::Length(const char* text)
{
    return text ? static_cast<long>(std::strlen(text)) : 0;
}

void CString::Assign(const char* text, long length)
{
    // A text of equal length reuses the block; the extra byte is the terminator.
    if (m_text && length == m_length) {
        std::memmove(m_text, text, static_cast<size_t>(length) + 1);
        return;
    }
    char* block = static_cast<char*>(xAllocMem(static_cast<unsigned long>(length) + 1, __FILE__, __LINE__));
    // Without memory the old text stays.
    if (!block)
        return;
    // The text may lie inside the old block: it is copied before that goes.
    std::memcpy(block, text, static_cast<size_t>(length));
    block[length] = '\0';
    if (m_text)
        xFreeMem(m_text, __FILE__, __LINE__);
    m_text = block;
    m_length = length;
}
