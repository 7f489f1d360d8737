// The recorder's cloud replies of any content: "/config/myquenorportal" and
// "/config/myquenorreginfo", and the joined portal summary the pages read back.
#include "FuzzCheck.h"
#include "core/codec/TextEncoding.h"
#include "core/net/PortalReply.h"
#include "core/net/RegInfoReply.h"
#include "core/setup/PortalRead.h"

namespace {
// Values come out of "\r\n" lines as valid UTF-8.
void CheckValue(const std::string& v) {
    FUZZ_CHECK(v.find("\r\n") == std::string::npos);
    FUZZ_CHECK(FromDeviceText(v) == v);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    const PortalReply p = ParsePortalReply(reply);
    for (const std::string* v : {&p.status, &p.access, &p.url, &p.number, &p.dfp, &p.model,
                                 &p.localLink})
        CheckValue(*v);
    const RegInfoReply r = ParseRegInfoReply(reply);
    for (const std::string* v : {&r.status, &r.email, &r.password})
        CheckValue(*v);

    // The summary the controller joins from these values reads back the same whenever no
    // value holds "&"; otherwise it is refused rather than shifted.
    const std::string joined = p.status + "&" + p.access + "&" + p.url + "&" + p.number + "&" +
                               p.dfp + "&" + p.model + "&" + p.localLink;
    const auto back = ParsePortalSummary(joined);
    size_t amps = 0;
    for (const char c : joined)
        amps += c == '&';
    FUZZ_CHECK(back.has_value() == (amps == 6));
    if (back)
        FUZZ_CHECK(back->status == p.status && back->portalUrl == p.url &&
                   back->localLink == p.localLink && back->portalDfp == p.dfp);
    if (const auto any = ParsePortalSummary(reply))
        FUZZ_CHECK(any->status.size() + any->localLink.size() <= size);
    return 0;
}
