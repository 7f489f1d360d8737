// Every network test runs with no proxy and the system trust store unless it says otherwise:
// nothing may leave the machine through a proxy the environment happens to name.
#pragma once

#include <cstdlib>
#include <initializer_list>

inline void ClearNetworkEnvironment() {
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY",
                             "all_proxy", "no_proxy", "NO_PROXY", "SSL_CERT_FILE", "SSL_CERT_DIR"})
        ::unsetenv(name);
}
