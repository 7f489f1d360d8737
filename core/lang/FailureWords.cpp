/*
 * Turns a failed step into a table key, an English sentence and a trimmed detail. Most failures
 * map to one fixed sentence. A cloud refusal is matched on the earliest code in the server's
 * reply: first against its own sentence, then its family's fallback, then a general cloud
 * sentence.
 */
#include "core/lang/FailureWords.h"

#include <array>
#include <cctype>

namespace {
// A translation key and its English text; both views point into string literals, so table entries
// stay valid for the whole program.
struct Sentence {
    std::string_view key;
    std::string_view english;
};

// One sentence per code the cloud is known to send; a code of a known family that is not listed
// falls back to its family's sentence, so a new code on the server still reads sensibly.
constexpr std::array kCloudCodes{
    Sentence{"words_SIGNUPERR001",
             "The myquenor service did not accept this e-mail address. Check it and try again."},
    Sentence{"words_SIGNUPERR002", "The myquenor service needs a password of 6 to 32 characters. "
                                   "Choose another password."},
    Sentence{"words_SIGNUPERR003",
             "The two passwords are not the same. Type the same password in both fields."},
    Sentence{"words_SIGNUPERR004", "The password contains characters the myquenor service does "
                                   "not allow. Choose another password."},
    Sentence{"words_SIGNUPERR005", "The myquenor service needs your first and last name. Fill "
                                   "in both and try again."},
    Sentence{"words_SIGNUPERR006", "This e-mail address already has a myquenor account. Sign in "
                                   "with it, or use another address."},
    Sentence{"words_SIGNUPERR007", "The terms and conditions must be accepted. Tick the box and "
                                   "try again."},
    Sentence{"words_SIGNINERR001", "No myquenor account uses this e-mail address. Check the "
                                   "address, or sign up for a new account."},
    Sentence{"words_SIGNINERR002",
             "The password is wrong for this myquenor account. Type it again."},
    Sentence{"words_SIGNINERR003",
             "Too many failed sign-in attempts. Wait a few minutes, then try again."},
    Sentence{"words_BINDERR001", "The myquenor service ended the sign-in before the NVR was "
                                 "added. Tap Next to sign in again."},
    Sentence{"words_BINDERR002", "The myquenor service does not know this NVR. Restart the NVR, "
                                 "then tap Next to try again."},
    Sentence{"words_BINDERR003", "The myquenor service did not accept the NVR's admin password. "
                                 "Restart the NVR, then tap Next to try again."},
    Sentence{"words_BINDERR004", "The myquenor service found that this NVR does not match its "
                                 "device number. Restart the NVR, then tap Next to try again."},
    Sentence{"words_BINDERR005", "This NVR already belongs to another myquenor account. Remove it "
                                 "there first, or sign in to that account."},
};

// A code prefix with the sentence used for a code that starts with it but has no entry of its own
// in kCloudCodes.
struct Family {
    std::string_view word;
    Sentence fallback;
};
// No word here is a prefix of another, so which family a code belongs to does not depend on this
// order.
constexpr std::array kFamilies{
    Family{"SIGNUPERR", {"words_cloud_signup", "The myquenor service refused the sign-up. Check "
                                               "your entries and try again."}},
    Family{"SIGNINERR", {"words_cloud_signin", "The myquenor service refused the sign-in. Check "
                                               "the e-mail address and password and try again."}},
    Family{"BINDERR", {"words_cloud_bind", "The myquenor service could not add the NVR to your "
                                           "account. Tap Next to try again."}},
};

// Used when the reply holds no recognised code, and by DescribeFailure when no case matches.
constexpr Sentence kCloudOther{"words_cloud_other",
                               "The myquenor service could not handle the request. Wait a "
                               "moment, then tap Next to try again."};

// Trims with isspace on unsigned char, so UTF-8 bytes above 0x7F never reach it as negative
// values; newlines go too, e.g. "\r\nSIGNINERR002\n" becomes "SIGNINERR002".
std::string Trimmed(std::string_view s) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return std::string(s);
}

// Copies the key and sentence out of the constant table; the detail is only trimmed, never
// rewritten.
FailureWords Words(const Sentence& s, std::string_view detail) {
    return {std::string(s.key), std::string(s.english), Trimmed(detail)};
}

