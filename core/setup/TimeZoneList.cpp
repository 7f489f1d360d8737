/*
 * Turns the recorder's time-zone list reply into zone names: entities are decoded first, a fixed
 * character prefix is dropped, and the rest is split at semicolons. ShownZoneIndex maps the
 * recorder's 1-based zone number onto that list.
 */
#include "core/setup/TimeZoneList.h"

#include <array>
#include <utility>

std::string DecodeZoneEntities(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 7> kEntities{{
        {"&amp;", '&'},
        {"&lt;", '<'},
        {"&gt;", '>'},
        {"&#35;", '#'},
        {"&quot;", '"'},
        {"&#40;", '('},
        {"&#41;", ')'},
    }};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        // An '&' that starts none of the seven entities is copied as it stands.
        if (text[i] == '&') {
            for (const auto& [entity, ch] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += ch;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

namespace {
// Byte offset after `count` UTF-8 characters (continuation bytes do not start one).
size_t AfterCharacters(std::string_view text, int count) {
    size_t i = 0;
    for (int seen = 0; i < text.size() && seen < count; ++seen) {
        // The lead byte always counts, and the continuation bytes 10xxxxxx after it are skipped,
        // so a two-byte character counts once.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}
} // namespace

std::vector<std::string> ParseTimeZoneList(std::string_view body) {
    const std::string text = DecodeZoneEntities(body);
    std::string_view rest(text);
    rest.remove_prefix(AfterCharacters(rest, kTimeZonePrefixLength));
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r'))
        rest.remove_suffix(1);
    std::vector<std::string> zones;
    // Empty fields stay ("a;;b" gives three names). A final ";" adds no empty name, because the
    // loop stops once the rest is empty.
    while (!rest.empty() && static_cast<int>(zones.size()) < kMaxTimeZones) {
        const size_t end = rest.find(';');
        zones.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return zones;
}

int ShownZoneIndex(int zoneNumber, int entryCount) {
    // Zone 5 in a 10-entry list gives index 4.
    return zoneNumber >= 1 && zoneNumber <= entryCount ? zoneNumber - 1 : -1;
}
