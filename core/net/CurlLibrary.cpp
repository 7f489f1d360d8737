/*
 * Opens libcurl at run time with dlopen, looks up each function it needs by name into a
 * CurlLibrary table, and runs curl_global_init. It also takes two OpenSSL functions from the copy
 * libcurl already loaded, but only when that copy is OpenSSL 3. Get runs the load once per process
 * under std::call_once and keeps the result, success or failure. A failed load is therefore never
 * retried, and every later call reports the same error.
 */
#include "core/net/CurlLibrary.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace {
// The sonames the headers we compile against belong to.
constexpr const char* kCurlSoname = "libcurl.so.4";
constexpr const char* kSslSoname = "libssl.so.3";

// The first missing name is kept in `error`, so the message names the earliest failing lookup in
// call order rather than the last one.
template <typename F>
bool Resolve(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out && error.empty())
        error = std::string("the HTTP library lacks ") + name;
    return out != nullptr;
}

struct Loaded {
    CurlLibrary api;
    std::string error;
    bool ok = false;
};

Loaded Load() {
    Loaded l;
    // Never closed: libcurl's threaded resolver may still be running when the last transfer
    // is gone.
    void* curl = dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
    if (!curl) {
        const char* why = dlerror();
        l.error = std::string("the HTTP library (") + kCurlSoname + ") could not be loaded" +
                  (why ? std::string(": ") + why : std::string());
        return l;
    }
    CurlLibrary& a = l.api;
    std::string& e = l.error;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_version_info) version_info = nullptr;
    // Resolve is written before `&& all` so that every symbol is still looked up and assigned
    // after an earlier one failed; with the operands swapped, short-circuiting would skip the
    // rest.
    bool all = true;
    all = Resolve(curl, "curl_global_init", global_init, e) && all;
    all = Resolve(curl, "curl_version_info", version_info, e) && all;
    all = Resolve(curl, "curl_easy_init", a.easy_init, e) && all;
    all = Resolve(curl, "curl_easy_cleanup", a.easy_cleanup, e) && all;
    all = Resolve(curl, "curl_easy_reset", a.easy_reset, e) && all;
    all = Resolve(curl, "curl_easy_setopt", a.easy_setopt, e) && all;
    all = Resolve(curl, "curl_easy_getinfo", a.easy_getinfo, e) && all;
    all = Resolve(curl, "curl_easy_pause", a.easy_pause, e) && all;
    all = Resolve(curl, "curl_easy_strerror", a.easy_strerror, e) && all;
    all = Resolve(curl, "curl_multi_init", a.multi_init, e) && all;
    all = Resolve(curl, "curl_multi_cleanup", a.multi_cleanup, e) && all;
    all = Resolve(curl, "curl_multi_add_handle", a.multi_add_handle, e) && all;
    all = Resolve(curl, "curl_multi_remove_handle", a.multi_remove_handle, e) && all;
    all = Resolve(curl, "curl_multi_perform", a.multi_perform, e) && all;
    all = Resolve(curl, "curl_multi_poll", a.multi_poll, e) && all;
    all = Resolve(curl, "curl_multi_wakeup", a.multi_wakeup, e) && all;
    all = Resolve(curl, "curl_multi_info_read", a.multi_info_read, e) && all;
    all = Resolve(curl, "curl_multi_strerror", a.multi_strerror, e) && all;
    all = Resolve(curl, "curl_slist_append", a.slist_append, e) && all;
    all = Resolve(curl, "curl_slist_free_all", a.slist_free_all, e) && all;
    // Any missing symbol leaves ok false; global set-up is then never run.
    if (!all)
        return l;
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        e = "the HTTP library could not be initialised";
        return l;
    }
    // The TLS hooks must reach the very OpenSSL libcurl runs on: ask for the copy it already
    // loaded, and only when it is OpenSSL at all.
    const curl_version_info_data* info = version_info(CURLVERSION_NOW);
    // The nine characters compared are exactly "OpenSSL/3", so any version string that begins with
    // them matches, and every other TLS backend or major version leaves both hooks null.
    if (info && info->ssl_version && std::strncmp(info->ssl_version, "OpenSSL/3", 9) == 0) {
        // RTLD_NOLOAD returns a handle only when the library is already loaded in the process;
        // otherwise nothing new is loaded and the hooks stay null.
        if (void* ssl = dlopen(kSslSoname, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
            // A lookup failure here is deliberately not reported: the load still succeeds, just
            // without date forgiving.
            std::string ignored;
            if (!Resolve(ssl, "SSL_CTX_get0_param", a.ssl_ctx_get0_param, ignored) ||
                !Resolve(ssl, "X509_VERIFY_PARAM_set_flags", a.x509_verify_param_set_flags,
                         ignored)) {
                a.ssl_ctx_get0_param = nullptr; // both or neither
                a.x509_verify_param_set_flags = nullptr;
            }
        }
    }
    l.ok = true;
    return l;
}
} // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    // Function-local statics plus call_once make the load happen exactly once, even when several
    // threads call Get at the same time; the stored error is copied out on every failing call.
    static Loaded loaded;
    static std::once_flag once;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    // The table lives in a static, so the pointer stays valid until the process exits.
    return &loaded.api;
}
