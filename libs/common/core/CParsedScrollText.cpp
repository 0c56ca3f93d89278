#include "common/core/CParsedScrollText.h"

#include <cstring>
#include <new>

long CParsedScrollText::SetText(const char* text)
{
    Free();
    if (!text)
        text = "";
    const size_t length = std::strlen(text);
    try {
        m_text.assign(text, text + length + 1);
    } catch (const std::bad_alloc&) {
        m_text.clear();
        return 0;
    }
    char* buffer = m_text.data();
    // Each pass shortens the text by one character, so the loop ends.
    for (char* percent = std::strchr(buffer, '%'); percent; percent = std::strchr(buffer, '%')) {
        if (percent[1] == '\0') {
            // Nothing to escape: the text ends at the lone sign.
            *percent = '\0';
            break;
        }
        *percent = static_cast<char>(static_cast<unsigned char>(percent[1]) - static_cast<unsigned char>('0'));
        std::memmove(percent + 1, percent + 2, std::strlen(percent + 2) + 1);
    }
    return 1;
}

void CParsedScrollText::Free()
{
    m_text.clear();
    m_text.shrink_to_fit();
}
