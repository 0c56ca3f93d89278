#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Cutting and joining file names. Both '/' and '\' separate folders; a blank
// ends a name. Every string returned is new, from the framework allocator:
// the caller frees it with String_Free (or xFreeMem). Null comes back for a
// null argument, where a function says so, and when memory is exhausted (with
// the current error set).

// The part before the last separator, without it ("" when there is none; a
// separator at the very first position does not count).
char* String_FileNamePath(const char* path);
// The last name, up to its first blank; trailing blanks of the path are
// ignored. Null when the path ends with a separator or holds no name.
char* String_FileName(const char* path);
// The last name cut at its first '.' or blank (a/b.tar.gz gives b).
char* String_FileNameFirstName(const char* path);
// The characters after the last '.' of the last name ("" when it has none);
// null when the path ends with '.'. Trailing blanks are ignored.
char* String_FileNameExtension(const char* path);
// Folder and first name of the path joined (a/b.c gives a/b, b.c gives b).
char* String_FullNameWithoutExtension(const char* path);
// folder + "/" + file; no "/" when the folder's last non-blank character is a
// separator or the folder is empty or blank. The folder is copied whole.
char* String_MergeDirectoryAndFile(const char* folder, const char* file);
// folder + "/" + sub; a non-empty folder drops one leading blank or separator
// of sub, and no "/" is added when the folder is empty or ends with a separator.
char* String_SubDir(const char* folder, const char* sub);
// Mode 1: the part before the second-to-last separator (a/b/c gives a). Any
// other mode: the folder above the last name, trailing separators and blanks
// ignored (a/b/c and a/b/c/ give a/b). "" when the path holds too few
// separators; null for an empty path.
char* String_ParentDir(const char* path, long mode);

void* String_Alloc(unsigned long size);
void String_Free(void* s);

// Whether a path named by outside input (a script, a list, an archive, a
// server) stays below the folder it is taken in: not empty, not absolute
// (no leading separator, no drive letter), no ".." part, no zero byte.
bool xIsRelativeBelow(const char* path, unsigned long length);

COREKIT_PUBLIC_END
