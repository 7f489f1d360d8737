/*
 * Reads the recorder's storage-info and data-match replies into a BayState or an optional match
 * flag; each reply is a set of key=value lines that ReplyParser splits at CR LF.
 */
#include "core/setup/StorageState.h"

#include "core/net/ReplyParser.h"

#include <string>

void ApplyStorageInfo(std::string_view reply, BayState& bay) {
    ReplyParser parser(reply);
    parser.SplitPairs("\r\n");
    bay.mounted = parser.Value("plug") == "1";
    bay.ready = parser.Value("ready") == "1";
    bay.totalSize = parser.Value("totalsize");
    // The partition key comes from the reply itself: usedpartition=2 makes the key partitioninfo2.
    // Mounted, ready and the size are already set when an empty partition returns early.
    const std::string partition = parser.Value("partitioninfo" + parser.Value("usedpartition"));
    if (partition.empty())
        return;
    std::string_view rest(partition);
    for (int item = 0; item < 5; ++item) {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos)
            return;
        rest.remove_prefix(comma + 1);
    }
    const std::string_view code = rest.substr(0, rest.find(','));
    if (code.size() == 1 && code[0] >= '0' && code[0] <= '5')
        bay.fileSystem = code[0] - '0';
}

std::optional<bool> ParseDataMatch(std::string_view reply) {
    ReplyParser parser(reply);
    parser.SplitPairs("\r\n");
    const std::string value = parser.Value("match");
    if (value == "1" || value == "0")
        return value == "1";
    return std::nullopt;
}
