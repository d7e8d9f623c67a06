// Writes the probe's questions to the session bus and reads the bus's replies, trusting nothing
// it sends.
//
// The replies come from another process, so every length in them is checked against the bytes
// received before it is followed, in 64-bit arithmetic that no 32-bit field can overflow.
#include "platform/bus_wire.h"

#include <cstddef>
#include <optional>

namespace platform {
namespace {

constexpr std::uint8_t MethodCall = 1, MethodReturn = 2, ErrorReply = 3;
constexpr std::uint8_t NoAutoStart = 0x2;
constexpr std::uint8_t PathField = 1, InterfaceField = 2, MemberField = 3, ReplySerialField = 5,
                       DestinationField = 6, SignatureField = 8;

// The fixed start of every message: byte order, type, flags, version, body length, serial
// and the length of the header fields that follow it.
constexpr std::size_t FixedHeaderBytes = 16;

// Builds a little-endian message of the bus protocol.
class MessageWriter {
  public:
    void Align(std::size_t to) {
        while (bytes_.size() % to != 0) bytes_ += '\0';
    }
    void Byte(std::uint8_t value) { bytes_ += static_cast<char>(value); }
    void Uint32(std::uint32_t value) {
        Align(4);
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void String(std::string_view text) {  // also an object path
        Uint32(static_cast<std::uint32_t>(text.size()));
        bytes_ += text;
        bytes_ += '\0';
    }
    void Signature(std::string_view text) {
        Byte(static_cast<std::uint8_t>(text.size()));
        bytes_ += text;
        bytes_ += '\0';
    }
    void Field(std::uint8_t code, char type, std::string_view value) {
        Align(8);
        Byte(code);
        Signature(std::string_view(&type, 1));
        if (type == 'g') {
            Signature(value);
        } else {
            String(value);
        }
    }
    void PutUint32At(std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<char>(value >> (8 * i));
    }
    std::size_t Size() const { return bytes_.size(); }
    const std::string& Bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

std::string MethodCallMessage(std::uint32_t serial, std::uint8_t flags, std::string_view to,
                              std::string_view path, std::string_view interface,
                              std::string_view member, const std::string& body = {},
                              std::string_view signature = {}) {
    MessageWriter m;
    m.Byte('l');
    m.Byte(MethodCall);
    m.Byte(flags);
    m.Byte(1);  // protocol version
    m.Uint32(static_cast<std::uint32_t>(body.size()));
    m.Uint32(serial);
    m.Uint32(0);  // the length of the header fields, filled in below
    m.Field(PathField, 'o', path);
    m.Field(DestinationField, 's', to);
    m.Field(InterfaceField, 's', interface);
    m.Field(MemberField, 's', member);
    if (!signature.empty()) m.Field(SignatureField, 'g', signature);
    m.PutUint32At(12, static_cast<std::uint32_t>(m.Size() - FixedHeaderBytes));
    m.Align(8);
    return m.Bytes() + body;
}

// Reads a message of the bus protocol in either byte order; every read past the end fails.
class MessageReader {
  public:
    MessageReader(std::string_view bytes, bool little) : bytes_(bytes), little_(little) {}
    bool Align(std::size_t to) {
        at_ = (at_ + to - 1) / to * to;
        return at_ <= bytes_.size();
    }
    std::optional<std::uint32_t> Uint32() {
        if (!Align(4) || bytes_.size() - at_ < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes_[at_ + (little_ ? i : 3 - i)]);
            value |= static_cast<std::uint32_t>(byte) << (8 * i);
        }
        at_ += 4;
        return value;
    }
    std::optional<std::uint8_t> Byte() {
        if (at_ >= bytes_.size()) return std::nullopt;
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    bool Skip(std::uint64_t count) {
        if (at_ > bytes_.size() || count > bytes_.size() - at_) return false;
        at_ += static_cast<std::size_t>(count);
        return true;
    }
    std::size_t At() const { return at_; }
    void Seek(std::size_t at) { at_ = at; }

  private:
    std::string_view bytes_;
    bool little_;
    std::size_t at_ = 0;
};

// Where the message at the start of `bytes` ends, as far as its fixed header tells: not yet
// known, never (the bytes are no message), or known and all received.
enum class FrameState { Incomplete, Broken, Complete };
struct Framing {
    FrameState state = FrameState::Incomplete;
    std::size_t length = 0;  // of the whole message, when complete
};

Framing FrameMessage(std::string_view bytes) {
    if (bytes.empty()) return {FrameState::Incomplete};
    if (bytes[0] != 'l' && bytes[0] != 'B') return {FrameState::Broken};
    if (bytes.size() < FixedHeaderBytes) return {FrameState::Incomplete};
    MessageReader header(bytes, bytes[0] == 'l');
    header.Seek(4);
    const std::uint64_t body = *header.Uint32();
    header.Seek(12);
    const std::uint64_t fields = *header.Uint32();
    // The fields are padded to a multiple of 8 bytes before the body.
    const std::uint64_t length = (FixedHeaderBytes + fields + 7) / 8 * 8 + body;
    if (fields > MaxBusHeaderFieldsBytes || length > MaxBusMessageBytes) {
        return {FrameState::Broken};
    }
    if (bytes.size() < length) return {FrameState::Incomplete};
    return {FrameState::Complete, static_cast<std::size_t>(length)};
}

// True when the complete message is a reply, a value or an error, to the call with `serial`.
// Header fields of types no known field has end the reading: the message is not that reply.
bool RepliesTo(std::string_view message, std::uint32_t serial) {
    const auto type = static_cast<std::uint8_t>(message[1]);
    if (type != MethodReturn && type != ErrorReply) return false;
    MessageReader reader(message, message[0] == 'l');
    reader.Seek(12);
    const std::size_t end = FixedHeaderBytes + *reader.Uint32();
    while (reader.Align(8) && reader.At() < end) {
        const auto code = reader.Byte();
        const auto signature_length = reader.Byte();
        if (!code || !signature_length || *signature_length != 1) return false;
        const auto type_code = reader.Byte();
        if (!type_code || !reader.Skip(1)) return false;
        if (*type_code == 'u') {
            const auto value = reader.Uint32();
            if (!value) return false;
            if (*code == ReplySerialField) return *value == serial;
        } else if (*type_code == 's' || *type_code == 'o') {
            const auto length = reader.Uint32();
            if (!length || !reader.Skip(std::uint64_t{*length} + 1)) return false;
        } else if (*type_code == 'g') {
            const auto length = reader.Byte();
            if (!length || !reader.Skip(std::uint64_t{*length} + 1)) return false;
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace

std::string BusQuestions(std::uint32_t uid, std::uint32_t hello_serial,
                         std::uint32_t status_serial) {
    std::string uid_hex;
    for (const char digit : std::to_string(uid)) {
        constexpr char Hex[] = "0123456789abcdef";
        uid_hex += Hex[static_cast<unsigned char>(digit) >> 4];
        uid_hex += Hex[static_cast<unsigned char>(digit) & 15];
    }
    std::string out(1, '\0');
    out += "AUTH EXTERNAL " + uid_hex + "\r\nBEGIN\r\n";
    out += MethodCallMessage(hello_serial, 0, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "Hello");
    MessageWriter body;
    body.String("org.a11y.Status");
    body.String("IsEnabled");
    out += MethodCallMessage(status_serial, NoAutoStart, "org.a11y.Bus", "/org/a11y/bus",
                             "org.freedesktop.DBus.Properties", "Get", body.Bytes(), "ss");
    return out;
}

BusVerdict JudgeBusReplies(std::string_view received, std::uint32_t status_serial) {
    const std::size_t line_end = received.find("\r\n");
    if (line_end == std::string_view::npos) return BusVerdict::Waiting;
    if (!received.starts_with("OK ")) return BusVerdict::Answers;
    std::string_view messages = received.substr(line_end + 2);
    while (true) {
        const Framing framing = FrameMessage(messages);
        if (framing.state == FrameState::Incomplete) return BusVerdict::Waiting;
        if (framing.state == FrameState::Broken) return BusVerdict::Answers;
        if (RepliesTo(messages.substr(0, framing.length), status_serial)) {
            return BusVerdict::Answers;
        }
        messages.remove_prefix(framing.length);
    }
}

}  // namespace platform
