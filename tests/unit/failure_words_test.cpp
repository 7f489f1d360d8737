#include "core/lang/FailureWords.h"

#include <gtest/gtest.h>

#include <set>

// Every cloud reply the service is known to send gets its own sentence; the reply itself only
// ever travels as the detail.
TEST(FailureWords, CloudRepliesGetTheirOwnSentence) {
    struct Case {
        const char* reply;
        const char* key;
    } cases[] = {
        {"SIGNUPERR001: The e-mail address is not valid.", "words_SIGNUPERR001"},
        {"SIGNUPERR002: The password must have 6 to 32 characters.", "words_SIGNUPERR002"},
        {"SIGNUPERR003: The passwords do not match.", "words_SIGNUPERR003"},
        {"SIGNUPERR004: The password contains characters that are not allowed.",
         "words_SIGNUPERR004"},
        {"SIGNUPERR005: Please enter your first and last name.", "words_SIGNUPERR005"},
        {"SIGNUPERR006: This e-mail address is already registered.", "words_SIGNUPERR006"},
        {"SIGNUPERR007: Please accept the terms of service.", "words_SIGNUPERR007"},
        {"SIGNINERR001: This e-mail address is not registered.", "words_SIGNINERR001"},
        {"  SIGNINERR002: The password is wrong.\r\n", "words_SIGNINERR002"},
        {"SIGNINERR003: Too many failed attempts; please try again later.", "words_SIGNINERR003"},
        {"BINDERR001: Please sign in first.", "words_BINDERR001"},
        {"BINDERR002: Unknown device number.", "words_BINDERR002"},
        {"BINDERR003: The device password is wrong.", "words_BINDERR003"},
        {"BINDERR004: The device does not match its number.", "words_BINDERR004"},
        {"BINDERR005: The device belongs to another account.", "words_BINDERR005"},
        // a code inside a page of HTML, and a code the wizard does not know yet: its family
        {"<html><body><p>error=SIGNINERR002</p></body></html>", "words_SIGNINERR002"},
        {"SIGNUPERR042: something new", "words_cloud_signup"},
        {"SIGNINERR9", "words_cloud_signin"},
        {"BINDERR077 device", "words_cloud_bind"},
        // no code: a server's status line, a family word in prose, an empty reply
        {"500 Internal Server Error", "words_cloud_other"},
        {"400 Bad Request", "words_cloud_other"},
        {"SIGNINERR: see the log", "words_cloud_other"},
        {"", "words_cloud_other"},
    };
    for (const Case& c : cases) {
        const FailureWords w = DescribeFailure(Failure::CloudRefused, c.reply);
        EXPECT_EQ(w.key, c.key) << c.reply;
        EXPECT_FALSE(w.english.empty()) << c.reply;
        EXPECT_EQ(w.english.find("ERR"), std::string::npos) << w.english;
    }
}

TEST(FailureWords, FirstCodeOfTheReplyWins) {
    EXPECT_EQ(CloudErrorCode("BINDERR003 after SIGNINERR001"), "BINDERR003");
    EXPECT_EQ(CloudErrorCode("SIGNINERR001 then BINDERR003"), "SIGNINERR001");
    EXPECT_EQ(CloudErrorCode("SIGNUPERR then SIGNUPERR006"), "SIGNUPERR006");
    EXPECT_EQ(CloudErrorCode("success"), "");
}

// The raw text is kept, trimmed, as the detail and never stands in for the sentence; each kind of
// failure has a sentence of its own, so none says less than the failure it stands for.
TEST(FailureWords, DetailIsKeptApartAndSentencesAreDistinct) {
    const Failure all[] = {Failure::ZoneListUnread,    Failure::ZoneNotSaved,
                           Failure::ZoneRefused,       Failure::FormatFailed,
                           Failure::CloudStateUnread,
                           Failure::CamerasNotChanged, Failure::CamerasUnconfirmed,
                           Failure::CloudRefused,      Failure::CloudUnreachable,
                           Failure::CloudNotRecorded,  Failure::CloudCertificate};
    std::set<std::string> keys, sentences;
    for (const Failure f : all) {
        const FailureWords w = DescribeFailure(f, " 400 Bad Request\n");
        EXPECT_EQ(w.detail, "400 Bad Request");
        EXPECT_EQ(w.english.find("400"), std::string::npos) << w.key;
        keys.insert(w.key);
        sentences.insert(w.english);
    }
    EXPECT_EQ(keys.size(), std::size(all));
    EXPECT_EQ(sentences.size(), std::size(all));
    EXPECT_EQ(DescribeFailure(Failure::ZoneRefused).detail, "");
}
