// Sound effects and their clones.
#include "corekit/win/CMilesSample.h"

#include <algorithm>

#include "corekit/ansi/xMemory.h"
#include "corekit/win/CMilesFile.h"
#include "corekit/xHandler.h"

// The list carries its own cursor, moved by First and Next, so one walk must finish before another
// begins.
CLList CMilesSample::m_listOtherInstances;

CMilesSample::CMilesSample(const char* file, const char* kitFolder)
    : CMiles(kitFolder, 1)
    , m_hSample(nullptr)
    , m_bOK(0)
    , m_bClone(false)
    , m_pSource(nullptr)
{
    // A constructor cannot return the result of the load; callers learn it from SampleOK.
    if (file)
        Load(file);
}

CMilesSample::CMilesSample(CMilesSample* source)
    : CMiles(nullptr, 1)
    , m_hSample(nullptr)
    , m_bOK(0)
    , m_bClone(true)
    , m_pSource(source)
{
    // Each early return leaves m_bOK at 0. Start checks that through SampleOK and deletes such a
    // clone.
    if (!source || !m_bWaveDeviceOK || !IsBound())
        return;
    m_pMilesFile->Clone(source->m_pMilesFile);
    m_hSample = AIL_allocate_sample_handle(m_hDigDriver);
    if (!m_hSample)
        return;
    AIL_init_sample(m_hSample);
    if (!m_pMilesFile->GetImage() || !AIL_set_sample_file(m_hSample, m_pMilesFile->GetImage(), -1)) {
        AIL_release_sample_handle(m_hSample);
        m_hSample = nullptr;
        return;
    }
    // Has to come before the two calls below, as SetVolume and SetPan do nothing while m_bOK is 0.
    // The getters double and the setters halve, so the clone ends up with exactly the kit values
    // of its source.
    m_bOK = m_bWaveDeviceOK;
    SetVolume(source->GetVolume());
    SetPan(source->GetPan());
}

CMilesSample::~CMilesSample()
{
    // A clone going away must not take the other clones with it: it is
    // deleted by the walk of the clone list itself.
    if (!m_bClone)
        RemoveOtherInstances(0);
    Free();
}

void CMilesSample::Free()
{
    // The handle is released before the image is unloaded, because the sample was set up to play
    // from that image.
    if (m_hSample && IsBound())
        AIL_release_sample_handle(m_hSample);
    m_hSample = nullptr;
    if (m_pMilesFile)
        m_pMilesFile->Unload();
    m_bOK = 0;
}

long CMilesSample::Load(const char* file)
{
    if (!m_bWaveDeviceOK || !IsBound())
        return 0;
    // Only finished clones are cleared; those still sounding play on while this sample gets its
    // new file.
    RemoveOtherInstances(1);
    Free();
    if (!CMiles::Load(file)) {
        // Each failure goes through Free, so a failed load leaves no handle, no image and m_bOK at
        // 0. The sound loaded before is gone as well.
        Free();
        return 0;
    }
    m_hSample = AIL_allocate_sample_handle(m_hDigDriver);
    if (!m_hSample) {
        Free();
        return 0;
    }
    AIL_init_sample(m_hSample);
    if (!AIL_set_sample_file(m_hSample, m_pMilesFile->GetImage(), -1)) {
        Free();
        return 0;
    }
    m_bOK = m_bWaveDeviceOK;
    return 1;
}

long CMilesSample::Start(int loop, int wait)
{
    if (!m_bOK)
        return 0;
    // Finished clones are cleared at every start, which keeps the list from growing with each
    // overlapping sound.
    RemoveOtherInstances(1);
    if (!IsPlaying()) {
        // Count 0 makes the kit repeat without end. With loop 0 the count set earlier through
        // SetLoopCount stays in force.
        if (loop)
            AIL_set_sample_loop_count(m_hSample, 0);
        AIL_start_sample(m_hSample);
        if (wait && !loop)
            while (IsPlaying())
                xHandler();
        return 1;
    }
    // Reached only while this sample is still sounding, so the new start goes to a clone with a
    // handle of its own.
    CMilesSample* clone = XNEW(CMilesSample(this));
    if (!clone->SampleOK()) {
        delete clone;
        return 0;
    }
    // The clone is started before it enters the list. Its own Start first sweeps out clones that
    // are not playing, and it would delete itself if it were already listed.
    long result = clone->Start(loop, wait);
    // The list is what later deletes the clone. If it cannot be added, the clone is deleted at
    // once and the start counts as failed.
    if (!m_listOtherInstances.InsertLast(clone)) {
        delete clone;
        return 0;
    }
    return result;
}

