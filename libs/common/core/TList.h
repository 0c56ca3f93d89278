#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The framework's doubly linked list of owned objects: the info connection's
// server list and the installer's records are such lists.
//
// The list owns every object added to it and deletes it through its (virtual)
// destructor when its node is deleted; Detach and DetachAll hand objects back
// to the caller instead. The list keeps its own current node for searches and
// deletions. An iterator walks from the head:
//
//   for (TListIterator<T> it(list); it.IsValid(); it.Step())
//       use(it.Item());

template <class T> class TList {
public:
    struct TNode {
        TNode* next;
        TNode* prev;
        T* object; // owned
    };

    TList() = default;
    ~TList() { RemoveAll(); }
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    long GetCount() const { return m_count; }
    TNode* GetHead() const { return m_head; }
    TNode* GetTail() const { return m_tail; }
    TNode* GetCurrent() const { return m_current; }

    // Takes the object over as the new tail. In an empty list the node also
    // becomes the current one. Returns 1.
    long Add(T* object)
    {
        TNode* node = new TNode{nullptr, m_tail, object};
        if (m_tail)
            m_tail->next = node;
        else
            m_head = m_current = node;
        m_tail = node;
        ++m_count;
        return 1;
    }
    // Takes the object over as the new head. Returns 1.
    long AddFirst(T* object)
    {
        TNode* node = new TNode{m_head, nullptr, object};
        if (m_head)
            m_head->prev = node;
        else
            m_tail = m_current = node;
        m_head = node;
        ++m_count;
        return 1;
    }

    // Deletes the node and its object; current moves to the node's next node,
    // or to its previous one when it was the tail (wherever it stood before).
    // 0 for a null node.
    long Delete(TNode* node)
    {
        if (!node)
            return 0;
        delete Detach(node);
        return 1;
    }
    // Unlinks the node like Delete and hands its object back to the caller,
    // who owns it from then on. Null for a null node.
    T* Detach(TNode* node)
    {
        if (!node)
            return nullptr;
        T* object = node->object;
        Unlink(node);
        return object;
    }
    // The node holding exactly this object, null when it is not in the list.
    TNode* Find(const T* object) const
    {
        for (TNode* node = m_head; node; node = node->next)
            if (node->object == object)
                return node;
        return nullptr;
    }
    // Delete and Detach by object; 0 (null) when it is not in the list.
    long Delete(T* object) { return Delete(Find(object)); }
    T* Detach(T* object) { return Detach(Find(object)); }

    // Deletes every node with its object, head first.
    void RemoveAll()
    {
        while (m_head)
            Delete(m_head);
        Clear();
    }
    // Empties the list without deleting the objects (their owners keep them).
    void DetachAll()
    {
        while (m_head)
            Detach(m_head);
        Clear();
    }

private:
    void Unlink(TNode* node)
    {
        m_current = node->next ? node->next : node->prev;
        if (node->prev)
            node->prev->next = node->next;
        else
            m_head = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            m_tail = node->prev;
        delete node;
        --m_count;
    }
    void Clear()
    {
        m_count = 0;
        m_head = m_tail = m_current = nullptr;
    }

    long m_count = 0;
    TNode* m_head = nullptr;
    TNode* m_tail = nullptr;
    TNode* m_current = nullptr;
};

// Walks a list from its head; the list must not lose the iterator's node
// while the iterator is in use.
template <class T> class TListIterator {
public:
    explicit TListIterator(const TList<T>& list) : m_list(list), m_node(list.GetHead()), m_valid(m_node != nullptr) {}

    long IsValid() const { return m_valid ? 1 : 0; }
    // The current node's object; null once the iterator is invalid.
    T* Item() const { return m_valid ? m_node->object : nullptr; }
    typename TList<T>::TNode* Node() const { return m_valid ? m_node : nullptr; }
    // On to the next node; past the tail the iterator becomes invalid.
    void Step()
    {
        if (!m_valid)
            return;
        if (m_node == m_list.GetTail())
            m_valid = false;
        else
            m_node = m_node->next;
    }

private:
    const TList<T>& m_list;
    typename TList<T>::TNode* m_node;
    bool m_valid;
};

COMMON_PUBLIC_END
