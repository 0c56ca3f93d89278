#pragma once
// A hold lamp of a poker reel machine: the lamp under a reel that says
// whether the reel is held. On the player's own machine it is the button
// that holds the reel; on a machine seen beside it, a plain picture.
//
// The lamp keeps the three pictures its control had when it was made: the
// released one (unlit, "HOLD"), the second one (lit, "HELD") and the
// disabled one (dark). A held lamp shows the two first swapped, so that it
// stands lit and a press shows it going out.
//
// Its looks:
//   kPressable  the lamp is a button that may be pressed, lit when held;
//   kShown      the held flag stands on a lamp that cannot be pressed (the
//               held reels of a second spin stay lit while the others run);
//   kOff        the lamp is dark (or, a plain picture, out of sight).
//
// Ownership: the control and its pictures are the window's; the lamp only
// points at them and never frees them.

class CControlBase;
class CBitmap;

class CMLSlotHoldLamp {
public:
    enum ELook : long { kPressable = 0, kShown = 1, kOff = 2 };

    // Takes the control's pictures; the lamp starts unheld, pressable, and
    // is then switched off. A control without the three pictures makes no
    // lamp (0).
    long Create(CControlBase* control);
    // The held flag; the pictures change only when it differs.
    void ShowHoldFlag(long held);
    // One of the looks; the control's state changes only when the look
    // does, so that a press in progress is never undone.
    void SetLook(long look);
    long IsHeld() const { return m_held; }
    long GetLook() const { return m_look; }
    long IsMade() const { return m_control != nullptr; }

private:
    void Apply();

    CControlBase* m_control = nullptr;
    CBitmap* m_unlit = nullptr;
    CBitmap* m_lit = nullptr;
    CBitmap* m_dark = nullptr;
    // A plain picture hides when off; a button is disabled.
    long m_offState = 0;
    long m_held = 0;
    long m_look = kPressable;
};
