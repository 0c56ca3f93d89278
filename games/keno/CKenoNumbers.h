#pragma once
// A set of keno numbers in the order they were added: a player's picks, the
// picks that a round drew, or the round's draw itself. The set stores any
// 32-bit value; the callers keep to 1 to 80. Operations return 1 for
// success and 0 for failure.

#include <cstdint>

class CKenoNumbers {
public:
    CKenoNumbers() = default;
    virtual ~CKenoNumbers();
    CKenoNumbers(const CKenoNumbers& other);
    CKenoNumbers& operator=(const CKenoNumbers& other);

    // Frees the items and allocates n zeroed slots; whether capacity is n.
    long Alloc(unsigned long n);
    long Free();
    // Every slot zeroed, count 0; 0 when nothing is allocated.
    long Clear();
    // 0 when v is held already or the set is full.
    long Add(uint32_t v);
    // 0 when v is not held; the later elements move down in order.
    long Remove(uint32_t v);
    // The index of v, or -1 (all bits set) when absent.
    unsigned long Find(uint32_t v) const;
    bool Contains(uint32_t v) const { return Find(v) != static_cast<unsigned long>(-1); }
    long GetAt(unsigned long index, uint32_t* out) const;
    unsigned long GetCount() const { return m_count; }
    unsigned long GetCapacity() const { return m_capacity; }
    // The items with count n (n up to the capacity), to be filled or read;
    // null and no change when n exceeds the capacity. Owned by the set.
    uint32_t* SetCount(unsigned long n);
    const uint32_t* Items() const { return m_items; }
    // 0 when the other holds more than this set can.
    long CopyFrom(const CKenoNumbers& other);
    // Every value occurs once (an empty set is unique).
    long IsUnique() const;
    // The whole capacity filled with distinct numbers 1 to 80 from xRand, in
    // drawing order; 0 for a set without items or of capacity 80 and more.
    long Draw();
    // How many of the picks this set holds.
    unsigned long CountHits(const CKenoNumbers* picks) const;
    // out (allocated for 10) gets this set's numbers that the picks hold, in
    // this set's order.
    long GetCorrect(const CKenoNumbers* picks, CKenoNumbers* out) const;

private:
    uint32_t* m_items = nullptr; // owned
    unsigned long m_capacity = 0;
    unsigned long m_count = 0;
};
