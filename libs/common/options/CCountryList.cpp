/*
 * Keeps one shared country list in static storage and answers lookups by linear search. A server
 * fill takes two steps: Request sends the question and sets s_requesting, then ScanNode checks
 * received packets until one holds the chunk. LoadFromRes fills the same list directly from a
 * script. s_state records the source and decides whether lookups may run. s_node is only borrowed.
 */
#include "common/options/CCountryList.h"

#include <cstring>
#include <new>

#include "corekit/ansi/xString.h"
#include "corekit/xErrorf.h"
#include "corekitcomm/CCommNode.h"

std::vector<CCountryList::TCountry> CCountryList::s_list;
long CCountryList::s_state = CCountryList::kNotLoaded;
bool CCountryList::s_requesting = false;
CCommNode* CCountryList::s_node = nullptr;

namespace {

constexpr const char* kChunkName = "CountryList";
constexpr const char* kRequestItem = "SendCountryList";

// The size of out is not checked here: ReadChunk's limits guarantee that 50 name bytes or 3 code
// bytes plus the terminator fit the documented buffers.
void CopyOut(const std::string& text, char* out)
{
    if (out)
        std::memcpy(out, text.c_str(), text.size() + 1);
}

long Answer(long result, char* out)
{
    if (out)
        out[0] = '\0';
    return result;
}

} // namespace

long CCountryList::Request(CCommNode* node)
{
    // Stored even when the early return below sends nothing.
    s_node = node;
    if (s_state == kFromServer)
        return 1;
    if (!node || !node->SendInit())
        return xErrorf("%s", "CCountryList::Create: Failed to init VIVU send!");
    if (!node->NewItem(kRequestItem, KEND))
        return xErrorf("%s", "CCountryList::Create: Failed to Send VIVU data 'SendCountryList'");
    if (!node->SendVIVUPacket())
        return xErrorf("%s", "CCountryList::Create: Failed to send VIVU!");
    // Set only after the packet went out, so a failed send opens no request.
    s_requesting = true;
    return 1;
}

bool CCountryList::ReadChunk(CKCBL* document)
{
    // The old list is dropped only when the first usable item turns up; a chunk without one leaves
    // the list as it was.
    bool emptied = false;
    for (long more = document->FirstItem(); more; more = document->NextItem(0)) {
        if (document->ItemType() != 1 || document->IsComment())
            continue;
        const char* name = document->GetString(0);
        const char* code = document->GetString(1);
        // A code longer than a code could stand for another country when cut.
        if (!name || !code || std::strlen(code) > kMaxCode)
            continue;
        if (!emptied) {
            s_list.clear();
            emptied = true;
        }
        try {
            // A 60-byte name is kept as its first 50 bytes, whereas an overlong code drops the
            // whole country.
            s_list.push_back({std::string(name, strnlen(name, kMaxName)), code});
        } catch (const std::bad_alloc&) {
            xErrorf("%s", "Client error: Out of memory");
            return false;
        }
    }
    return true;
}

void CCountryList::Forget(const CCommNode* node)
{
    // Another node's end must not cancel a request that is open on the remembered one.
    if (!node || node != s_node)
        return;
    s_node = nullptr;
    s_requesting = false;
}

long CCountryList::ScanNode()
{
    if (!s_requesting || !s_node)
        return 0;
    CKCBL* received = s_node->GetRecvKCBL();
    received->MainChunk();
    if (!received->FindSubChunk(kChunkName) || !received->EnterChunk())
        return 0;
    // Closed before reading, so later packets are ignored until a new request.
    s_requesting = false;
    ReadChunk(received);
    received->MainChunk();
    s_state = kFromServer;
    return 1;
}

long CCountryList::LoadFromRes(CKCBL* script)
{
    s_list.clear();
    if (!script)
        return xErrorf("%s", "CCountryList::LoadFromRes: no resource data");
    script->MainChunk();
    if (!script->FindSubChunk(kChunkName) || !script->EnterChunk())
        return xErrorf("%s", "CCountryList::LoadFromRes: the script has no \"CountryList\" chunk");
    ReadChunk(script);
    script->MainChunk();
    s_state = kFromResource;
    return 1;
}

long CCountryList::Find(const char* key, bool byCode, char* out)
{
    if (!IsLoaded())
        return Answer(kListNotLoaded, out);
    // The first match wins when entries repeat, and a null key matches nothing.
    for (const TCountry& country : s_list)
        if (key && xStricmp((byCode ? country.code : country.name).c_str(), key) == 0) {
            CopyOut(byCode ? country.name : country.code, out);
            return kFound;
        }
    return Answer(kNotFound, out);
}

long CCountryList::At(long index, bool wantCode, char* out)
{
    if (!IsLoaded())
        return Answer(kListNotLoaded, out);
    // With 3 countries, indexes 0 to 2 hit; -1 and 3 give kNotFound.
    if (index < 0 || static_cast<size_t>(index) >= s_list.size())
        return Answer(kNotFound, out);
    const TCountry& country = s_list[static_cast<size_t>(index)];
    CopyOut(wantCode ? country.code : country.name, out);
    return kFound;
}

long CCountryList::GetCountryName(const char* code, char* name)
{
    return Find(code, true, name);
}

long CCountryList::GetCountryName(long index, char* name)
{
    return At(index, false, name);
}

long CCountryList::GetISOCode(const char* name, char* code)
{
    return Find(name, false, code);
}

long CCountryList::GetISOCode(long index, char* code)
{
    return At(index, true, code);
}

long CCountryList::NumberOfCountries()
{
    return static_cast<long>(s_list.size());
}

long CCountryList::IsLoaded()
{
    return s_state == kFromServer || s_state == kFromResource ? 1 : 0;
}

long CCountryList::GetState()
{
    return s_state;
}

long CCountryList::IsRequesting()
{
    return s_requesting ? 1 : 0;
}

// A request still open survives this, so its answer can fill the list again; Request may also ask
// the server anew.
void CCountryList::DumpList()
{
    s_list.clear();
    s_state = kNotLoaded;
}
