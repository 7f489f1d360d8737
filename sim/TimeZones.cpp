/*
 * Serves the recorder's time-zone list: a fixed English table whose 1-based positions are the zone
 * numbers, plus per-language maps that replace some of those names. timeZoneListBody walks the
 * English table in order and swaps in a translation wherever the requested language has one for
 * that zone number. It then escapes each name with entityEscape and joins them with ';' after the
 * "timezonelist=" prefix. timeZoneName and timeZoneCount read only the English table, so a
 * recorder's stored zone number names the same entry as its position in any language's list.
 */
#include "TimeZones.h"

#include "Wire.h"

#include <map>
#include <vector>

namespace sim {

namespace {

// English names, in the recorder's order; the zone number is the 1-based position.
const std::vector<std::string>& englishZones() {
    // Built once on first call, as a function-local static, and shared by every request after
    // that. Reordering or inserting entries renumbers every zone after the change, including the
    // zone number recorders hold.
    static const std::vector<std::string> zones = {
        "(GMT-12:00) International Date Line West",
        "(GMT-11:00) Midway Island, Samoa",
        "(GMT-10:00) Hawaii",
        "(GMT-09:00) Alaska",
        "(GMT-08:00) Pacific Time (US & Canada), Tijuana",
        "(GMT-07:00) Arizona",
        "(GMT-07:00) Mountain Time (US & Canada)",
        "(GMT-06:00) Central America",
        "(GMT-06:00) Central Time (US & Canada)",
        "(GMT-06:00) Mexico City",
        "(GMT-05:00) Bogota, Lima, Quito",
        "(GMT-05:00) Eastern Time (US & Canada)",
        "(GMT-04:00) Atlantic Time (Canada)",
        "(GMT-04:00) Caracas, La Paz",
        "(GMT-03:30) Newfoundland",
        "(GMT-03:00) Brasilia",
        "(GMT-03:00) Buenos Aires, Georgetown",
        "(GMT-02:00) Mid-Atlantic",
        "(GMT-01:00) Azores",
        "(GMT) Casablanca, Monrovia",
        "(GMT) Greenwich Mean Time: Dublin, Edinburgh, Lisbon, London",
        "(GMT+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna",
        "(GMT+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague",
        "(GMT+01:00) Brussels, Copenhagen, Madrid, Paris",
        "(GMT+01:00) Sarajevo, Skopje, Warsaw, Zagreb",
        "(GMT+02:00) Athens, Bucharest, Istanbul",
        "(GMT+02:00) Cairo",
        "(GMT+02:00) Helsinki, Kyiv, Riga, Sofia, Tallinn, Vilnius",
        "(GMT+02:00) Jerusalem",
        "(GMT+03:00) Baghdad",
        "(GMT+03:00) Kuwait, Riyadh",
        "(GMT+03:00) Moscow, St. Petersburg, Volgograd",
        "(GMT+03:30) Tehran",
        "(GMT+04:00) Abu Dhabi, Muscat",
        "(GMT+04:30) Kabul",
        "(GMT+05:00) Islamabad, Karachi, Tashkent",
        "(GMT+05:30) Chennai, Kolkata, Mumbai, New Delhi",
        "(GMT+05:45) Kathmandu",
        "(GMT+06:00) Astana, Dhaka",
        "(GMT+06:30) Rangoon",
        "(GMT+07:00) Bangkok, Hanoi, Jakarta",
        "(GMT+08:00) Beijing, Chongqing, Hong Kong, Urumqi",
        "(GMT+08:00) Kuala Lumpur, Singapore",
        "(GMT+08:00) Taipei",
        "(GMT+09:00) Osaka, Sapporo, Tokyo",
        "(GMT+09:00) Seoul",
        "(GMT+09:30) Adelaide",
        "(GMT+10:00) Brisbane",
        "(GMT+10:00) Canberra, Melbourne, Sydney",
        "(GMT+11:00) Magadan, Solomon Is., New Caledonia",
        "(GMT+12:00) Auckland, Wellington",
        "(GMT+12:00) Fiji, Kamchatka, Marshall Is.",
        "(GMT+13:00) Nuku'alofa",
        "(GMT+01:00) West Central Africa <#1>",
    };
    return zones;
}

// Partial translations by language number: zone number -> name. Zones without a translation
// keep their English name, as on the recorder.
const std::map<int, std::map<int, std::string>>& translations() {
    // Outer key is the language number, inner key the zone number. Inner maps are sorted by zone
    // number whatever order they are written in, and lookup is by number, so the French entry for
    // 12 still replaces zone 12.
    static const std::map<int, std::map<int, std::string>> t = {
        {2, // German
         {{21, "(GMT) Greenwich-Zeit: Dublin, Edinburgh, Lissabon, London"},
          {22, "(GMT+01:00) Amsterdam, Berlin, Bern, Rom, Stockholm, Wien"},
          {24, "(GMT+01:00) Brüssel, Kopenhagen, Madrid, Paris"},
          {32, "(GMT+03:00) Moskau, St. Petersburg, Wolgograd"},
          {45, "(GMT+09:00) Osaka, Sapporo, Tokio"}}},
        {7, // French
         {{21, "(GMT) Heure de Greenwich : Dublin, Édimbourg, Lisbonne, Londres"},
          {22, "(GMT+01:00) Amsterdam, Berlin, Berne, Rome, Stockholm, Vienne"},
          {24, "(GMT+01:00) Bruxelles, Copenhague, Madrid, Paris"},
          {12, "(GMT-05:00) Heure de l'Est (États-Unis & Canada)"}}},
        {19, // Russian
         {{22, "(GMT+01:00) Амстердам, Берлин, Берн, Рим, Стокгольм, Вена"},
          {32, "(GMT+03:00) Москва, Санкт-Петербург, Волгоград"},
          {28, "(GMT+02:00) Хельсинки, Киев, Рига, София, Таллин, Вильнюс"}}},
        {22, // Simplified Chinese
         {{42, "(GMT+08:00) 北京, 重庆, 香港特别行政区, 乌鲁木齐"},
          {44, "(GMT+08:00) 台北"},
          {45, "(GMT+09:00) 大阪, 札幌, 东京"}}},
        {23, // Traditional Chinese
         {{42, "(GMT+08:00) 北京, 重慶, 香港特別行政區, 烏魯木齊"}, {44, "(GMT+08:00) 台北"}}},
        {11, // Japanese
         {{45, "(GMT+09:00) 大阪、札幌、東京"}, {46, "(GMT+09:00) ソウル"}}},
    };
    return t;
}

} // namespace

// Equal to the size of the English table; translations only rename zones and never add any.
int timeZoneCount() { return int(englishZones().size()); }

// Accepts 1 through timeZoneCount(): 22 reads englishZones()[21], while 0 or any number past the
// end gives an empty string.
std::string timeZoneName(int n) {
    if (n < 1 || n > timeZoneCount())
        return "";
    return englishZones()[n - 1];
}

// Example: language 2 puts the German name at position 21 and leaves position 20 in English. An
// unknown language matches no map, so lang stays at end() and every name stays English.
std::string timeZoneListBody(int language) {
    const auto& zones = englishZones();
    const auto& all = translations();
    auto lang = all.find(language);
    std::string body = "timezonelist="; // 13 characters the wizard drops
    for (size_t i = 0; i < zones.size(); ++i) {
        std::string name = zones[i];
        if (lang != all.end()) {
            // i counts from 0 and zone numbers from 1, hence the +1.
            auto it = lang->second.find(int(i) + 1);
            if (it != lang->second.end())
                name = it->second;
        }
        // The separator goes before every entry except the first, so the body has no leading or
        // trailing ';'.
        if (i)
            body += ';';
        // Translated names are escaped as well as English ones; several of them hold non-ASCII
        // UTF-8.
        body += entityEscape(name);
    }
    return body;
}

} // namespace sim
