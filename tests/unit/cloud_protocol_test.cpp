/*
 * Checks the cloud account requests byte for byte: the form encoding, and the path, headers and
 * body of the sign-up, sign-in and bind requests. It also checks how a reply moves the err_count
 * that each body carries, and how the session cookie and the bind confirmation are read from
 * replies.
 */
#include "core/codec/FormEncode.h"
#include "core/net/CloudProtocol.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
// Every body starts with these fields; the blank in the version is already encoded as %20.
const std::string kPreamble = "client=wizard&wizard_version=KVR-880X_V%202.01.00&lang=en";

TEST(CloudProtocol, FormEncodingKeepsReservedBytesOutOfTheForm) {
    // Only letters, digits and -._~ pass as they are; the blank becomes %20, not +, and each UTF-8
    // byte of ë is encoded on its own.
    EXPECT_EQ(FormEncode("a+b&c=d e"), "a%2Bb%26c%3Dd%20e");
    EXPECT_EQ(FormEncode("Zoë"), "Zo%C3%AB");
    EXPECT_EQ(FormEncode("Az09-._~"), "Az09-._~");
    EXPECT_EQ(FormEncode("%"), "%25");
}

TEST(CloudProtocol, SignUpBodyByteForByte) {
    const cloud::Account a{"jo+cam@example.com", "p&ss=1", "p&ss=1", "Zoë", "O'Neil"};
    const auto r = cloud::SignUpRequest(a, 2);
    EXPECT_EQ(r.path, "/signin");
    EXPECT_EQ(r.headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(r.body, kPreamble +
                          "&action=sign-up&accept=accept&email=jo%2Bcam%40example.com"
                          "&password=p%26ss%3D1&password_verify=p%26ss%3D1"
                          "&name_first=Zo%C3%AB&name_last=O%27Neil&err_count=2\r\n\r\n");
}

TEST(CloudProtocol, SignInAndBindBodies) {
    const auto in = cloud::SignInRequest("a@b.c", "x y", 0);
    EXPECT_EQ(in.path, "/account/?signin");
    EXPECT_EQ(in.headers, "Content-Type: application/x-www-form-urlencoded");
    EXPECT_EQ(in.body, kPreamble + "&email=a%40b.c&password=x%20y&err_count=0\r\n\r\n");

    // The device password and dfp go through form encoding, while tok123 appears in the Cookie
    // header unchanged.
    const auto bind = cloud::BindRequest({"Q880X01", "adm&n", "f=p"}, "tok123", 3);
    EXPECT_EQ(bind.path, "/account/?add");
    EXPECT_EQ(bind.headers,
              "Content-Type: application/x-www-form-urlencoded\r\nCookie: myquenor=tok123;");
    EXPECT_EQ(bind.body, kPreamble +
                             "&vesko_no=Q880X01&device_password=adm%26n&dfp=f%3Dp"
                             "&err_count=3\r\n\r\n");
    // A cookie value cannot smuggle a header line in.
    EXPECT_EQ(cloud::BindRequest({}, "a\r\nX-Evil: 1", 0).headers.find("\r\nX-Evil"),
              std::string::npos);
}

// An error code raises the count by one and success resets it to 0; SIGNINERR001 and a reply with
// neither leave it as it was.
TEST(CloudProtocol, ErrorCounterTable) {
    using K = cloud::Kind;
    struct Case {
        K kind;
        const char* reply;
        int before, after;
    } cases[] = {
        {K::SignUp, "SIGNUPERR001: bad e-mail", 1, 2},
        {K::SignUp, "success: account created", 4, 0},
        {K::SignIn, "SIGNINERR001: not registered", 2, 2},
        {K::SignIn, "SIGNINERR002: wrong password", 2, 3},
        {K::SignIn, "success: signed in", 3, 0},
        {K::Bind, "BINDERR003: wrong device password", 0, 1},
        {K::Bind, "success: device Q1 (KVR-880X) added", 5, 0},
        {K::Bind, "<html>gateway error</html>", 5, 5},
        // An error code wins over a "success" word later in the text.
        {K::SignUp, "SIGNUPERR006 ... success", 0, 1},
        // The counter stops at the top of its range instead of overflowing.
        {K::Bind, "BINDERR003", INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cloud::JudgeReply(c.kind, c.reply, c.before), c.after) << c.reply;
}

// The name must match a whole cookie name, so xmyquenor does not count. An empty value is still a
// match, and on no match the out value is left untouched.
TEST(CloudProtocol, CookieFromSetCookie) {
    std::string v = "old";
    EXPECT_TRUE(cloud::CookieValue("myquenor=abc123; path=/; HttpOnly", "myquenor", v));
    EXPECT_EQ(v, "abc123");
    EXPECT_TRUE(cloud::CookieValue("lang=en; myquenor=; path=/", "myquenor", v));
    EXPECT_EQ(v, "");
    v = "kept";
    EXPECT_FALSE(cloud::CookieValue("xmyquenor=1; path=/", "myquenor", v));
    EXPECT_EQ(v, "kept");
}

// Success alone is not enough: the reply must show the device number and the model in parentheses,
// and an empty number never confirms.
TEST(CloudProtocol, BindConfirmedNeedsNumberAndModel) {
    EXPECT_TRUE(cloud::BindConfirmed("success: device Q1 (KVR-880X) added", "Q1"));
    EXPECT_FALSE(cloud::BindConfirmed("success: device Q1 added", "Q1"));
    EXPECT_FALSE(cloud::BindConfirmed("success: device (KVR-880X) added", "Q2"));
    EXPECT_FALSE(cloud::BindConfirmed("success: KVR-880X", ""));
}
} // namespace
