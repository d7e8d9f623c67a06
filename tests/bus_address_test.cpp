// Checks which sockets a bus address gives a client: escapes, entry kinds, order and name bounds.
#include "platform/bus_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using platform::BusSocket;
using platform::BusSockets;
using platform::EscapeBusAddressValue;
using platform::SocketNameRoom;
using platform::UnescapeBusAddressValue;

// The first member is true for an abstract name and false for a path. The name is the decoded one,
// without the zero byte that ends a path or marks an abstract name in a socket address.
BusSocket Path(std::string name) { return {false, std::move(name)}; }
BusSocket Abstract(std::string name) { return {true, std::move(name)}; }

// An empty optional means the value is refused as malformed, which differs from an empty string,
// the good result of decoding an empty value.
struct UnescapeCase {
    const char* what;
    std::string value;
    std::optional<std::string> decoded;
};

// Decoding is a single pass that refuses the whole value at the first malformed escape, even after
// good ones. In "%2541" the "%25" gives a percent sign and the "41" behind it stays plain text, so
// the result is "%41" and not "A". The sign and space rows matter because common number parsers
// accept both ahead of a digit.
TEST(BusAddressValue, DecodesEscapesAndRefusesMalformedOnes) {
    const UnescapeCase cases[] = {
        {"empty", "", ""},
        {"no escape", "/run/user/1000/bus", "/run/user/1000/bus"},
        {"lower-case hex", "%2fa%3b", "/a;"},
        {"upper-case hex", "%2FA%3B", "/A;"},
        {"mixed-case digits", "%4a%4A", "JJ"},
        {"highest byte", "%ff", "\xff"},
        {"zero byte", "a%00b", "a\0b"s},
        {"escaped percent sign", "100%25", "100%"},
        {"escape at the very end", "ab%41", "abA"},
        {"escape decoded once only", "%2541", "%41"},
        {"bare percent sign", "%", std::nullopt},
        {"percent sign last", "abc%", std::nullopt},
        {"one digit left", "abc%4", std::nullopt},
        {"bad second digit", "%4g", std::nullopt},
        {"bad first digit", "%g4", std::nullopt},
        {"sign instead of digit", "%-1", std::nullopt},
        {"space instead of digit", "% 1", std::nullopt},
        {"percent sign after percent sign", "%%41", std::nullopt},
        {"bad escape after a good one", "%41%4", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnescapeBusAddressValue(c.value), c.decoded) << c.what;
    }
}

// Escapes are written with lower-case hex digits, though decoding takes either case.
TEST(BusAddressValue, EscapesWhatAnAddressCannotHoldAndReadsItBack) {
    EXPECT_EQ(EscapeBusAddressValue("/run/user/1000/bus"), "/run/user/1000/bus");
    EXPECT_EQ(EscapeBusAddressValue("a-z_A.Z/0*9\\"), "a-z_A.Z/0*9\\");
    // The separators of entries, pairs and keys, the escape sign itself and a space.
    EXPECT_EQ(EscapeBusAddressValue("a;b,c=d%e f"), "a%3bb%2cc%3dd%25e%20f");
    // The s suffix keeps the leading zero byte; a plain literal converted to a string would end
    // there and leave nothing to escape.
    EXPECT_EQ(EscapeBusAddressValue("\0\xff"s), "%00%ff");

    std::string every_byte;
    // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
    EXPECT_EQ(UnescapeBusAddressValue(EscapeBusAddressValue(every_byte)), every_byte);
}

// The sockets are listed in the order of their entries; an empty list means the address gives
// none.
struct AddressCase {
    const char* what;
    std::string address;
    std::vector<BusSocket> sockets;
};

