#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// A stack of untyped pointers on a CLList whose first node is the top. The
// stack does not own what it holds.

#include "corekit/CLList.h"

class CStack {
public:
    CStack() = default;
    ~CStack();
    CStack(const CStack&) = delete;
    CStack& operator=(const CStack&) = delete;

    // 0 when no list node is available.
    long Push(void* data);
    // The top's data, removed; null when empty.
    void* Pop();
    // The top's data, kept; null when empty.
    void* Top();
    long IsEmpty() const { return m_list.GetNumNodes() == 0 ? 1 : 0; }
    void DeleteAll();

private:
    CLList m_list;
};

COREKIT_PUBLIC_END
