/*
 * Reads info server answers out of raw packets with plain text searches. xInfoAnswerText bounds a
 * packet to a view, which the parse functions then take; they step over equals signs with
 * ValueStart, and the address parser vets each host and port with Field. That parser walks the
 * three pairs from left to right, then hands the whole text to ReadProxyPart for the optional
 * tail. A packed file map goes through xInfoExpandFileMap, which measures the expansion before
 * allocating. Nothing is kept between calls.
 */
#include "common/info/xInfoAnswers.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <new>

#include "corekit/CLzss.h"
#include "corekit/xErrorf.h"

namespace {

constexpr size_t npos = std::string_view::npos;

bool HasControl(std::string_view text)
{
    // Unsigned, so that bytes from 128 up do not turn negative and count as control characters.
    for (unsigned char c : text)
        if (c < 32 || c == 127)
            return true;
    return false;
}

// The field text[start, end): false when the end lies before the start, or
// the field is empty, too long or holds a control character.
bool Field(std::string_view text, size_t start, size_t end, std::string& out)
{
    // A separator that was not found arrives as npos, which is beyond text.size() and fails here.
    if (start > end || end > text.size())
        return false;
    const std::string_view field = text.substr(start, end - start);
    if (field.empty() || field.size() > kInfoFieldMax || HasControl(field))
        return false;
    out.assign(field);
    return true;
}

// The text from 2 characters after the first '=' at or behind from, or npos.
size_t ValueStart(std::string_view text, size_t from)
{
    const size_t equal = text.find('=', from);
    // The character behind the equals sign is skipped unchecked. The result may equal text.size(),
    // an empty value, so callers test for that too.
    if (equal == npos || equal + 2 > text.size())
        return npos;
    return equal + 2;
}

std::string Cut(std::string_view text, size_t max)
{
    return std::string(text.substr(0, max));
}

// The proxy configuration enclosed in "([" and "])" (the last of each), and
// the configuration list behind it.
void ReadProxyPart(std::string_view text, TInfoAddresses& out)
{
    size_t start = npos;
    size_t end = npos;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '(') {
            if (next == '[')
                start = i;
            // A bracket consumes its follower as well, whether or not the two form a marker.
            i += 2;
        } else if (c == ']') {
            if (next == ')')
                end = i;
            i += 2;
        } else {
            ++i;
        }
    }
    if (end != npos && end + 2 < text.size()) {
        // Skips the two closing characters and the single separator before the list.
        const size_t listStart = end + 3;
        if (listStart < text.size())
            out.message = Cut(xInfoConfValue(text.substr(listStart), "lmessage"), kInfoMessageMax);
    }
    // For "([ab])" start is 0 and end is 4, which gives "ab"; a shorter content leaves proxyConfig
    // empty without failing the answer.
    if (start != npos && end != npos && start < end && end - start < 256 && end >= start + 4)
        out.proxyConfig.assign(text.substr(start + 2, end - start - 2));
}

} // namespace

