#pragma once
#include "corekit/xExport.h"
COREKIT_PUBLIC_BEGIN
// LZSS over a 4096-byte window: the one packed form of archives, packed
// scripts, packed modules and the file map.
//
// Stream format (no header, no length, no checksum): tokens written as bits,
// most significant bit first, bytes filled from their top bit, the last byte
// padded with zero bits.
//   literal: 1, then the 8 bits of the byte;
//   match:   0, then a 12-bit window position P (1..4095), then 4 bits L:
//            copy L + 2 bytes from the window starting at P;
//   end:     0, then twelve 0 bits (position 0, which no match uses).
// The window starts all zero with the write position at 1; every produced byte
// is stored at the write position, which then advances modulo 4096. A copy
// reads P, P+1, ... one byte at a time, so it may read what it just produced.
//
// The packer's binary tree and its tie rules are part of the format's
// contract: the same input always packs to the same bytes.

#include <cstdint>

class CFile;
class CBitFile;

// Progress of a long run: (0, total, 1) at the start, (done, total, 0) now and
// then, (total, total, 0) at the end.
using TLzssCallback = void (*)(long done, long total, long first);

class CLzss {
public:
    static constexpr int kWindowSize = 4096;
    static constexpr int kLookAhead = 17;
    static constexpr int kTreeRoot = kWindowSize;

    CLzss();
    CLzss(const CLzss&) = delete;
    CLzss& operator=(const CLzss&) = delete;

    // The callback may be null; interval is the least time in milliseconds
    // between two in-between reports. Returns 1.
    long SetCallback(TLzssCallback callback, long interval);

    // Whole files by name: source is read, destination created (with its
    // folders). 0 when a file cannot be opened or the work fails.
    long Compress(const char* source, const char* destination);
    long Expand(const char* source, const char* destination);
    // The same on open files; 0 when a write fails or the packed stream ends
    // before its end token.
    long CompressFile(CFile* input, CBitFile* output);
    long ExpandFile(CBitFile* input, CFile* output);

    // Packs *length bytes into a new block of exactly the packed size
    // (xAllocMem; the caller frees it with xFreeMem); *length receives the
    // packed size. Null for an empty block or when memory runs out.
    char* CompressBuffer(const char* data, unsigned long* length);
    // One pass. capacity 0: only counts (*length receives the packed size,
    // the result is null and no error is set). Otherwise packs into a new
    // block of capacity bytes; when the packed size exceeds it, the block is
    // freed, the result is null and *length still receives the size needed.
    char* CompressBuf(const char* data, unsigned long* length, long capacity);
    // Unpacks the packedLength bytes at packed into output. *length gives the
    // output capacity on entry and receives the number of bytes the stream
    // produces (bytes beyond the capacity are counted, not stored). 1 when the
    // stream ended with its end token and the whole output fitted; 0 when the
    // capacity was 0 or too small, or the packed data ended early. Nothing is
    // read beyond packedLength.
    long ExpandBuffer(const char* packed, unsigned long packedLength, char* output, unsigned long* length);

private:
    // Parent, smaller child, larger child; 0 for none.
    struct TNode {
        uint16_t parent;
        uint16_t child[2];
    };
    static constexpr int kSmaller = 0;
    static constexpr int kLarger = 1;
    // The tree's nodes in their sorted order: the next smaller and the next
    // larger string (0 for none).
    struct TOrder {
        uint16_t neighbour[2];
    };
    // Where a new string goes: its neighbours in sorted order with the
    // length of the prefix each shares with it, or the node holding an equal
    // string.
    struct TPlace {
        int neighbour[2];
        int length[2];
        int equal;
    };

    template <class Source, class Sink> void PackStream(Source& in, Sink& out, long total);
    // Stores a byte of the input at a window position (and in the copy of the
    // window's start behind its end).
    void PutWindow(int position, uint8_t c);
    template <class Source, class Sink> long UnpackStream(Source& in, Sink& out, long total);

    long CheckPackInput(const char* operation, const char* data, unsigned long length);
    // Packs into block, storing at most capacity bytes (null: only counts);
    // returns the packed size.
    unsigned long PackMemory(const char* data, unsigned long length, uint8_t* block, unsigned long capacity);

    // Bit buffer of the memory forms.
    long ReadBits(int n, uint32_t* value);
    void WriteByte(uint8_t byte);
    void FlushBitBuf();

    // The search tree of the window's strings.
    void ClearWindow();
    void ClearTree();
    void InitTree(int position);
    int AddString(int position, int* matchPosition);
    bool FindNear(const uint8_t* key, TPlace* place);
    void FindFromRoot(const uint8_t* key, TPlace* place);
    void DeleteString(int position);
    void RemoveNode(int position);
    void ContractNode(int oldNode, int newNode);
    void ReplaceNode(int oldNode, int newNode);
    int FindNextNode(int node);
    void SetParent(int node, int parent);

    void DoCallback(long done, long total, long first);
    void MaybeReport(long done, long total);

    // The window, followed by a copy of its first kLookAhead bytes so that a
    // string read from any position runs on without wrapping.
    uint8_t m_window[kWindowSize + kLookAhead];
    TNode m_tree[kWindowSize + 1];
    TOrder m_order[kWindowSize + 1];
    // Where the search for the next string starts: the string after the last
    // match, which shares all but the first byte of the match's prefix with
    // the next string and so lies near it in sorted order (0: from the root).
    int m_hint;
    TLzssCallback m_callback;
    int32_t m_interval;
    uint32_t m_lastReport;
    uint8_t m_bitBuf;
    uint8_t m_bitCount;
    // Memory form state: input (bounded), output, count-only flag, capacity
    // and the number of bytes produced.
    const uint8_t* m_in;
    const uint8_t* m_inEnd;
    uint8_t* m_out;
    bool m_countOnly;
    unsigned long m_capacity;
    unsigned long m_outCount;
};

COREKIT_PUBLIC_END
