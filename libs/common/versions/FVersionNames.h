#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// Names and paths of the file-version checker.
//
// Names that module lists, status files and download items hand to the
// file-version checker are outside input: before any path is built from one,
// it must be a plain relative name below the working folder.
//
// A safe name is not empty, holds no control character (codes below 32 and
// 127), does not start with '/' or '\' or a drive letter ("c:"), and has no
// ".." part between its separators ('/' and '\' both separate).

#include <string>

long FVersion_IsSafeName(const char* name);

// FVersion_IsSafeName, and when it fails 0 through the current error
// "<operation>: <what> \"<name>\" is not a safe relative name<context>".
long FVersion_CheckSafeName(const char* operation, const char* what, const char* name, const char* context = "");

// The name cut for an error text: at most kPrintableNameLength characters,
// control characters shown as '?', "(null)" for none.
constexpr size_t kPrintableNameLength = 120;
std::string FVersion_PrintableName(const char* name);

// folder + "/" + name as String_MergeDirectoryAndFile joins them (no '/' after
// an empty folder or one that ends in a separator).
std::string FVersion_JoinPath(const char* folder, const char* name);
// The extension of the name's last part (String_FileNameExtension: "" when
// it has none); false when the name ends in '.'.
bool FVersion_GetExtension(const char* name, std::string& extension);
// A new text (String_Alloc) holding a copy of text, for names handed out to
// callers that free them with String_Free; null when memory runs out.
char* FVersion_NewText(const std::string& text);
// The key under which names compare without regard to letter case.
std::string FVersion_FoldName(const char* name);

COMMON_PUBLIC_END
