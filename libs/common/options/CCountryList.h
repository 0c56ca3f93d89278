#pragma once
#include "common/xExport.h"
COMMON_PUBLIC_BEGIN
// The one process-wide list of countries, each a name and its ISO code,
// filled from the server's answer to "SendCountryList" or from the
// "CountryList" chunk of a resource script: each plain item of the chunk is
// one country, its value 0 the name and value 1 the code.
//
// Lookups write into the caller's buffers: names of kNameSize bytes, codes
// of kCodeSize bytes. Their results: 0 found, 1 the list is not loaded, 2
// not found or out of range (the buffer emptied).

#include <cstddef>
#include <string>
#include <vector>

class CCommNode;
class CKCBL;

class CCountryList {
public:
    static constexpr size_t kMaxName = 50;
    static constexpr size_t kMaxCode = 3;
    static constexpr size_t kNameSize = kMaxName + 1;
    static constexpr size_t kCodeSize = kMaxCode + 1;

    enum : long { kNotLoaded = 0, kFromServer = 1, kFromResource = 2 };
    enum : long { kFound = 0, kListNotLoaded = 1, kNotFound = 2 };

    // Remembers the node; unless the list came from the server already, asks
    // for it with a packet holding the single item "SendCountryList".
    static long Request(CCommNode* node);
    // Called by the owner after a packet arrived on the node: while asking,
    // a received packet with the chunk "CountryList" fills the list (state
    // kFromServer).
    static long ScanNode();
    // The owner of the node calls this before the node goes: a request still
    // open on it is given up, so that no later scan reads a node that is gone.
    static void Forget(const CCommNode* node);
    // Fills the list from the "CountryList" chunk of the script's main chunk
    // (state kFromResource); 0 when the chunk is missing.
    static long LoadFromRes(CKCBL* script);

    // Names and codes compare without regard to letter case.
    static long GetCountryName(const char* code, char* name);
    static long GetCountryName(long index, char* name);
    static long GetISOCode(const char* name, char* code);
    static long GetISOCode(long index, char* code);

    static long NumberOfCountries();
    static long IsLoaded();
    static long GetState();
    static long IsRequesting();
    // Empties the list; state kNotLoaded.
    static void DumpList();

private:
    struct TCountry {
        std::string name;
        std::string code;
    };

    // Reads the current chunk's plain items as countries; false when memory
    // ran out (the countries read so far stay).
    static bool ReadChunk(CKCBL* document);
    // The other text of the first country whose code (byCode) or name is key.
    static long Find(const char* key, bool byCode, char* out);
    // The code or the name of the country at index.
    static long At(long index, bool wantCode, char* out);

    static std::vector<TCountry> s_list;
    static long s_state;
    static bool s_requesting;
    static CCommNode* s_node;
};

COMMON_PUBLIC_END
