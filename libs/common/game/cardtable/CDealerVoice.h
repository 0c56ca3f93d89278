#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The dealer's spoken calls at a card table: the samples of one call sound
// one after another, with the sample set's gap between them. The dealer
// speaks one call at a time: a call asked for while another still sounds
// replaces it (the sound playing stops), so two calls never overlap; a
// table step that must not cut a call short waits for Over first.

#include <vector>

class CSampleContainer;

class CDealerVoice {
public:
    // samples may be null (no sound device, no music object): every call is
    // then over as soon as it is asked for.
    explicit CDealerVoice(CSampleContainer* samples = nullptr) : m_samples(samples) {}

    void SetSamples(CSampleContainer* samples);
    // Starts the call; an empty call stops the one sounding. 0 when nothing
    // sounds (no samples, an empty call).
    long Say(const std::vector<long>& ids);
    // Once per pass while a step waits: 1 when no call sounds any more.
    long Over();
    // Silences the call at once (a table that closes, a round replayed).
    void Stop();
    // The call still sounding (empty when none).
    std::vector<long> Call() const;

private:
    CSampleContainer* m_samples;
    // The call with its closing -1: the sample set walks it while it sounds.
    std::vector<long> m_call;
};

COMMON_PUBLIC_END
