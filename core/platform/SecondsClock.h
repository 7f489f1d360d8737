// Wall-clock seconds for the core. The default reads the system clock; tests derive from it to
// pin the time so that time-seeded values (the Digest client nonce) repeat exactly.
#pragma once

#include <cstdint>

class SecondsClock {
public:
    virtual ~SecondsClock() = default;
    // Seconds since 1970-01-01 UTC.
    virtual int64_t NowSeconds() const;

    // The shared system clock (stateless, safe from any thread).
    static const SecondsClock& System();
};
