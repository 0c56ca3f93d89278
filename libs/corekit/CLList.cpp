/*
 * Holds the out-of-line half of a doubly linked list whose edits act around one movable current
 * node. Inserts obtain a node first, new or handed in, and only then link it, so a failed
 * allocation leaves the list unchanged. The link helpers and Unlink keep both ends and the count
 * in step, while their callers decide which node is current. Searches move that current node too,
 * so a lookup followed by an insert or a delete acts where the lookup stopped.
 */
#include "corekit/CLList.h"

#include <cstring>
#include <new>
#include <utility>

#include "corekit/SGlobals.h"
#include "corekit/ansi/xMemory.h"
#include "corekit/xNodePool.h"

namespace {

using TListNodes = TNodePool<sizeof(CNode)>;

} // namespace

CNode* xAllocListNode()
{
    return static_cast<CNode*>(TListNodes::Alloc(&SGlobals::listNodePool));
}

void xFreeListNode(CNode* node)
{
    TListNodes::Free(&SGlobals::listNodePool, node);
}

CLList::CLList()
    : m_count(0)
    , m_currIndex(0)
    , m_first(nullptr)
    , m_last(nullptr)
    , m_curr(nullptr)
    , m_saved()
    , m_savedCount(0)
{
}

CLList::~CLList()
{
    KillAll();
}

// Leaves the current index as it was; only the current node moves.
void* CLList::Get(unsigned long i)
{
    CNode* node = m_first;
    for (unsigned long n = 0; node && n < i; ++n)
        node = node->next;
    m_curr = node;
    return node ? node->data : nullptr;
}

// Saves nest as a stack, so each successful Push is undone by the latest matching Pop. A saved
// node must stay in the list until then, since only its pointer is kept.
long CLList::Push()
{
    if (m_savedCount >= kMaxSavedPositions)
        return 0;
    m_saved[m_savedCount++] = { m_currIndex, m_curr };
    return 1;
}

long CLList::Pop()
{
    if (m_savedCount <= 0)
        return 0;
    const TSavedPosition& saved = m_saved[--m_savedCount];
    m_currIndex = saved.index;
    m_curr = saved.node;
    return 1;
}

// The links stay unset here; the Link helpers fill in both.
CNode* CLList::NewNode(void* data)
{
    CNode* node = xAllocListNode();
    if (node)
        node->data = data;
    return node;
}

void CLList::LinkFirst(CNode* node)
{
    node->prev = nullptr;
    node->next = m_first;
    if (m_first)
        m_first->prev = node;
    else
        m_last = node;
    m_first = node;
    ++m_count;
}

void CLList::LinkBefore(CNode* node, CNode* before)
{
    node->next = before;
    // Must be read before before->prev is overwritten below, or the node in front would be lost.
    node->prev = before->prev;
    if (before->prev)
        before->prev->next = node;
    else
        m_first = node;
    before->prev = node;
    ++m_count;
}

void CLList::Unlink(CNode* node)
{
    if (node->prev)
        node->prev->next = node->next;
    else
        m_first = node->next;
    if (node->next)
        node->next->prev = node->prev;
    else
        m_last = node->prev;
    node->next = nullptr;
    node->prev = nullptr;
    --m_count;
}

short CLList::InsertFirst(void* data, long isNode)
{
    CNode* node = TakeNode(data, isNode);
    if (!node)
        return 0;
    // Taken before linking, because afterwards m_first is never null.
    const bool wasEmpty = m_first == nullptr;
    LinkFirst(node);
    if (wasEmpty)
        m_curr = node;
    ++m_currIndex;
    return 1;
}

short CLList::InsertBefore(void* data, long isNode)
{
    CNode* node = TakeNode(data, isNode);
    if (!node)
        return 0;
    if (!m_first) {
        LinkLast(node);
        m_curr = node;
    } else if (m_curr) {
        LinkBefore(node, m_curr);
    } else {
        // No current node to stand before: the node goes to the end.
        LinkLast(node);
    }
    ++m_currIndex;
    return 1;
}

