// libcurl, opened when the first connection is made instead of when the program starts. Linked
// the usual way, it and what it pulls in (the TLS, Kerberos, LDAP, SSH and IDN libraries) are a
// third of the wizard's shared libraries, and loading and relocating them cost about 5 ms of
// every start before the first frame, although the home page makes no connection.
//
// The headers are libcurl's own, so every call keeps its declared type; only the addresses are
// looked up at run time.
#pragma once

#include <string>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

struct CurlLibrary {
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_pause) easy_pause = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // From the OpenSSL that libcurl itself loaded; both null when libcurl uses another TLS
    // library, and then certificate dates cannot be forgiven.
    decltype(&SSL_CTX_get0_param) ssl_ctx_get0_param = nullptr;
    decltype(&X509_VERIFY_PARAM_set_flags) x509_verify_param_set_flags = nullptr;

    // Opens libcurl and runs its global set-up, once per process, on whichever thread asks
    // first. Null when the library or one of its functions is missing; `error` then says
    // which.
    static const CurlLibrary* Get(std::string* error = nullptr);
};
