/*
 * Converts the recorder's portal reply from device encoding, splits it into name=value lines and
 * copies the seven named values into a PortalReply, leaving any missing one empty.
 */
#include "core/net/PortalReply.h"

#include "core/codec/TextEncoding.h"
#include "core/net/ReplyParser.h"

PortalReply ParsePortalReply(std::string_view reply) {
    ReplyParser parser(FromDeviceText(reply));
    parser.SplitPairs("\r\n");
    PortalReply out;
    out.status = parser.Value("status");
    out.access = parser.Value("access");
    out.url = parser.Value("portal_url");
    out.number = parser.Value("portal_number");
    out.dfp = parser.Value("portal_dfp");
    out.model = parser.Value("model");
    out.localLink = parser.Value("localhyperlink");
    return out;
}
