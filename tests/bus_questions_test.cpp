// Checks the probe's questions to the bus byte for byte, against bytes worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/bus_wire.h"

namespace {

using namespace std::string_literals;
using platform::BusQuestions;

// ---- The questions, worked out by hand from the protocol: every header field is aligned to 8
// bytes, every string's length to 4, and the body starts at the next multiple of 8.

const std::string HelloCall =
    "l\x01\x00\x01"s  // little-endian method call, no flags, version 1
    "\0\0\0\0"s       // 4: no body
    "\x01\0\0\0"s     // 8: serial 1
    "\x6e\0\0\0"s     // 12: 110 bytes of header fields
    "\x01\x01o\0"s    // 16: path, an object path
    "\x15\0\0\0"s     // 20: of 21 bytes
    "/org/freedesktop/DBus\0"s
    "\0\0"s         // 46: padding
    "\x06\x01s\0"s  // 48: destination, a string
    "\x14\0\0\0"s   // 52: of 20 bytes
    "org.freedesktop.DBus\0"s
    "\0\0\0"s       // 77: padding
    "\x02\x01s\0"s  // 80: interface
    "\x14\0\0\0"s   // 84
    "org.freedesktop.DBus\0"s
    "\0\0\0"s       // 109: padding
    "\x03\x01s\0"s  // 112: member
    "\x05\0\0\0"s   // 116
    "Hello\0"s      // 120: the fields end at 126
    "\0\0"s;        // 126: padding up to the (empty) body at 128

const std::string StatusCall =
    "l\x01\x02\x01"s  // method call, flag: do not start the service
    "\x22\0\0\0"s     // 4: a body of 34 bytes
    "\x02\0\0\0"s     // 8: serial 2
    "\x70\0\0\0"s     // 12: 112 bytes of header fields
    "\x01\x01o\0"s    // 16: path
    "\x0d\0\0\0"s     // 20: of 13 bytes
    "/org/a11y/bus\0"s
    "\0\0"s         // 38: padding
    "\x06\x01s\0"s  // 40: destination
    "\x0c\0\0\0"s   // 44: of 12 bytes
    "org.a11y.Bus\0"s
    "\0\0\0"s       // 61: padding
    "\x02\x01s\0"s  // 64: interface
    "\x1f\0\0\0"s   // 68: of 31 bytes
    "org.freedesktop.DBus.Properties\0"s
    "\x03\x01s\0"s  // 104: member
    "\x03\0\0\0"s   // 108
    "Get\0"s
    "\0\0\0\0"s     // 116: padding
    "\x08\x01g\0"s  // 120: signature, a signature
    "\x02ss\0"s     // 124: "ss"; the fields end at 128, where the body starts
    "\x0f\0\0\0"s   // 128: first argument, 15 bytes
    "org.a11y.Status\0"s
    "\x09\0\0\0"s    // 148: second argument, 9 bytes
    "IsEnabled\0"s;  // ends at 162

TEST(BusQuestions, AreTheAuthenticationHelloAndStatusCallByteForByte) {
    const std::string expected = "\0AUTH EXTERNAL 31303030\r\nBEGIN\r\n"s + HelloCall + StatusCall;
    ASSERT_EQ(HelloCall.size(), 128u);
    ASSERT_EQ(StatusCall.size(), 162u);
    EXPECT_EQ(BusQuestions(1000, 1, 2), expected);
}

TEST(BusQuestions, SpellTheUidInHexDigitsAndCarryTheSerialsGiven) {
    const struct {
        std::uint32_t uid;
        std::string hex;
    } uids[] = {{0, "30"}, {7, "37"}, {65534, "3635353334"}, {4294967295, "34323934393637323935"}};
    for (const auto& u : uids) {
        const std::string auth = "\0AUTH EXTERNAL "s + u.hex + "\r\nBEGIN\r\n";
        const std::string questions = BusQuestions(u.uid, 1, 2);
        EXPECT_EQ(questions.substr(0, auth.size()), auth) << u.uid;
        EXPECT_EQ(questions.substr(auth.size()), HelloCall + StatusCall) << u.uid;
    }

    const std::string questions = BusQuestions(1000, 0x0a0b0c0d, 0xfffffffe);
    const std::size_t hello = 32, status = hello + HelloCall.size();
    ASSERT_EQ(questions.size(), status + StatusCall.size());
    EXPECT_EQ(questions.substr(hello + 8, 4), "\x0d\x0c\x0b\x0a"s);
    EXPECT_EQ(questions.substr(status + 8, 4), "\xfe\xff\xff\xff"s);
}

}  // namespace
