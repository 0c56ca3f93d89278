#pragma once
// The installer's indexed list: a list of element pointers that can also
// insert at and fetch by a position, and, in its sorted form (TSortedArray),
// keeps its elements in order and, with the unique flag, free of duplicate
// names. Wizard pages, game modules and download items live in such arrays.
//
// The array never owns its elements by itself: whoever fills it says when
// they go, with RemoveAll(EArrayDelete::Yes) or Remove(item, Yes), which
// delete the objects the pointers point to. The sorted form deletes an item
// it refuses as a duplicate (AddSorted), since the caller handed it over.
//
//   TArray<KWizardPage> pages;
//   pages.Add(page, -1);             // appends
//   for (KWizardPage* p : pages) ...
//   pages.RemoveAll(EArrayDelete::Yes);

#include <cstdint>
#include <cstring>
#include <vector>

enum class EArrayDelete { No, Yes };

template <class T> class TArray {
public:
    TArray() = default;
    TArray(const TArray&) = delete;
    TArray& operator=(const TArray&) = delete;
    ~TArray() = default;

    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }

    // index -1 or the count appends, 0 puts the item first, 1 to count - 1
    // inserts before the element now at that index. Any other index inserts
    // nothing and gives 0. 1 when inserted.
    long Add(T* item, long index)
    {
        const long count = static_cast<long>(m_items.size());
        if (index == -1)
            index = count;
        if (index < 0 || index > count)
            return 0;
        m_items.insert(m_items.begin() + index, item);
        return 1;
    }
    long Append(T* item) { return Add(item, -1); }
    long Prepend(T* item) { return Add(item, 0); }

    // The item at that position (0 is the first); null at or beyond the count.
    T* GetAt(long index) const
    {
        if (index < 0 || index >= static_cast<long>(m_items.size()))
            return nullptr;
        return m_items[static_cast<size_t>(index)];
    }

    // Takes the first occurrence of item out of the array (deleting it when
    // asked); 0 when the array does not hold it.
    long Remove(T* item, EArrayDelete mode)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (*it == item) {
                m_items.erase(it);
                if (mode == EArrayDelete::Yes)
                    delete item;
                return 1;
            }
        }
        return 0;
    }

    // Empties the array, deleting the elements when asked.
    void RemoveAll(EArrayDelete mode)
    {
        if (mode == EArrayDelete::Yes) {
            for (T* item : m_items)
                delete item;
        }
        m_items.clear();
    }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
};

// The sorted form. Traits gives the element type's order and name:
//   static bool GoesBefore(const T& a, const T& b);   // a before b
//   static const char* Name(const T& item);           // may be null
template <class T, class Traits> class TSortedArray : public TArray<T> {
public:
    explicit TSortedArray(long unique = 1)
        : m_unique(unique)
    {
    }

    long IsUnique() const { return m_unique; }

    // Puts the item before the first element it goes before, after every
    // element it does not go before. With the unique flag an item whose name
    // is already present (exact comparison) is deleted and the result is 0.
    long AddSorted(T* item)
    {
        long index = 0;
        bool placed = false;
        for (T* element : *this) {
            if (m_unique && SameName(Traits::Name(*element), Traits::Name(*item))) {
                delete item;
                return 0;
            }
            if (placed)
                continue;
            if (Traits::GoesBefore(*item, *element)) {
                placed = true;
                if (!m_unique)
                    break;
            } else {
                ++index;
            }
        }
        return this->Add(item, index);
    }

private:
    static bool SameName(const char* a, const char* b)
    {
        if (!a || !b)
            return a == b;
        return std::strcmp(a, b) == 0;
    }

    long m_unique;
};
