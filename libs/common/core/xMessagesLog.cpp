/*
 * Formats the text into a fixed buffer, stamps it with the current date and time and appends it to
 * the log. The file is opened and closed within each call, so no handle is kept between lines.
 */
#include "common/core/xMessagesLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "corekit/ansi/xDate.h"
#include "corekit/ansi/xFileName.h"
#include "corekit/ansi/xWorkFolder.h"

void xMessagesLog(const char* module, const char* format, ...)
{
    if (!format)
        return;
    char text[kMessagesLogFormatted + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);

    TDate now{};
    GetCurrentDate(&now);
    if (!module || !*module)
        module = "Unknown Module";
    const long room = kMessagesLogLine - static_cast<long>(std::strlen(module));
    // A module name of 20 characters leaves 16364 for the text. The room is held at 0 because
    // printf takes a negative precision as none given and would print the whole text.
    const int textLength = room > 0 ? static_cast<int>(room) : 0;

    std::FILE* file = std::fopen(xResolveFileName(xLogFilePath("messages.log").c_str()).c_str(), "a");
    if (!file)
        return;
    std::fprintf(file, "%04d%02d%02d %02d%02d%02d %s: %.*s\n", now.year, now.month, now.day, now.hour, now.minute,
                 now.second, module, textLength, text);
    std::fclose(file);
}
