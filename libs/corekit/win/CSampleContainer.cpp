// Sets of sound effects and their timed sequences.
#include "corekit/win/CSampleContainer.h"

#include <new>
#include <vector>

#include "corekit/ansi/xMemory.h"
#include "corekit/win/CMilesSample.h"
#include "corekit/xHandler.h"

// Keeps sound effects in a tree ordered by id, where an item owns its sample, and plays them
// singly or as a timed list. Load fills the tree and FindSample serves the calls by id, while
// Enable, SetPan and SetVolume reach the samples through ForEachSample. A sequence begins with
// StartSequence and moves on only while PlaySequence is polled; its gap deadline is static, so
// sequences in different containers share it.
uint32_t CSampleContainer::m_ulGapDeadline = 0;

CSampleContainerItem::CSampleContainerItem(CMilesSample* sample, unsigned long id)
    : m_pSample(sample)
    , m_ulID(static_cast<uint32_t>(id))
{
}

CSampleContainerItem::~CSampleContainerItem()
{
    delete m_pSample;
}

CSampleContainer::CSampleContainer(unsigned long sequenceGapMs)
    : m_tree(CompareItems)
    , m_ulSequenceGap(static_cast<uint32_t>(sequenceGapMs))
    , m_plSequence(nullptr)
    , m_lSequenceIndex(0)
    , m_sPan(0)
    , m_bEnabled(1)
    , m_lVolume(255)
{
}

// The pointers are gathered first so that the items can still be reached once the tree is gone:
// samples are stopped, the tree is deleted, then the items delete their samples.
CSampleContainer::~CSampleContainer()
{
    std::vector<CSampleContainerItem*> items;
    for (m_tree.FullTraversal_Init(); m_tree.FullTraversal_Exists(); m_tree.FullTraversal_Next())
        items.push_back(static_cast<CSampleContainerItem*>(m_tree.FullTraversal_Get()));
    m_tree.FullTraversal_Exit();
    for (CSampleContainerItem* item : items)
        if (item->GetSample())
            item->GetSample()->Stop();
    m_tree.DeleteTree();
    for (CSampleContainerItem* item : items)
        delete item;
}

long CSampleContainer::CompareItems(void* key, void* value)
{
    // Comparing instead of subtracting keeps large unsigned ids from overflowing; the larger key
    // gives -1, so key 5 against value 3 yields -1.
    unsigned long first = static_cast<CSampleContainerItem*>(key)->GetID();
    unsigned long second = static_cast<CSampleContainerItem*>(value)->GetID();
    if (first == second)
        return 0;
    return second < first ? -1 : 1;
}

template <class Fn> void CSampleContainer::ForEachSample(Fn fn)
{
    for (m_tree.FullTraversal_Init(); m_tree.FullTraversal_Exists(); m_tree.FullTraversal_Next()) {
        auto* item = static_cast<CSampleContainerItem*>(m_tree.FullTraversal_Get());
        if (item->GetSample())
            fn(item->GetSample());
    }
    m_tree.FullTraversal_Exit();
}

CMilesSample* CSampleContainer::FindSample(unsigned long id)
{
    // A stack item serves as the search key; its null sample makes the destructor's delete do
    // nothing.
    CSampleContainerItem key(nullptr, id);
    void* found = nullptr;
    if (!m_tree.Find(&key, found) || !found)
        return nullptr;
    return static_cast<CSampleContainerItem*>(found)->GetSample();
}

long CSampleContainer::Load(unsigned long id, const char* file)
{
    if (!file)
        return 0;
    CSampleContainerItem key(nullptr, id);
    if (m_tree.Includes(&key))
        return 1;
    CMilesSample* sample = XNEW(CMilesSample(nullptr, nullptr));
    CSampleContainerItem* item = XNEW(CSampleContainerItem(sample, id));
    // The item already owns the sample, so deleting the item on failure frees both.
    if (!sample->Load(file)) {
        delete item;
        return 0;
    }
    sample->SetPan(m_sPan);
    sample->SetVolume(m_lVolume);
    if (!m_tree.AddItem(item)) {
        delete item;
        return 0;
    }
    return 1;
}

long CSampleContainer::Play(unsigned long id, int loop, int wait)
{
    if (!m_bEnabled)
        return 1;
    CMilesSample* sample = FindSample(id);
    if (!sample)
        return 0;
    sample->Start(loop, wait);
    return 1;
}

long CSampleContainer::IsPlaying(unsigned long id)
{
    CMilesSample* sample = FindSample(id);
    return sample ? sample->IsPlaying() : 0;
}

long CSampleContainer::Stop(unsigned long id)
{
    CMilesSample* sample = FindSample(id);
    return sample ? sample->Stop() : 0;
}

long CSampleContainer::StartSequence(long* ids)
{
    if (!ids)
        return 0;
    m_plSequence = ids;
    m_lSequenceIndex = 0;
    Play(static_cast<unsigned long>(ids[0]), 0, 0);
    return 1;
}

long CSampleContainer::PlaySequence()
{
    if (!m_plSequence || m_plSequence[m_lSequenceIndex] == -1)
        return 1;
    CMilesSample* sample = FindSample(static_cast<unsigned long>(m_plSequence[m_lSequenceIndex]));
    if (!sample)
        return 1;
    if (sample->IsPlaying())
        return 0;
    uint32_t now = static_cast<uint32_t>(xGetTime());
    if (m_ulGapDeadline == 0)
        m_ulGapDeadline = now + m_ulSequenceGap;
    // The signed difference also holds when the 32-bit clock wraps. With a gap of 200 and the
    // sound first seen ended at 1000, the deadline is 1200: a clock of 1199 gives -1 and waits,
    // 1200 gives 0 and goes on.
    if (static_cast<int32_t>(now - m_ulGapDeadline) < 0)
        return 0;
    m_ulGapDeadline = 0;
    ++m_lSequenceIndex;
    long next = m_plSequence[m_lSequenceIndex];
    if (next == -1)
        return 1;
    // An id that is not loaded ends the sequence with 1; for a disabled set Play answers 1, so the
    // sequence keeps stepping silently.
    return Play(static_cast<unsigned long>(next), 0, 0) ? 0 : 1;
}

long CSampleContainer::Enable(int enabled)
{
    m_bEnabled = enabled;
    if (!enabled)
        ForEachSample([](CMilesSample* s) {
            s->Stop();
            s->StopClones();
        });
    return 1;
}

long CSampleContainer::SetPan(short pan)
{
    if (pan == m_sPan)
        return 1;
    // Stored as well as applied, because Load gives this value to samples added later.
    m_sPan = pan;
    ForEachSample([pan](CMilesSample* s) { s->SetPan(pan); });
    return 1;
}

long CSampleContainer::SetVolume(long volume)
{
    if (volume == m_lVolume)
        return 1;
    m_lVolume = volume;
    ForEachSample([volume](CMilesSample* s) { s->SetVolume(volume); });
    return 1;
}
