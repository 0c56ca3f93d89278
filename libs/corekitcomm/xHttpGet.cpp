/*
 * Performs one blocking GET on a curl handle that lives only for the call. Outputs are reset
 * before the checks, so an early refusal leaves no old values in them. The options form one chain
 * that stops at the first refusal, and the answer then streams through OnWrite into the caller's
 * string.
 */
#include "corekitcomm/xHttpGet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "corekit/xErrorf.h"
#include "corekitcomm/xCurlTrust.h"

namespace {

struct TSink {
    std::string* body;
    size_t limit;
};

// Reports all bytes as taken even when some are dropped, because a smaller count makes curl abort
// the transfer. With a limit of 100, 80 held and 50 arriving, 20 are appended and 50 returned.
size_t OnWrite(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TSink*>(user);
    const size_t bytes = size * count;
    if (sink->body && sink->body->size() < sink->limit)
        sink->body->append(data, std::min(bytes, sink->limit - sink->body->size()));
    return bytes;
}

bool s_curlReady = false;

} // namespace

long xHttpGet(const char* url, long timeoutMs, long* status, std::string* body, size_t maxBody)
{
    if (status)
        *status = 0;
    if (body)
        body->clear();
    if (!url || (std::strncmp(url, "http://", 7) != 0 && std::strncmp(url, "https://", 8) != 0))
        return xErrorf("xHttpGet: Not an http or https address: %s", url ? url : "(none)");
    // Zero would mean no time limit at all to curl.
    if (timeoutMs <= 0)
        return xErrorf("xHttpGet: No time to wait (%ld ms)", timeoutMs);
    if (!s_curlReady) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return xErrorf("%s", "xHttpGet: The transfer library cannot start");
        s_curlReady = true;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> easy(curl_easy_init(), curl_easy_cleanup);
    if (!easy)
        return xErrorf("%s", "xHttpGet: Out of memory");
    char error[CURL_ERROR_SIZE] = {};
    TSink sink { body, maxBody };
    CURL* handle = easy.get();
    bool ok = curl_easy_setopt(handle, CURLOPT_URL, url) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnWrite) == CURLE_OK
        && curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
    ok = ok && xCurlUseCommTrust(handle);
    if (!ok)
        return xErrorf("%s", "xHttpGet: The request cannot be set up");
    const CURLcode done = curl_easy_perform(handle);
    // Curl does not fill the buffer for every failure; it starts empty so that the general text
    // can step in.
    if (done != CURLE_OK)
        return xErrorf("xHttpGet: %s", error[0] ? error : curl_easy_strerror(done));
    long code = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    if (status)
        *status = code;
    return 1;
}
