// The recorder's answer to "/config/myquenorportal": name=value lines with its cloud values.
#pragma once

#include <string>
#include <string_view>

struct PortalReply {
    std::string status, access, url, number, dfp, model, localLink;
};

// The seven values of a reply as the recorder sent it (device encoding, "\r\n" lines); a value
// the reply lacks stays empty. Values are kept whole, "&" and further "=" included.
PortalReply ParsePortalReply(std::string_view reply);
