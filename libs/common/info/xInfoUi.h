#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The screen steps of the info connection and the real-money start, each
// behind one call: the progress bar and status text of a request, and the
// framework's message box. The program registers the steps that draw them
// (the GUI's progress control, static control and message box); until it
// does, the calls do nothing, so that the requests also run headless.

class CProgress;
class CStatic;

struct SInfoUi {
    // Range and value of a request's progress bar (never called for null).
    void (*progressRange)(CProgress* bar, long low, long high) = nullptr;
    void (*progressValue)(CProgress* bar, long value) = nullptr;
    // A request's status text (never called for a null control or text).
    void (*statusText)(CStatic* control, const char* text) = nullptr;
    // The framework's message box with an OK button; returns when closed.
    void (*messageBox)(const char* title, const char* text) = nullptr;
};

// Replaces the registered steps (an empty record returns to none).
void xInfoSetUi(const SInfoUi& ui);
const SInfoUi& xInfoGetUi();

void xInfoProgressRange(CProgress* bar, long low, long high);
void xInfoProgressValue(CProgress* bar, long value);
void xInfoStatusText(CStatic* control, const char* text);
void xInfoMessageBox(const char* title, const char* text);

COMMON_PUBLIC_END