long CLList::IfNotInsertFirst(void* data)
{
    return IsItemInList(data) ? 1 : InsertFirst(data, 0);
}

long CLList::IfNotInsertLast(void* data)
{
    return IsItemInList(data) ? 1 : InsertLast(data, 0);
}

long CLList::IfNotInsertBefore(void* data)
{
    return IsItemInList(data) ? 1 : InsertBefore(data, 0);
}

// A failed search leaves no current node, so an absent pointer is added at the end and becomes
// current.
long CLList::IfNotInsertAfter(void* data)
{
    return IsItemInList(data) ? 1 : InsertAfter(data, 0);
}

long CLList::IsItemInList(void* data)
{
    CNode* node = m_first;
    while (node && node->data != data)
        node = node->next;
    m_curr = node;
    return node ? 1 : 0;
}

short CLList::ItemExists(void* data)
{
    return static_cast<short>(IsItemInList(data));
}

// With nodes A B C D E, current D at index 3 and n 2, 5 - 3 leaves room for the run and the order
// becomes D E A B C.
long CLList::MoveFirst(long n)
{
    if (!m_curr || m_curr == m_first || n < 1)
        return 0;
    if (static_cast<long>(m_count) - static_cast<long>(m_currIndex) < n)
        return 0;
    // The index is only as exact as the caller's walk: make sure the run
    // really holds n nodes before anything is moved.
    CNode* runLast = m_curr;
    for (long i = 1; i < n; ++i) {
        runLast = runLast->next;
        if (!runLast)
            return 0;
    }
    CNode* runFirst = m_curr;
    // Cut the run out (it is not at the front, so runFirst has a previous node).
    runFirst->prev->next = runLast->next;
    if (runLast->next)
        runLast->next->prev = runFirst->prev;
    else
        m_last = runFirst->prev;
    // And put it in front.
    runFirst->prev = nullptr;
    runLast->next = m_first;
    m_first->prev = runLast;
    m_first = runFirst;
    m_curr = m_first;
    m_currIndex = 0;
    return 1;
}

CNode* CLList::RemoveNode()
{
    CNode* node = m_curr;
    if (!node)
        return nullptr;
    // Chosen before Unlink, which clears the node's links.
    m_curr = node->next ? node->next : node->prev;
    Unlink(node);
    return node;
}

void CLList::Forget()
{
    m_first = m_last = m_curr = nullptr;
    m_count = 0;
    m_currIndex = 0;
    m_savedCount = 0;
}

// With freeNode other than 1 the node is only unlinked, so the caller must already hold its
// pointer.
short CLList::Delete(long freeNode)
{
    CNode* node = RemoveNode();
    if (!node)
        return 0;
    if (freeNode == 1)
        xFreeListNode(node);
    return m_count > 0 ? 1 : 0;
}

short CLList::DeleteData()
{
    if (!m_curr || !m_curr->data)
        return 0;
    xFreeMem(m_curr->data, __FILE__, __LINE__);
    m_curr->data = nullptr;
    return 1;
}

// Removes only the first node holding this pointer; duplicates stay. Also returns 0 when the
// removed node was the last one left.
short CLList::DeleteItem(void* data)
{
    if (!IsItemInList(data))
        return 0;
    return Delete(1);
}

void CLList::KillAll()
{
    CNode* node = m_first;
    while (node) {
        // Read before the node goes back to the pool.
        CNode* next = node->next;
        xFreeListNode(node);
        node = next;
    }
    m_first = nullptr;
    m_last = nullptr;
    m_curr = nullptr;
    m_count = 0;
    m_currIndex = 0;
    // Saved positions would point at freed nodes.
    m_savedCount = 0;
}

// Each block must be held by one node only, since every non-null pointer is freed as it is met.
void CLList::KillAllData()
{
    for (CNode* node = m_first; node; node = node->next) {
        if (node->data) {
            xFreeMem(node->data, __FILE__, __LINE__);
            node->data = nullptr;
        }
    }
    KillAll();
}
