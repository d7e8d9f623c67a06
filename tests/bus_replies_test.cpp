// Checks the judge of what the bus sends back: split anywhere, in either byte order, lying.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bus_wire.h"
#include "tests/bus_parts.h"

namespace {

using namespace std::string_literals;
using platform::BusVerdict;
using platform::JudgeBusReplies;
using namespace tumblet_test;

constexpr BusVerdict Waiting = BusVerdict::Waiting, Answers = BusVerdict::Answers;
constexpr std::uint32_t Status = 2;

// Judged from a buffer of exactly the received length, so that AddressSanitizer flags a read
// past the last byte instead of it landing in a string's spare room.
BusVerdict Judge(const std::string& received, std::uint32_t status_serial = Status) {
    const auto exact = std::make_unique<char[]>(received.size());
    std::memcpy(exact.get(), received.data(), received.size());
    return JudgeBusReplies(std::string_view(exact.get(), received.size()), status_serial);
}

// ---- What a bus sends back.

const std::string OkLine = "OK 1a2b3c4d5e6f708192a3b4c5d6e7f809\r\n";

// The accessibility service's answer: the variant true.
Message StatusReply(char order = 'l') {
    Message m;
    m.order = order;
    m.serial = 40;
    m.fields = {Text(SenderCode, ":1.7"), Text(DestinationCode, ":1.42"),
                Signature(SignatureCode, "v"), Number(ReplySerialCode, Status)};
    Writer body(order);
    body.Sig("b");
    body.U32(1);
    m.body = body.out;
    return m;
}

Message ErrorReply(std::uint32_t reply_serial) {
    Message m;
    m.type = 3;
    m.fields = {Number(ReplySerialCode, reply_serial),
                Text(ErrorNameCode, "org.freedesktop.DBus.Error.ServiceUnknown"),
                Text(DestinationCode, ":1.42"), Text(SenderCode, "org.freedesktop.DBus"),
                Signature(SignatureCode, "s")};
    Writer body('l');
    body.Str("The name org.a11y.Bus was not provided by any .service files");
    m.body = body.out;
    return m;
}

Message HelloReply(char order = 'l') {
    Message m;
    m.order = order;
    m.serial = 1;
    m.fields = {Number(ReplySerialCode, 1), Text(DestinationCode, ":1.42"),
                Text(SenderCode, "org.freedesktop.DBus"), Signature(SignatureCode, "s")};
    Writer body(order);
    body.Str(":1.42");
    m.body = body.out;
    return m;
}

Message NameAcquired(char order = 'l') {
    Message m;
    m.order = order;
    m.type = 4;  // a signal
    m.serial = 2;
    m.fields = {
        {PathCode, 'o', "/org/freedesktop/DBus"}, Text(InterfaceCode, "org.freedesktop.DBus"),
        Text(MemberCode, "NameAcquired"),         Text(DestinationCode, ":1.42"),
        Text(SenderCode, "org.freedesktop.DBus"), Signature(SignatureCode, "s")};
    Writer body(order);
    body.Str(":1.42");
    m.body = body.out;
    return m;
}

// What a bus that works sends, in one byte order: all of it but the last byte keeps the probe
// waiting, and it answers with the last byte, wherever the bytes are split as they come in.
TEST(BusReplies, AnswerOnlyOnceTheStatusReplyIsCompleteInEitherByteOrder) {
    for (const char order : {'l', 'B'}) {
        const std::string stream = OkLine + HelloReply(order).Bytes() +
                                   NameAcquired(order).Bytes() + StatusReply(order).Bytes();
        for (std::size_t n = 0; n < stream.size(); ++n) {
            ASSERT_EQ(Judge(stream.substr(0, n)), Waiting) << order << " after " << n << " bytes";
        }
        EXPECT_EQ(Judge(stream), Answers) << order;
        EXPECT_EQ(Judge(stream + HelloReply(order).Bytes()), Answers) << order;
    }
}

struct RepliesCase {
    const char* what;
    std::string received;
    BusVerdict verdict;
};

void ExpectVerdicts(const std::vector<RepliesCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(Judge(c.received), c.verdict) << c.what;
}

TEST(BusReplies, AnyAnswerToTheAuthenticationButOkAnswers) {
    ExpectVerdicts({
        {"nothing", "", Waiting},
        {"part of the OK line", "OK 1a2b", Waiting},
        {"OK line without its line feed", "OK 1a2b\r", Waiting},
        {"OK line alone", OkLine, Waiting},
        {"part of a refusal", "REJECTED EXT", Waiting},
        {"rejected", "REJECTED EXTERNAL\r\n", Answers},
        {"error", "ERROR \"not here\"\r\n", Answers},
        {"data challenge", "DATA\r\n", Answers},
        {"OK without a guid", "OK\r\n", Answers},
        {"lower-case ok", "ok 1a2b\r\n", Answers},
        {"empty line", "\r\n", Answers},
        {"a line feed alone does not end the line", "OK 1a2b\n" + StatusReply().Bytes(), Waiting},
        {"rejected, then a status reply after it", "REJECTED\r\n" + StatusReply().Bytes(), Answers},
    });
}

TEST(BusReplies, OnlyAReplyToTheStatusCallAnswers) {
    Message other_serial = StatusReply();
    other_serial.fields.back() = Number(ReplySerialCode, 3);
    // The serial read in the wrong byte order: 2 in the other order is 0x02000000.
    Message swapped_serial = StatusReply();
    swapped_serial.fields.back() = Number(ReplySerialCode, 0x02000000);
    Message big_swapped_serial = StatusReply('B');
    big_swapped_serial.fields.back() = Number(ReplySerialCode, 0x02000000);
    Message serial_first = StatusReply();
    std::rotate(serial_first.fields.rbegin(), serial_first.fields.rbegin() + 1,
                serial_first.fields.rend());
    Message call = StatusReply();
    call.type = 1;
    Message signal = StatusReply();
    signal.type = 4;
    Message no_fields = StatusReply();
    no_fields.fields.clear();
    Message serial_as_text = StatusReply();
    serial_as_text.fields.back() = Text(ReplySerialCode, "\x02");
    // Fields whose closing zero byte falls just before an 8-byte boundary: a reading that
    // forgot that byte would come out 8 bytes short of the next field.
    Message on_boundaries = StatusReply();
    on_boundaries.fields = {Text(SenderCode, ":1.12345"), Signature(SignatureCode, "sub"),
                            Number(ReplySerialCode, Status)};
    // The serial of a message is not the serial it replies to.
    Message own_serial_two = HelloReply();
    own_serial_two.serial = Status;

    ExpectVerdicts({
        {"status value", OkLine + StatusReply().Bytes(), Answers},
        {"status value, big-endian", OkLine + StatusReply('B').Bytes(), Answers},
        {"status value with its reply serial first", OkLine + serial_first.Bytes(), Answers},
        {"status value after fields ending on boundaries", OkLine + on_boundaries.Bytes(), Answers},
        {"error reply to the status call", OkLine + ErrorReply(Status).Bytes(), Answers},
        {"error reply to the Hello", OkLine + ErrorReply(1).Bytes(), Waiting},
        {"reply to the Hello", OkLine + HelloReply().Bytes(), Waiting},
        {"reply to the Hello, then a signal",
         OkLine + HelloReply().Bytes() + NameAcquired().Bytes(), Waiting},
        {"reply to the Hello carrying serial 2", OkLine + own_serial_two.Bytes(), Waiting},
        {"reply to another serial", OkLine + other_serial.Bytes(), Waiting},
        {"reply to 2 in the other byte order", OkLine + swapped_serial.Bytes(), Waiting},
        {"big-endian reply to 2 in the other byte order", OkLine + big_swapped_serial.Bytes(),
         Waiting},
        {"method call carrying a reply serial", OkLine + call.Bytes(), Waiting},
        {"signal carrying a reply serial", OkLine + signal.Bytes(), Waiting},
        {"reply without header fields", OkLine + no_fields.Bytes(), Waiting},
        {"reply serial that is a string", OkLine + serial_as_text.Bytes(), Waiting},
        {"byte orders mixed on one connection",
         OkLine + HelloReply('B').Bytes() + NameAcquired().Bytes() + StatusReply('B').Bytes(),
         Answers},
        {"status reply after replies to other calls",
         OkLine + other_serial.Bytes() + ErrorReply(1).Bytes() + StatusReply().Bytes(), Answers},
    });
    // The serial waited for is the one given.
    EXPECT_EQ(Judge(OkLine + other_serial.Bytes(), 3), Answers);
    EXPECT_EQ(Judge(OkLine + StatusReply().Bytes(), 3), Waiting);
}

// A message in its bounds whose header fields make no sense here is passed over whole: its
// lengths keep every read inside it, and the next message is read where its framing ends.
TEST(BusReplies, PassOverHeaderFieldsThatCannotBeFollowed) {
    Message variant_field = StatusReply();
    variant_field.fields.insert(variant_field.fields.begin(), Field{9, 'v', {}});
    Message sender_first = StatusReply();
    sender_first.fields.insert(sender_first.fields.begin(), Text(SenderCode, "x"));
    std::string two_letter_signature = sender_first.Bytes();
    two_letter_signature[17] = 2;  // the field's type signature, "s", said to be 2 letters long
    Message string_past_end = StatusReply();
    string_past_end.fields = {Text(SenderCode, ":1.7")};
    string_past_end.body.clear();
    std::string huge_string = string_past_end.Bytes();
    huge_string.replace(20, 4, "\xff\xff\xff\xff"s);
    std::string string_one_past = string_past_end.Bytes();
    string_one_past[20] = static_cast<char>(string_one_past.size() - 24);  // no room for its zero
    Message signature_past_end = StatusReply();
    signature_past_end.fields = {Signature(SignatureCode, "v")};
    signature_past_end.body.clear();
    std::string huge_signature = signature_past_end.Bytes();
    huge_signature[20] = '\xff';
    // The header fields are said to end after the sender: the reply serial after it is part
    // of the body, 16 bytes with the variant.
    Message serial_past_fields = StatusReply();
    serial_past_fields.fields = {Text(SenderCode, ":1.7"), Number(ReplySerialCode, Status)};
    serial_past_fields.fields_length = 13;
    serial_past_fields.body_length = 16;

    ExpectVerdicts({
        {"a variant field before the reply serial", OkLine + variant_field.Bytes(), Waiting},
        {"a field's type signature of 2 letters", OkLine + two_letter_signature, Waiting},
        {"a string 2^32 - 1 bytes long", OkLine + huge_string, Waiting},
        {"a string without room for its zero byte", OkLine + string_one_past, Waiting},
        {"a signature 255 bytes long", OkLine + huge_signature, Waiting},
        {"a reply serial after the fields' end", OkLine + serial_past_fields.Bytes(), Waiting},
        {"then the status reply",
         OkLine + variant_field.Bytes() + two_letter_signature + huge_string + string_one_past +
             huge_signature + serial_past_fields.Bytes() + StatusReply().Bytes(),
         Answers},
    });
}

// Bytes that cannot be read as a message at all, or a message longer than the protocol allows:
// no more bytes make it one, and the toolkit would drop such a bus at once, so it answers.
TEST(BusReplies, AnswerWithBytesThatCannotBeFramed) {
    const std::string header = StatusReply().Bytes().substr(0, 16);
    const auto with_lengths = [&](std::uint32_t body, std::uint32_t fields) {
        Writer w('l');
        w.out = header.substr(0, 4);
        w.U32(body);
        w.U32(40);
        w.U32(fields);
        return OkLine + w.out;
    };
    const auto big_with_lengths = [&](std::uint32_t body, std::uint32_t fields) {
        Writer w('B');
        w.out = "B\x02\0\x01"s;
        w.U32(body);
        w.U32(40);
        w.U32(fields);
        return OkLine + w.out;
    };
    constexpr std::uint32_t Max = 1u << 27, MaxFields = 1u << 26;
    ExpectVerdicts({
        {"unknown byte order", OkLine + "x", Answers},
        {"zero bytes", OkLine + std::string(64, '\0'), Answers},
        {"text", OkLine + "GET / HTTP/1.1\r\n\r\n", Answers},
        {"unknown byte order after a message", OkLine + HelloReply().Bytes() + "?", Answers},
        {"part of a fixed header", OkLine + header.substr(0, 15), Waiting},
        {"a fixed header, the fields to come", OkLine + header, Waiting},
        {"body of 2^32 - 1 bytes", with_lengths(0xffffffff, 0), Answers},
        {"big-endian body of 2^32 - 1 bytes", big_with_lengths(0xffffffff, 0), Answers},
        {"fields of 2^32 - 1 bytes", with_lengths(0, 0xffffffff), Answers},
        {"fields whose padding wraps 32 bits", with_lengths(0, 0xfffffff9), Answers},
        {"both lengths 2^32 - 1", with_lengths(0xffffffff, 0xffffffff), Answers},
        {"fields at their bound", with_lengths(0, MaxFields), Waiting},
        {"fields past their bound", with_lengths(0, MaxFields + 1), Answers},
        {"message at its bound", with_lengths(Max - 16, 0), Waiting},
        {"message one byte past its bound", with_lengths(Max - 15, 0), Answers},
        {"big-endian message at its bound", big_with_lengths(Max - 16, 0), Waiting},
        {"big-endian message past its bound", big_with_lengths(Max - 15, 0), Answers},
        {"fields at their bound and the largest body",
         with_lengths(Max - 16 - MaxFields, MaxFields), Waiting},
        {"fields at their bound and one byte more", with_lengths(Max - 15 - MaxFields, MaxFields),
         Answers},
    });
}

}  // namespace
