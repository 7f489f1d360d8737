// The recorder's answer to "/config/myquenorreginfo": its cloud registration.
#pragma once

#include <string>
#include <string_view>

struct RegInfoReply {
    std::string status, email, password;
};

// The values of a reply as the recorder sent it (device encoding, "\r\n" lines); a value the
// reply lacks stays empty.
RegInfoReply ParseRegInfoReply(std::string_view reply);
