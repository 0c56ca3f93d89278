#pragma once
// An owned text with its length, the string of the cashier's application
// frame. The text lives in one block of the framework allocator and always
// ends with a zero byte; an empty string still owns a one-byte block (or,
// when even that could not be had, reads as "").

class CString {
public:
    CString();
    // null gives the empty string.
    CString(const char* text);
    CString(const CString& other);
    ~CString();

    // The block is reallocated only when the new length differs from the
    // old one; a null text leaves the string as it is.
    CString& operator=(const CString& other);
    CString& operator=(const char* text);

    const char* Get() const { return m_text ? m_text : ""; }
    long Length() const { return m_length; }

    // Characters of a C string up to its zero byte (0 for null).
    static long Length(const char* text);

private:
    void Assign(const char* text, long length);

    char* m_text = nullptr;
    long m_length = 0;
};
