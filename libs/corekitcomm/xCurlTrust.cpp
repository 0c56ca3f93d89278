/*
 * Gives a curl handle the PEM text or else the file as its authorities; with neither, curl's
 * defaults stay.
 */
#include "corekitcomm/xCurlTrust.h"

#include <curl/curl.h>

#include "corekitcomm/xCommState.h"

bool xCurlUseCommTrust(void* handle)
{
    CURL* easy = static_cast<CURL*>(handle);
    const TTlsTrust& trust = xCommState().trust;
    if (!trust.pem.empty()) {
        curl_blob blob { const_cast<char*>(trust.pem.data()), trust.pem.size(), CURL_BLOB_COPY };
        // Clearing CAPATH keeps a default certificate directory from adding authorities to the
        // given ones.
        return curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    }
    if (!trust.file.empty())
        return curl_easy_setopt(easy, CURLOPT_CAINFO, trust.file.c_str()) == CURLE_OK
            && curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK;
    return true;
}
