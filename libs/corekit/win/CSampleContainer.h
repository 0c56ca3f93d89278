#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A game's set of sound effects addressed by number, optionally played as a
// timed sequence of numbers with a gap between the sounds. Volumes run from
// 0 to 255, pans from -128 (left) to 127 (right).

#include <cstdint>

#include "corekit/CAvlBinaryTree.h"

class CMilesSample;

class CSampleContainerItem {
public:
    // Takes over the sample.
    CSampleContainerItem(CMilesSample* sample, unsigned long id);
    virtual ~CSampleContainerItem();
    CSampleContainerItem(const CSampleContainerItem&) = delete;
    CSampleContainerItem& operator=(const CSampleContainerItem&) = delete;

    unsigned long GetID() const { return m_ulID; }
    void SetID(unsigned long id) { m_ulID = static_cast<uint32_t>(id); }
    CMilesSample* GetSample() const { return m_pSample; }

private:
    CMilesSample* m_pSample;
    uint32_t m_ulID;
};

class CSampleContainer {
public:
    explicit CSampleContainer(unsigned long sequenceGapMs);
    // Stops every sample and deletes them all.
    virtual ~CSampleContainer();
    CSampleContainer(const CSampleContainer&) = delete;
    CSampleContainer& operator=(const CSampleContainer&) = delete;

    // An id already loaded keeps its first sound (1, the file is not looked at).
    long Load(unsigned long id, const char* file);
    // A disabled set answers 1 and plays nothing; an unknown id 0.
    long Play(unsigned long id, int loop, int wait);
    long IsPlaying(unsigned long id);
    long Stop(unsigned long id);
    // Plays the ids one after another, the gap between them; the list ends
    // with -1 and is not copied: the caller keeps it alive while it runs.
    long StartSequence(long* ids);
    // Called once per pass while the game waits: 1 when the sequence is over.
    long PlaySequence();
    long Enable(int enabled);
    int IsEnabled() const { return m_bEnabled; }
    long SetPan(short pan);
    short GetPan() const { return m_sPan; }
    long SetVolume(long volume);
    long GetVolume() const { return m_lVolume; }
    CMilesSample* FindSample(unsigned long id);

    // The gap deadline, shared by every container of the process (0: none).
    static uint32_t m_ulGapDeadline;

private:
    static long CompareItems(void* key, void* value);
    template <class Fn> void ForEachSample(Fn fn);

    CAvlBinaryTree m_tree;  // of CSampleContainerItem
    uint32_t m_ulSequenceGap;
    long* m_plSequence;
    long m_lSequenceIndex;
    int16_t m_sPan;
    int m_bEnabled;
    long m_lVolume;
};

COREKIT_PUBLIC_END
