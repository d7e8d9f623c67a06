// The bytes of the session bus's protocol that the start-up probe writes, and its reading of the
// bytes the bus sends back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The serials the probe's two method calls carry; the second one's answer ends the probe.
inline constexpr std::uint32_t BusHelloSerial = 1;
inline constexpr std::uint32_t BusStatusSerial = 2;

// The protocol's bounds on a message (header, padding and body) and on its header fields.
inline constexpr std::uint64_t MaxBusMessageBytes = std::uint64_t{1} << 27;
inline constexpr std::uint64_t MaxBusHeaderFieldsBytes = std::uint64_t{1} << 26;

// All a client writes to a local bus to be let in and ask its first question, to be sent at
// once, without waiting for an answer in between: a zero byte; authentication as user `uid`
// (EXTERNAL, with the uid's decimal digits in hex), as the bus's own library does it on a
// local socket; the Hello every connection must begin with; and the question the toolkit's
// accessibility bridge asks first, the Get of org.a11y.Status's IsEnabled from org.a11y.Bus,
// which does not start the accessibility service for it. Little-endian, with the serials given.
std::string BusQuestions(std::uint32_t uid, std::uint32_t hello_serial,
                         std::uint32_t status_serial);

// What the bus has said so far.
enum class BusVerdict {
    Waiting,  // nothing yet that ends the wait
    Answers,  // an answer: the bus is not stuck, whatever the answer says
};

// Judges everything the bus has sent on the connection, from its first byte, after the bytes
// of BusQuestions. The bus answers once it has answered the authentication in any way but OK,
// or sent a reply (a value or an error) to the call with `status_serial`. A message that
// cannot be framed (a byte order that is neither 'l' nor 'B', lengths beyond the protocol's
// bounds) answers too: the toolkit drops such a bus at once, without a wait. A framed
// message whose header fields this reading does not follow is passed over.
BusVerdict JudgeBusReplies(std::string_view received, std::uint32_t status_serial);

}  // namespace platform
