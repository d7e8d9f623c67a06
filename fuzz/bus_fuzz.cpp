// libFuzzer target holding the session bus reader to its contract: the address parser and the
// judge of what a bus sends back, over any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bus_address.h"
#include "platform/bus_wire.h"

namespace {

using platform::BusVerdict;

// A fuzzer finding must stop the run at the broken rule, with the rule named in the log.
void Require(bool ok, const char* rule) {
    if (ok) return;
    std::fprintf(stderr, "bus_fuzz: broken invariant: %s\n", rule);
    std::fflush(stderr);
    __builtin_trap();
}

// Judged from a buffer of exactly the bytes' length, so that AddressSanitizer sees any read
// past their end, also for the inputs this target puts together itself.
BusVerdict Judge(std::string_view bytes, std::uint32_t serial = platform::BusStatusSerial) {
    const auto exact = std::make_unique<char[]>(bytes.size());
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    return platform::JudgeBusReplies(std::string_view(exact.get(), bytes.size()), serial);
}

void CheckAddress(std::string_view text) {
    const std::vector<platform::BusSocket> sockets = platform::BusSockets(text);
    std::size_t entries = 1;
    for (const char c : text) entries += c == ';';
    Require(sockets.size() <= entries, "at most one socket an entry");
    for (const auto& socket : sockets) {
        Require(!socket.name.empty(), "no socket without a name");
        Require(socket.name.size() + 1 <= platform::SocketNameRoom,
                "a name and its zero byte fit a socket address");
        // Written back into an address of its own, a socket reads back as itself.
        const std::string entry = (socket.abstract ? "unix:abstract=" : "unix:path=") +
                                  platform::EscapeBusAddressValue(socket.name);
        Require(platform::BusSockets(entry) == std::vector{socket}, "an escaped name reads back");
    }
    Require(platform::BusSockets(";" + std::string(text)) == sockets,
            "an empty entry is passed over");
    Require(
        platform::BusSockets(std::string(text) + ";tcp:host=localhost;unix:path=/after") == sockets,
        "nothing after an entry of another transport is tried");
    Require(platform::UnescapeBusAddressValue(platform::EscapeBusAddressValue(text)) == text,
            "any value escaped reads back");
}

// A verdict rests on the bytes received so far: more of them never take an answer back.
void CheckReplies(std::string_view received) {
    const BusVerdict whole = Judge(received);
    if (Judge(received.substr(0, received.size() / 2)) == BusVerdict::Answers) {
        Require(whole == BusVerdict::Answers, "an answer stays an answer as more bytes come");
    }
    if (whole == BusVerdict::Answers) {
        const std::string twice = std::string(received) + std::string(received);
        Require(Judge(twice) == BusVerdict::Answers, "an answer stays an answer, doubled");
    }
}

// The probe's own calls, whatever the uid and serials, frame as messages and answer nothing.
void CheckQuestions(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return;
    std::uint32_t words[3];
    std::memcpy(words, data, sizeof words);
    const std::string questions = platform::BusQuestions(words[0], words[1], words[2]);
    const std::size_t begin = questions.find("BEGIN\r\n");
    Require(begin != std::string::npos, "the questions begin the messages");
    const std::string echoed = "OK 0\r\n" + questions.substr(begin + 7);
    Require(Judge(echoed, words[1]) == BusVerdict::Waiting, "a Hello call is no reply");
    Require(Judge(echoed, words[2]) == BusVerdict::Waiting, "a status call is no reply");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckAddress(bytes);
    // As sent from the first byte, and as messages after an OK line, where most of the reading
    // is: a fuzzer rarely finds an OK line by itself.
    CheckReplies(bytes);
    CheckReplies("OK 1a2b3c4d\r\n" + std::string(bytes));
    CheckQuestions(data, size);
    return 0;
}