// The whole reply, not just the code, becomes the detail.
FailureWords CloudWords(std::string_view reply) {
    const std::string code = CloudErrorCode(reply);
    // substr(6) drops "words_", so "words_SIGNINERR002" is compared as "SIGNINERR002"; an empty
    // code matches nothing, since every key is longer than six characters.
    for (const Sentence& s : kCloudCodes)
        if (s.key.substr(6) == code)
            return Words(s, reply);
    // A known family with an unlisted number, e.g. "BINDERR009", gets that family's fallback.
    for (const Family& f : kFamilies)
        if (code.starts_with(f.word))
            return Words(f.fallback, reply);
    // Also the result for an empty reply or plain prose, since CloudErrorCode then returns "".
    return Words(kCloudOther, reply);
}
} // namespace

// Returns the code that starts earliest in the reply: a family word directly followed by at least
// one digit, taken with all its digits, or "" when there is none.
std::string CloudErrorCode(std::string_view reply) {
    // best is the position of the earliest code found so far across all families; a match at or
    // after it is skipped.
    size_t best = std::string_view::npos;
    std::string code;
    // A later family can replace the code: in "SIGNINERR002 x BINDERR004" … wait, for "BINDERR004,
    // SIGNUPERR001" SIGNUPERR001 is found first and set as best, then BINDERR004 at position 0
    // replaces it because it lies earlier.
    for (const Family& f : kFamilies) {
        // Within one family, the first occurrence with digits is its earliest code, so break stops
        // the scan there.
        for (size_t at = reply.find(f.word); at != std::string_view::npos;
             at = reply.find(f.word, at + 1)) {
            // Example: in "SIGNINERR 12; SIGNINERR003", the first word is followed by a blank and
            // skipped, and "SIGNINERR003" is taken; "BINDERR12x" gives "BINDERR12".
            size_t end = at + f.word.size();
            while (end < reply.size() && std::isdigit(static_cast<unsigned char>(reply[end])))
                ++end;
            // A family word without digits is prose, not a code.
            if (end == at + f.word.size() || at >= best)
                continue;
            best = at;
            code = std::string(reply.substr(at, end - at));
            break;
        }
    }
    return code;
}

// Each case pairs the failure with a fixed key and sentence and passes the detail on trimmed,
// except CloudRefused, whose reply is searched for a code.
FailureWords DescribeFailure(Failure failure, std::string_view detail) {
    switch (failure) {
    case Failure::ZoneListUnread:
        return Words({"words_zone_list", "The NVR did not send its list of time zones. Check "
                                         "that it is switched on and connected, then go Back and "
                                         "try again."},
                     detail);
    case Failure::ZoneNotSaved:
        return Words({"words_zone_save", "The time zone could not be saved on the NVR. Check "
                                         "that it is switched on and connected, then tap Next "
                                         "to try again."},
                     detail);
    case Failure::ZoneRefused:
        return Words({"words_zone_refused", "The NVR did not accept the time zone. Choose it "
                                            "again and tap Next; if it is refused again, restart "
                                            "the NVR."},
                     detail);
    case Failure::FormatFailed:
        return Words({"words_format_failed", "The hard drive could not be formatted. Check that "
                                             "it sits firmly in its bay, then tap Next to try "
                                             "again; if it fails again, restart the NVR."},
                     detail);
    case Failure::CloudStateUnread:
        return Words({"words_cloud_state", "The NVR's myquenor settings could not be read. Check "
                                           "that the NVR is switched on and connected, then tap "
                                           "Next to try again."},
                     detail);
    case Failure::CamerasNotChanged:
        return Words({"words_cameras_failed", "The NVR did not accept every camera change; the "
                                              "cameras concerned are listed under Details. Check "
                                              "that they are switched on, then tap Next to try "
                                              "again, or untick a camera to go on without it."},
                     detail);
    case Failure::CamerasUnconfirmed:
        return Words({"words_cameras_unread", "The NVR did not confirm its camera list. Check "
                                              "that it is switched on and connected, then tap "
                                              "Next to try again."},
                     detail);
    case Failure::CloudRefused:
        // CloudWords keeps the whole reply, trimmed, as the detail next to the sentence it picked.
        return CloudWords(detail);
    case Failure::CloudUnreachable:
        return Words({"words_cloud_unreachable", "The myquenor service could not be reached. "
                                                 "Check that the NVR and this computer are "
                                                 "connected to the Internet, then tap Next to "
                                                 "try again."},
                     detail);
    case Failure::CloudNotRecorded:
        return Words({"words_cloud_recorder", "The NVR was added to your myquenor account but "
                                              "did not store the registration. Check that the "
                                              "NVR is switched on and connected, then tap Next "
                                              "to try again."},
                     detail);
    case Failure::CloudCertificate:
        return Words({"quenor_cert", "The myquenor service could not prove its identity "
                                     "(certificate refused); nothing was sent to it."},
                     detail);
    }
    // Reached when failure matches no case above, such as a value cast from an unlisted integer.
    return Words(kCloudOther, detail);
}
