#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// One sound effect played through the sound kit. A sample started while it
// still plays is not cut off: a clone sharing the decoded image plays
// alongside, and finished clones are cleared away by later loads and starts.
// Pans run from -128 (left) to 127 (right).

#include "corekit/CLList.h"
#include "corekit/win/CMiles.h"

class CMilesSample : public CMiles {
public:
    // Loads the file when one is given.
    CMilesSample(const char* file, const char* kitFolder);
    // A clone of the source: the same image, volume and pan.
    explicit CMilesSample(CMilesSample* source);
    // Stops and deletes every clone of the process (unless this is a clone
    // itself), then frees the sound.
    ~CMilesSample() override;

    long Load(const char* file) override;
    long Start(int loop, int wait) override;
    long Pause() override;
    long Resume() override;
    long Stop() override;
    long IsPlaying() override;
    long SetVolume(long volume) override;
    long SetLoopCount(long count) override;
    long GetStatus() override;
    long GetVolume() override;
    long GetLoopCount() override;
    long GetPosition() override;
    long SetPosition(long ms) override;
    long SetPan(long pan);
    long GetPan();
    long SampleOK() const { return m_bOK; }
    void Free();

    // With finishedOnly 1, deletes the clones that no longer play; with 0,
    // stops and deletes them all.
    static void RemoveOtherInstances(int finishedOnly);
    // Stops the clones started from this sample; they are cleared away
    // later like any finished clone.
    void StopClones();
    // The clones started for any sample of the process.
    static CLList m_listOtherInstances;

private:
    TAilSample* m_hSample;
    int m_bOK;
    bool m_bClone;
    // The sample a clone was made from.
    CMilesSample* m_pSource;
};

COREKIT_PUBLIC_END
