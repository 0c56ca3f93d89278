#include "common/game/cardtable/CDealerVoice.h"

#include "corekit/win/CSampleContainer.h"

void CDealerVoice::SetSamples(CSampleContainer* samples)
{
    Stop();
    m_samples = samples;
}

long CDealerVoice::Say(const std::vector<long>& ids)
{
    Stop();
    if (!m_samples || ids.empty())
        return 0;
    m_call = ids;
    m_call.push_back(-1);
    if (!m_samples->StartSequence(m_call.data())) {
        m_call.clear();
        return 0;
    }
    return 1;
}

long CDealerVoice::Over()
{
    if (m_call.empty())
        return 1;
    if (!m_samples || m_samples->PlaySequence()) {
        m_call.clear();
        return 1;
    }
    return 0;
}

void CDealerVoice::Stop()
{
    if (m_call.empty())
        return;
    if (m_samples) {
        for (long id : m_call)
            if (id >= 0)
                m_samples->Stop(static_cast<unsigned long>(id));
        // The set keeps walking the list it was given: it gets one that
        // lives as long as the program.
        static long s_silence[] = { -1 };
        m_samples->StartSequence(s_silence);
    }
    // The gap the old call was waiting out belongs to it.
    CSampleContainer::m_ulGapDeadline = 0;
    m_call.clear();
}

std::vector<long> CDealerVoice::Call() const
{
    if (m_call.empty())
        return {};
    return std::vector<long>(m_call.begin(), m_call.end() - 1);
}
