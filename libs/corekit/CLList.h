#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// The framework's one collection: a doubly linked list of untyped pointers
// with a built-in current position, walked with First / Exists / Get / Next:
//
//   for (list.First(); list.Exists(); list.Next())
//       use(list.Get());
//
// The list never owns the data it holds (only KillAllData and DeleteData free
// data, with xFreeMem). Its nodes come from the process's list node pool.
//
// The current index is bookkeeping, not a lookup: First sets 0, Next adds 1,
// Prev subtracts 1, Last sets the count, InsertFirst and InsertBefore add 1;
// nothing else changes it. It is exact only on a walk from First.

#include <cstdint>
#include <utility>

struct CNode {
    CNode* next;
    CNode* prev;
    void* data;
};

class CLList {
public:
    static constexpr int kMaxSavedPositions = 32;

    CLList();
    ~CLList();
    CLList(const CLList&) = delete;
    CLList& operator=(const CLList&) = delete;

    long GetNumNodes() const { return m_count; }
    long GetCurrNodeNr() const { return m_currIndex; }

    // The steps and the two inserts a document makes of every item are
    // inline: a walk or a build is mostly these.
    short First()
    {
        m_curr = m_first;
        m_currIndex = 0;
        return m_first ? 1 : 0;
    }
    short Last()
    {
        m_curr = m_last;
        m_currIndex = m_count;
        return m_last ? 1 : 0;
    }
    short Next()
    {
        if (!m_curr)
            return 0;
        m_curr = m_curr->next;
        ++m_currIndex;
        return m_curr ? 1 : 0;
    }
    short Prev()
    {
        if (!m_curr)
            return 0;
        m_curr = m_curr->prev;
        --m_currIndex;
        return m_curr ? 1 : 0;
    }
    short Exists() const { return m_curr ? 1 : 0; }
    // Makes a node of this list (or none) current with the index a walk by
    // the steps would have given it, for a walk that follows the nodes'
    // links itself.
    void SetCurrent(CNode* node, long index)
    {
        m_curr = node;
        m_currIndex = static_cast<int32_t>(index);
    }
    void* Get() const { return m_curr ? m_curr->data : nullptr; }
    // Makes node i (from 0) current; null and no current node past the end.
    void* Get(unsigned long i);

    // Save / restore (index, current node); 32 positions at most.
    long Push();
    long Pop();

    // With isNode 1, data is a node taken out earlier (RemoveNode) that
    // already carries its data. InsertAfter makes the new node current; the
    // others keep the current node. Into an empty list the node becomes current.
    short InsertFirst(void* data, long isNode = 0);
    short InsertLast(void* data, long isNode = 0)
    {
        CNode* node = TakeNode(data, isNode);
        if (!node)
            return 0;
        const bool wasEmpty = m_first == nullptr;
        LinkLast(node);
        if (wasEmpty)
            m_curr = node;
        return 1;
    }
    short InsertBefore(void* data, long isNode = 0);
    short InsertAfter(void* data, long isNode = 0)
    {
        CNode* node = TakeNode(data, isNode);
        if (!node)
            return 0;
        if (m_curr)
            LinkAfter(node, m_curr);
        else
            LinkLast(node); // an empty list, or no current node: at the end
        m_curr = node;
        return 1;
    }
    long IfNotInsertFirst(void* data);
    long IfNotInsertLast(void* data);
    long IfNotInsertBefore(void* data);
    long IfNotInsertAfter(void* data);

    // Finds the node holding exactly this pointer and makes it current
    // (no current node when absent).
    long IsItemInList(void* data);
    short ItemExists(void* data);

    // Moves the run of n nodes starting at the current node to the front.
    long MoveFirst(long n);
    // Unlinks the current node and hands it to the caller; the next node, or
    // else the previous one, becomes current.
    CNode* RemoveNode();
    // Unlinks the current node and frees it when freeNode is 1 (never the
    // data). 0 when there was no current node or the list is now empty.
    short Delete(long freeNode = 1);
    short DeleteData();
    short DeleteItem(void* data);
    void KillAll();
    // Lets go of every node without freeing one, for nodes that belong to
    // their owner's memory (a document's arena); saved positions are dropped.
    void Forget();
    // Exchanges the nodes, the current position and the saved positions
    // with another list.
    void Swap(CLList& other)
    {
        std::swap(m_count, other.m_count);
        std::swap(m_currIndex, other.m_currIndex);
        std::swap(m_first, other.m_first);
        std::swap(m_last, other.m_last);
        std::swap(m_curr, other.m_curr);
        // Only the saved positions in use mean anything.
        const int32_t used = m_savedCount > other.m_savedCount ? m_savedCount : other.m_savedCount;
        for (int32_t i = 0; i < used; ++i)
            std::swap(m_saved[i], other.m_saved[i]);
        std::swap(m_savedCount, other.m_savedCount);
    }
    void KillAllData();

private:
    struct TSavedPosition {
        int32_t index;
        CNode* node;
    };

    CNode* TakeNode(void* data, long isNode) { return isNode == 1 ? static_cast<CNode*>(data) : NewNode(data); }
    static CNode* NewNode(void* data);
    void Unlink(CNode* node);
    void LinkFirst(CNode* node);
    void LinkLast(CNode* node)
    {
        node->next = nullptr;
        node->prev = m_last;
        if (m_last)
            m_last->next = node;
        else
            m_first = node;
        m_last = node;
        ++m_count;
    }
    void LinkBefore(CNode* node, CNode* before);
    void LinkAfter(CNode* node, CNode* after)
    {
        node->prev = after;
        node->next = after->next;
        if (after->next)
            after->next->prev = node;
        else
            m_last = node;
        after->next = node;
        ++m_count;
    }

    int32_t m_count;
    int32_t m_currIndex;
    CNode* m_first;
    CNode* m_last;
    CNode* m_curr;
    TSavedPosition m_saved[kMaxSavedPositions];
    int32_t m_savedCount;
};

// List nodes: from the globals' list node pool (made on first use), or from
// the system heap when there are no process globals.
CNode* xAllocListNode();
void xFreeListNode(CNode* node);

COREKIT_PUBLIC_END