bool xInfoAnswerText(const void* data, long length, std::string_view& text)
{
    if (!data || length <= 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    const void* zero = std::memchr(bytes, 0, static_cast<size_t>(length));
    if (!zero)
        return false;
    // The view points into data, so the packet must outlive it.
    text = std::string_view(bytes, static_cast<size_t>(static_cast<const char*>(zero) - bytes));
    return true;
}

EInfoAdmission xInfoParseAdmission(std::string_view text, std::string& reason)
{
    const size_t proper = ValueStart(text, 0);
    if (proper == npos || proper >= text.size())
        return EInfoAdmission::None;
    const std::string_view answer = text.substr(proper);
    if (answer.substr(0, 8) == "Accepted")
        return EInfoAdmission::Accepted;
    if (answer.substr(0, 7) != "Refused")
        return EInfoAdmission::None;
    // In "x = Refused = full" the answer begins at "Refused"; its next equals sign is at 8, so the
    // reason starts at 10.
    const size_t why = ValueStart(answer, 7);
    if (why == npos || why >= answer.size())
        reason = "Refused";
    else
        reason = Cut(answer.substr(why), kInfoReasonMax);
    return EInfoAdmission::Refused;
}

bool xInfoParseAddresses(std::string_view text, TInfoAddresses& out)
{
    // Guarantees that the first comma and semicolon exist, so comma1 + 1 below cannot wrap around.
    if (text.find('=') == npos || text.find(',') == npos || text.find(';') == npos)
        return false;
    const size_t casino = ValueStart(text, 0);
    if (casino == npos || text.size() - casino <= 7)
        return false;
    // Filled apart from out, so that a failure halfway leaves the caller's addresses untouched.
    TInfoAddresses read;
    const size_t comma1 = text.find(',');
    const size_t semicolon1 = text.find(';');
    if (!Field(text, casino, comma1, read.casinoHost) || !Field(text, comma1 + 1, semicolon1, read.casinoPort))
        return false;

    // In "a = h,1;b = i,2;c = j,3" comma1 is 5, so the search passes the casino port and finds the
    // chat host at 12.
    const size_t chat = ValueStart(text, comma1 + 1);
    const size_t comma2 = text.find(',', comma1 + 1);
    if (chat == npos || comma2 == npos)
        return false;
    // npos is the largest size_t, so without a further semicolon the minimum picks the end of the
    // text.
    const size_t chatEnd = std::min(text.find(';', comma2 + 1), text.size());
    if (!Field(text, chat, comma2, read.chatHost) || !Field(text, comma2 + 1, chatEnd, read.chatPort))
        return false;

    const size_t cashier = ValueStart(text, comma2 + 1);
    const size_t comma3 = text.find(',', comma2 + 1);
    if (cashier == npos || comma3 == npos)
        return false;
    const size_t cashierEnd = std::min(text.find(';', comma3 + 1), text.size());
    if (!Field(text, cashier, comma3, read.cashierHost) || !Field(text, comma3 + 1, cashierEnd, read.cashierPort))
        return false;

    ReadProxyPart(text, read);
    out = std::move(read);
    return true;
}

std::string xInfoConfValue(std::string_view list, std::string_view key)
{
    // An empty key would match at every position, hence the refusal. "normalconf=a=1,lmessage=hi"
    // with key "lmessage" gives "hi".
    const size_t conf = list.find("normalconf");
    if (conf == npos || key.empty())
        return std::string();
    const size_t equal = list.find('=', conf);
    if (equal == npos || equal + 1 >= list.size())
        return std::string();
    const std::string_view value = list.substr(equal + 1);
    for (size_t at = value.find(key); at != npos; at = value.find(key, at + 1)) {
        const size_t keyEqual = value.find('=', at + key.size());
        if (keyEqual == npos)
            break;
        const size_t end = std::min(value.find(',', keyEqual + 1), value.size());
        // An empty value does not end the search; a later occurrence of the key may still supply
        // one.
        if (end > keyEqual + 1)
            return std::string(value.substr(keyEqual + 1, end - keyEqual - 1));
    }
    return std::string();
}

long xInfoParseSize(std::string_view text, int64_t& size)
{
    if (text.substr(0, 4) == "Skip") {
        size = -1;
        return 1;
    }
    if (text.substr(0, 8) != "Filesize")
        return 0;
    const size_t number = ValueStart(text, 0);
    if (number == npos || number >= text.size())
        return 0;
    int64_t value = 0;
    const char* first = text.data() + number;
    const char* last = text.data() + text.size();
    // "Filesize = 120" is read from index 11, and characters behind the digits are ignored. No
    // range is checked here: a negative or huge number is returned as read.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first)
        return 0;
    size = value;
    return 1;
}

bool xInfoExpandFileMap(const char* packed, size_t length, std::string& out)
{
    if (!packed || length < 2 || length > static_cast<size_t>(kInfoFileMapPackedMax))
        return xErrorf("The file map holds %zu packed bytes", length) != 0;
    std::unique_ptr<CLzss> lzss(new (std::nothrow) CLzss());
    if (!lzss)
        return xErrorf("The file map cannot be expanded: out of memory") != 0;
    // Counting first: nothing is allocated for a map beyond the bound.
    unsigned long needed = 0;
    lzss->ExpandBuffer(packed, static_cast<unsigned long>(length), nullptr, &needed);
    if (needed == 0 || needed > kInfoFileMapMax)
        return xErrorf("The file map expands to %lu bytes", needed) != 0;
    try {
        out.assign(needed, '\0');
    } catch (const std::bad_alloc&) {
        return xErrorf("The file map cannot be expanded: out of memory") != 0;
    }
    // Passes the capacity in and takes the written count back; a count other than the measured one
    // fails the expansion.
    unsigned long produced = needed;
    if (!lzss->ExpandBuffer(packed, static_cast<unsigned long>(length), out.data(), &produced) || produced != needed) {
        out.clear();
        return false;
    }
    return true;
}
