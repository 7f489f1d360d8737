#include "core/setup/CloudFieldMarks.h"
#include "core/setup/EmailRule.h"

#include <gtest/gtest.h>

namespace {
TEST(EmailRule, Table) {
    struct Case {
        const char* email;
        bool ok;
    } cases[] = {
        {"user@example.com", true},
        {"first.last+tag@sub.example.org", true},
        {"\"john\\ doe\"@example.com", true},  // quoted, escaped blank
        {"\"a\".b@example.com", true},         // quoted string then a dot
        {"a.\"b\"@example.com", true},         // quoted string after a dot
        {"\"a@b\"@example.com", true},         // the at sign inside quotes does not split
        {"zoë@exämple.de", true},
        {"user@localhost", false},              // no dot in the domain
        {"user.@example.com", false},           // local part ends in a dot
        {"@example.com", false},
        {"user@", false},
        {"user", false},
        {"user@.example.com", false},
        {"user@example..com", false},
        {"us er@example.com", false},
        {"us\x7F" "er@example.com", false},
        {"us\ter@example.com", false},
        {"a\"b\"@example.com", false},          // quote in the middle of a word
        {"\"open@example.com", false},          // never closed
        {"\"a\"b@example.com", false},          // quoted string not followed by dot or at
        {"\"a b\"@example.com", false},         // unescaped blank in quotes
    };
    for (const char* special : {"(", ")", "<", ">", ",", ";", ":", "\\", "[", "]"}) {
        EXPECT_FALSE(IsAcceptableEmail(std::string("a") + special + "b@example.com")) << special;
        EXPECT_FALSE(IsAcceptableEmail(std::string("ab@exa") + special + "mple.com")) << special;
    }
    for (const auto& c : cases)
        EXPECT_EQ(IsAcceptableEmail(c.email), c.ok) << c.email;
}

TEST(CloudFieldMarks, CodesMarkTheirFields) {
    struct Case {
        const char *signIn, *signUp;
        bool email, password;
    } cases[] = {
        {"", "SIGNUPERR001: bad", true, false},
        {"SIGNUPERR006: taken", "", true, false},
        {"", "SIGNUPERR002", false, true},
        {"", "SIGNUPERR003", false, true},
        {"SIGNUPERR004", "", false, true},
        {"SIGNUPERR001", "SIGNUPERR003", true, true},
        {"SIGNINERR001: not registered", "", false, false},
        {"", "SIGNUPERR005: names", false, false},
    };
    for (const auto& c : cases) {
        const auto m = MarksForCloudErrors(c.signIn, c.signUp);
        EXPECT_EQ(m.email, c.email) << c.signIn << "|" << c.signUp;
        EXPECT_EQ(m.password, c.password) << c.signIn << "|" << c.signUp;
    }
}
} // namespace

#include "core/setup/PortalRead.h"

namespace {
TEST(PortalSummary, SevenValuesOrNothing) {
    const auto v = ParsePortalSummary("0&1&cloud.example.com&Q1&dfp&KVR-880X&http://10.0.0.5/");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->status, "0");
    EXPECT_EQ(v->access, "1");
    EXPECT_EQ(v->portalUrl, "cloud.example.com");
    EXPECT_EQ(v->portalNumber, "Q1");
    EXPECT_EQ(v->portalDfp, "dfp");
    EXPECT_EQ(v->model, "KVR-880X");
    EXPECT_EQ(v->localLink, "http://10.0.0.5/");
    EXPECT_TRUE(ParsePortalSummary("&&&&&&").has_value()); // all empty is still an answer
    for (const char* bad : {"", "-1", "0&1&x", "0&1&x&Q&d&m&http://a/?x=1&y=2"})
        EXPECT_FALSE(ParsePortalSummary(bad).has_value()) << bad;
}
} // namespace
