/*
 * Prints text into a fixed box of a picture it does not own. Create reads the box, alignment and
 * font from the script and saves the picture under the box. Print composes the saved background
 * and the text on a scratch bitmap, then copies the result to the target in one step, so old text
 * never shows through. The last text is kept to skip repeated prints and to print again after a
 * move.
 */
#include "CKenoDisplayPanel.h"

#include "corekit/TPoint.h"
#include "corekit/ansi/CBitmap.h"
#include "corekit/gui/CResData.h"
#include "corekit/xErrorf.h"

CKenoDisplayPanel::~CKenoDisplayPanel()
{
    Destroy();
}

long CKenoDisplayPanel::Create(CResData* script, long stringId, const char* fontName, CBitmap* target)
{
    Destroy();
    if (!target)
        return xErrorf("%s", "CKenoDisplayPanel::Create: Invalid dialog pointer.");
    // Once the data chunk is entered, each way out below has to leave it again, the failing ones
    // included.
    if (!script || !script->EnterDataChunk())
        return xErrorf("%s", "CKenoDisplayPanel::Create: Couldn't find datachunk in res script.");
    // The resource string holds only the name of the data item; the numbers are read from the item
    // of that name.
    const char* item = script->GetResString(stringId, nullptr);
    if (!item) {
        script->ExitDataChunk();
        return xErrorf("%s", "CKenoDisplayPanel::Create: Unable to load panel data string.");
    }
    long box[4] = {};
    unsigned long alignment = 0;
    unsigned long fontValue = 0;
    const std::string name(item);
    bool read = script->FindItem(name.c_str()) != 0;
    // Values 0 to 3 are x, y, width and height; the first one that cannot be read ends the loop.
    for (long k = 0; k < 4 && read; ++k)
        read = script->GetLong(k, &box[k]) != 0;
    if (!read || !script->GetULong(4, &alignment) || !script->GetULong(5, &fontValue)) {
        script->ExitDataChunk();
        return xErrorf("%s", "CKenoDisplayPanel::Create: Unable to load panel data.");
    }
    if (!script->ExitDataChunk())
        return xErrorf("%s", "CKenoDisplayPanel::Create: Couldn't exit data chunk.");
    // A box reaching out of the picture would be read and drawn out of it.
    const long width = static_cast<long>(target->width);
    const long height = static_cast<long>(target->height);
    // With a target 640 wide and a box 100 wide, x may be at most 540. An empty box is refused as
    // well.
    if (box[0] < 0 || box[1] < 0 || box[2] <= 0 || box[3] <= 0 || box[0] > width - box[2]
        || box[1] > height - box[3])
        return xErrorf("%s", "CKenoDisplayPanel::Create: Unable to load panel data.");
    if (!m_font.Create(fontName, script, fontValue))
        return xErrorf("%s", "CKenoDisplayPanel::Create: Unable to create digits.");
    m_font.SetPrintOrientation(alignment);
    m_x = box[0];
    m_y = box[1];
    m_width = box[2];
    m_height = box[3];
    // Both copies take the target's own format, so that they go back into
    // it unchanged.
    m_background = std::make_unique<CBitmap>();
    m_scratch = std::make_unique<CBitmap>();
    // Targets below 15 bits a pixel are refused, as the copies are made from the target's red,
    // green and blue layout.
    for (CBitmap* copy : { m_background.get(), m_scratch.get() })
        if (target->depth < 15
            || !copy->CreateRGB(m_width, m_height, target->depth, target->redBits, target->greenBits,
                target->blueBits, target->redShift, target->greenShift, target->blueShift, 0)) {
            Destroy();
            return xErrorf("%s", "CKenoDisplayPanel::Create: Unable to allocate backgroundbitmap.");
        }
    // Whatever the target shows now becomes the background for good, so the box must not hold
    // printed text at this point.
    m_background->Blt(target, m_x, m_y, 0, 0, m_width, m_height, 0, 0, 0);
    m_target = target;
    // Set last: until then Clear, Print and MoveTo return without drawing.
    m_made = true;
    return 1;
}

void CKenoDisplayPanel::Destroy()
{
    m_made = false;
    m_target = nullptr;
    m_background.reset();
    m_scratch.reset();
    m_font.Destroy();
    m_text.clear();
    m_changed = false;
}

void CKenoDisplayPanel::Clear()
{
    if (!m_made)
        return;
    m_text.clear();
    m_target->Blt(m_background.get(), 0, 0, m_x, m_y, m_width, m_height, 0, 0, 0);
    m_changed = true;
}

void CKenoDisplayPanel::Print(const std::string& text)
{
    // A repeated text leaves the changed flag alone, so callers can print in every frame.
    if (!m_made || text == m_text)
        return;
    if (text.empty()) {
        Clear();
        return;
    }
    m_text = text;
    // Printed on a copy of the background the size of the box: a text too
    // wide or too long is cut at the box.
    m_scratch->Blt(m_background.get(), 0, 0, 0, 0, m_width, m_height, 0, 0, 0);
    // The scratch bitmap is exactly the box, so the text starts at its corner and not at the
    // panel's place in the target.
    const TPoint at { 0, 0 };
    m_font.Print(m_scratch.get(), &at, static_cast<unsigned long>(m_width), m_font.GetSpacing(), m_text.c_str(), 0);
    m_target->Blt(m_scratch.get(), 0, 0, m_x, m_y, m_width, m_height, 0, 0, 0);
    m_changed = true;
}

long CKenoDisplayPanel::MoveTo(long x, long y)
{
    if (!m_made || x < 0 || y < 0 || x > static_cast<long>(m_target->width) - m_width
        || y > static_cast<long>(m_target->height) - m_height)
        return 0;
    m_x = x;
    m_y = y;
    // Read from the target as it stands, so the picture at the new place must be restored before
    // the call, above all where it overlaps the old box.
    m_background->Blt(m_target, m_x, m_y, 0, 0, m_width, m_height, 0, 0, 0);
    // Print skips a text equal to the one held, so the text is set aside and the member emptied to
    // force the drawing.
    const std::string text = m_text;
    m_text.clear();
    Print(text);
    // Needed for an empty panel, where Print returns early.
    m_changed = true;
    return 1;
}

bool CKenoDisplayPanel::TakeChanged()
{
    const bool changed = m_changed;
    m_changed = false;
    return changed;
}
