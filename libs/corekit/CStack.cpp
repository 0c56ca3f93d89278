/*
 * Keeps last-in, first-out order by adding and removing at the head of a linked list.
 */
#include "corekit/CStack.h"

CStack::~CStack()
{
    m_list.KillAll();
}

long CStack::Push(void* data)
{
    return m_list.InsertFirst(data, 0);
}

void* CStack::Pop()
{
    // Get and Delete name no node, so First has to come before them.
    if (!m_list.First())
        return nullptr;
    void* data = m_list.Get();
    m_list.Delete(1);
    return data;
}

void* CStack::Top()
{
    return m_list.First() ? m_list.Get() : nullptr;
}

void CStack::DeleteAll()
{
    m_list.KillAll();
}
