#pragma once
// The installer's exception: one fixed text saying which step failed. A step
// raises it (throw KException("...")); the main window catches it in every
// state and shows the text, and `main` catches what reaches it.

#include <string>

class KException {
public:
    explicit KException(const char* message)
        : m_message(message ? message : "")
    {
    }
    explicit KException(std::string message)
        : m_message(std::move(message))
    {
    }

    const char* GetMessage() const { return m_message.c_str(); }

private:
    std::string m_message;
};
