#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// Weak references to windows and controls. The GUI calls out from the middle
// of its work (a control's event reaches a program callback, which may
// remove, destroy and delete the very window and control that raised it);
// code that goes on afterwards first asks whether its object still lives.
//
//   TGuiRef self(m_life);
//   SendEvent(...);
//   if (!self.Alive())
//       return 1;          // this is gone: touch nothing
//
// Each window and control holds one CGuiLife. Asking is one compare of a
// counter while nothing died since the reference was taken; only after a
// death is the registry of living objects consulted (by address and serial,
// so that a new object at a freed address does not pass for the old one).

#include <cstdint>

class CGuiLife {
public:
    CGuiLife();
    ~CGuiLife();
    CGuiLife(const CGuiLife&) = delete;
    CGuiLife& operator=(const CGuiLife&) = delete;

    uint64_t Serial() const { return m_serial; }

private:
    uint64_t m_serial;
};

// Deaths so far in the process.
uint64_t xGuiDeaths();
// Whether the object with that address and serial still lives.
bool xGuiLives(const CGuiLife* life, uint64_t serial);

struct TGuiRef {
    TGuiRef() = default;
    explicit TGuiRef(const CGuiLife& life)
        : object(&life)
        , serial(life.Serial())
        , deaths(xGuiDeaths())
    {
    }
    bool Alive() const { return object && (deaths == xGuiDeaths() || xGuiLives(object, serial)); }

    const CGuiLife* object = nullptr;
    uint64_t serial = 0;
    uint64_t deaths = 0;
};

COREKIT_PUBLIC_END