void CMilesSample::RemoveOtherInstances(int finishedOnly)
{
    m_listOtherInstances.First();
    while (m_listOtherInstances.Exists()) {
        auto* clone = static_cast<CMilesSample*>(m_listOtherInstances.Get());
        // A playing clone is stepped over with Next. After a Delete there is no Next, as the loop
        // relies on the cursor then standing on the following entry.
        if (finishedOnly && clone->IsPlaying()) {
            m_listOtherInstances.Next();
            continue;
        }
        // Unlinked before it is deleted, so that nothing reached from the
        // destructor can meet it in the list.
        m_listOtherInstances.Delete(1);
        if (!finishedOnly)
            clone->Stop();
        delete clone;
    }
}

void CMilesSample::StopClones()
{
    for (m_listOtherInstances.First(); m_listOtherInstances.Exists(); m_listOtherInstances.Next()) {
        auto* clone = static_cast<CMilesSample*>(m_listOtherInstances.Get());
        // The list holds the clones of all samples, so they are picked by their source. They stay
        // in the list, which keeps this walk simple.
        if (clone->m_pSource == this)
            clone->Stop();
    }
}

long CMilesSample::Pause()
{
    if (!m_bOK)
        return 0;
    AIL_stop_sample(m_hSample);
    return 1;
}

long CMilesSample::Resume()
{
    if (!m_bOK)
        return 0;
    AIL_resume_sample(m_hSample);
    return 1;
}

long CMilesSample::Stop()
{
    if (!m_bOK)
        return 0;
    // Ends the sound, where Pause uses AIL_stop_sample so that Resume can go on from the same
    // place.
    AIL_end_sample(m_hSample);
    return 1;
}

long CMilesSample::IsPlaying()
{
    // Asks the kit, so a paused sample counts as not playing: the next Start restarts it instead
    // of making a clone.
    return m_bOK && AIL_sample_status(m_hSample) == AIL_STATUS_PLAYING ? 1 : 0;
}

long CMilesSample::GetStatus()
{
    return m_hSample ? static_cast<long>(AIL_sample_status(m_hSample)) : 0;
}

long CMilesSample::SetVolume(long volume)
{
    if (!m_bOK)
        return 0;
    // Halves the caller's scale to the kit's 0 to 127: 200 becomes 100, and 300 is cut to 127.
    AIL_set_sample_volume(m_hSample, static_cast<int32_t>(std::clamp(volume / 2, 0L, 127L)));
    return 1;
}

long CMilesSample::GetVolume()
{
    return m_hSample ? AIL_sample_volume(m_hSample) * 2 : 0;
}

long CMilesSample::SetPan(long pan)
{
    if (!m_bOK)
        return 0;
    // Moves -128 to 127 onto the kit's 0 to 127: -128 gives 0, 0 gives 64 and 127 gives 127.
    AIL_set_sample_pan(m_hSample, static_cast<int32_t>(std::clamp((pan + 128) / 2, 0L, 127L)));
    return 1;
}

long CMilesSample::GetPan()
{
    // Reverses SetPan except for the bit lost in halving: a pan of 127 is read back as 126.
    return m_hSample ? AIL_sample_pan(m_hSample) * 2 - 128 : 0;
}

long CMilesSample::SetLoopCount(long count)
{
    if (!m_bOK)
        return 0;
    // Counts below -1 become 1, while -1 and 0 reach the kit unchanged.
    if (count < -1)
        count = 1;
    AIL_set_sample_loop_count(m_hSample, static_cast<int32_t>(std::min(count, static_cast<long>(INT32_MAX))));
    return 1;
}

long CMilesSample::GetLoopCount()
{
    return m_hSample ? AIL_sample_loop_count(m_hSample) : 0;
}

long CMilesSample::GetPosition()
{
    if (!m_hSample)
        return 0;
    // Set to 0 beforehand, since the kit reports through these two; only the current position is
    // returned.
    int32_t total = 0, current = 0;
    AIL_sample_ms_position(m_hSample, &total, &current);
    return current;
}

long CMilesSample::SetPosition(long ms)
{
    if (!m_hSample)
        return 0;
    AIL_set_sample_ms_position(m_hSample, static_cast<int32_t>(std::clamp(ms, 0L, static_cast<long>(INT32_MAX))));
    return 1;
}
