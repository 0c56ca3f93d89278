#pragma once
// The system debugger output of the application frame: text for whoever
// watches the process (here its standard error stream), never a file. The
// frame's exceptions and its link notices go there.

using TDebuggerOutput = void (*)(const char* text);

void xDebuggerOutput(const char* text);
// Another receiver (null: the standard error stream again); the tests'.
void xSetDebuggerOutput(TDebuggerOutput output);
