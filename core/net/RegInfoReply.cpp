/*
 * Decodes a registration reply from device text and picks out its status, email and password, each
 * empty when absent.
 */
#include "core/net/RegInfoReply.h"

#include "core/codec/TextEncoding.h"
#include "core/net/ReplyParser.h"

RegInfoReply ParseRegInfoReply(std::string_view reply) {
    ReplyParser parser(FromDeviceText(reply));
    parser.SplitPairs("\r\n");
    return {parser.Value("status"), parser.Value("email"), parser.Value("password")};
}