// A unix entry that yields no socket is passed over and reading goes on. Within an entry the first
// path or abstract key settles the outcome, even when its value is unusable:
// "unix:path=,abstract=b;unix:path=/a" gives only /a, as the empty path drops its entry together
// with the abstract name.
TEST(BusAddress, GivesTheSocketsOfUnixEntriesInOrder) {
    const AddressCase cases[] = {
        {"empty address", "", {}},
        {"a path", "unix:path=/run/user/1000/bus", {Path("/run/user/1000/bus")}},
        {"an abstract name with a guid",
         "unix:abstract=/tmp/dbus-Xq1,guid=0123456789abcdef",
         {Abstract("/tmp/dbus-Xq1")}},
        {"a guid before the path", "unix:guid=00ff,path=/a", {Path("/a")}},
        {"the first name decides", "unix:path=/a,abstract=b", {Path("/a")}},
        {"the first name decides, abstract first", "unix:abstract=b,path=/a", {Abstract("b")}},
        {"pairs without a value skipped", "unix:nonsense,=x,path=/a", {Path("/a")}},
        {"escaped path", "unix:path=/tmp/a%20b%2cc", {Path("/tmp/a b,c")}},
        {"abstract name holding a zero byte", "unix:abstract=a%00b", {Abstract("a\0b"s)}},
        {"two entries", "unix:path=/a;unix:abstract=b", {Path("/a"), Abstract("b")}},
        {"empty entries passed over", ";;unix:path=/a;;;unix:path=/b;", {Path("/a"), Path("/b")}},
        {"server entries passed over",
         "unix:tmpdir=/tmp;unix:dir=/tmp;unix:runtime=yes;unix:path=/a",
         {Path("/a")}},
        {"guid alone passed over", "unix:guid=00ff;unix:path=/a", {Path("/a")}},
        {"no pairs passed over", "unix:;unix:path=/a", {Path("/a")}},
        {"empty path passes the entry over", "unix:path=,abstract=b;unix:path=/a", {Path("/a")}},
        {"empty abstract name passed over", "unix:abstract=;unix:path=/a", {Path("/a")}},
        {"bad escape passes the entry over", "unix:path=/a%zz;unix:path=/b", {Path("/b")}},
        {"cut escape passes the entry over", "unix:path=/a%4;unix:path=/b", {Path("/b")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BusSockets(c.address), c.sockets) << c.what << ": " << c.address;
    }
}

// Unlike an unusable unix entry, one of another transport, or with none, ends the reading: sockets
// found before it are kept and later ones are not looked at. So /a is given and /b is not when a
// tcp entry stands between them.
TEST(BusAddress, StopsAtTheFirstEntryOfAnotherTransport) {
    const AddressCase cases[] = {
        {"tcp first", "tcp:host=localhost,port=4711;unix:path=/a", {}},
        {"tcp between", "unix:path=/a;tcp:host=localhost,port=4711;unix:path=/b", {Path("/a")}},
        {"autolaunch", "autolaunch:;unix:path=/a", {}},
        {"launchd after a server entry", "unix:tmpdir=/tmp;launchd:env=X;unix:path=/a", {}},
        {"no transport at all", "garbage;unix:path=/a", {}},
        {"no transport after a socket", "unix:path=/a;garbage;unix:path=/b", {Path("/a")}},
        {"transport names are case-sensitive", "UNIX:path=/a", {}},
        {"transport name with a space", "unix :path=/a", {}},
        {"empty transport name", ":path=/a", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BusSockets(c.address), c.sockets) << c.what << ": " << c.address;
    }
}

// The name and the zero byte that ends a path or marks an abstract name fill sun_path at most:
// 107 bytes of name fit either kind, 108 fit neither, counted after the escapes are decoded.
TEST(BusAddress, PassesOverNamesTooLongForASocketAddress) {
    const std::string longest(SocketNameRoom - 1, 'n');
    const std::string too_long(SocketNameRoom, 'n');
    // A usable entry behind the long name shows that the name is passed over and does not end the
    // reading.
    const std::string next = ";unix:path=/next";
    // The parentheses round the vector are needed, since the macro would otherwise split its
    // arguments at the comma inside the braces.
    EXPECT_EQ(BusSockets("unix:path=" + longest + next),
              (std::vector{Path(longest), Path("/next")}));
    EXPECT_EQ(BusSockets("unix:abstract=" + longest + next),
              (std::vector{Abstract(longest), Path("/next")}));
    EXPECT_EQ(BusSockets("unix:path=" + too_long + next), std::vector{Path("/next")});
    EXPECT_EQ(BusSockets("unix:abstract=" + too_long + next), std::vector{Path("/next")});

    // Written escaped, the value is three times as long as the name it gives.
    std::string escaped_longest;
    // "%6e" decodes to 'n', so 107 of them make 321 characters of address but a name of 107 bytes,
    // which still fits. One more escape makes 108 and the entry gives nothing.
    for (std::size_t i = 0; i < longest.size(); ++i) escaped_longest += "%6e";
    EXPECT_EQ(BusSockets("unix:path=" + escaped_longest), std::vector{Path(longest)});
    EXPECT_EQ(BusSockets("unix:path=" + escaped_longest + "%6e"), std::vector<BusSocket>{});
}

// The per-user bus's path is written into an address; whatever its folder's name holds, the
// address gives that path back.
TEST(BusAddress, AnEscapedPathGivesItsSocketBack) {
    // Each path but the first breaks if written unescaped: "/tmp/a;b,c=d/bus" would be cut to
    // "/tmp/a" at the semicolon, and the percent sign in "/tmp/50%/bus" would start a malformed
    // escape.
    for (const std::string& path : {"/run/user/1000/bus"s, "/tmp/50%/bus"s, "/tmp/a;b,c=d/bus"s,
                                    "/tmp/\xc3\xa9t\xc3\xa9 \x01/bus"s}) {
        EXPECT_EQ(BusSockets("unix:path=" + EscapeBusAddressValue(path)), std::vector{Path(path)})
            << path;
    }
}

}  // namespace
