// The session bus checked for an answer before the toolkit waits on it without a bound.
//
// The game needs nothing from the bus: only the accessibility bridge and the desktop's theme
// and portal queries use it. Qt's bus connection waits for ever on a bus that accepts and then
// never answers (a stopped or swapping daemon), and its accessibility bridge waits 25 s for
// each of two answers from an accessibility service that is registered and stuck; GTK, which
// Qt starts inside its own start for a GNOME-like desktop's theme, waits 25 s on that service
// too. All these waits fall inside start-up, before the window shows, the last even before the
// toolkit is up. So the bus is asked once, with a short deadline and before the toolkit starts,
// for both: to authenticate, and for the accessibility service's status. A bus that gives both
// answers in time is left to Qt as it is; one that does not is replaced by an address that
// fails at once, and the game runs without it (and so without a screen reader).
//
// The questions go out first and the answers are read later, so that the bus answers while
// the display is probed: what is left to wait for is at most the accessibility service's
// answer, a fraction of a millisecond.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/qt/start_up.h"

namespace platform::qt {
namespace {

using Clock = std::chrono::steady_clock;

// Far beyond what a working bus takes (well under a millisecond), and short beside the few
// seconds in which the window must show whatever the bus does.
constexpr auto ProbeDeadline = std::chrono::milliseconds(1000);

// An address of no kind the bus library knows: every connection to it fails at once, without
// a file, a socket or a process being looked for.
constexpr char DeadBusAddress[] = "disabled:";

// The serial of the status request, whose answer ends the probe.
constexpr std::uint32_t StatusSerial = 2;

// One connectable socket address from a bus address.
struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// The %-escapes of an address value decoded; nothing when one is malformed.
std::optional<std::string> Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        if (i + 2 >= value.size()) return std::nullopt;
        const auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int high = digit(value[i + 1]), low = digit(value[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// What one entry of a bus address says about where to connect.
enum class EntryKind { Socket, NotForClients, Unknown };

// A "unix:" entry with a path or an abstract name gives a socket address. Other unix entries
// (dir, tmpdir: for servers only) are passed over by a client, as the bus library does; an
// entry of any other kind cannot be checked here.
EntryKind ReadEntry(std::string_view entry, SocketAddress& out) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos || entry.substr(0, colon) != "unix") {
        return EntryKind::Unknown;
    }
    std::string_view rest = entry.substr(colon + 1);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = pair.substr(0, equals);
        if (key != "path" && key != "abstract") continue;
        const auto value = Unescape(pair.substr(equals + 1));
        if (!value || value->empty()) return EntryKind::NotForClients;
        const bool abstract = key == "abstract";
        const std::size_t start = abstract ? 1 : 0;  // an abstract name follows a zero byte
        if (start + value->size() >= sizeof out.address.sun_path) {
            return EntryKind::NotForClients;
        }
        out.address = {};
        out.address.sun_family = AF_UNIX;
        std::memcpy(out.address.sun_path + start, value->data(), value->size());
        out.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start +
                                            value->size() + (abstract ? 0 : 1));
        return EntryKind::Socket;
    }
    return EntryKind::NotForClients;
}

// Where a connection to the bus stands: connected (the socket) or not, and if not, whether a
// blocking connect would wait there: a daemon that stopped accepting leaves its backlog full.
struct BusConnection {
    int fd = -1;
    bool stalled = false;
};

// A connection made without waiting; neither connected nor stalled where the address refuses,
// as the bus library would see it refuse and go on to the next.
BusConnection ConnectWithoutWaiting(const SocketAddress& address) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.length) == 0) {
        return {fd, false};
    }
    const bool stalled = errno == EAGAIN;
    close(fd);
    return {-1, stalled};
}

// The bus the toolkit would connect to, connected: the entries of DBUS_SESSION_BUS_ADDRESS in
// order, or without it the per-user bus in XDG_RUNTIME_DIR. Neither connected nor stalled when
// there is none to check: none connects (the toolkit then fails at once as well) or the first
// that might is of a kind checked nowhere here.
BusConnection ConnectToSessionBus() {
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string addresses;
    if (given != nullptr && *given != '\0') {
        addresses = given;
    } else {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return {};
        const std::string path = std::string(runtime) + "/bus";
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
        addresses = "unix:path=" + path;
    }
    std::string_view rest = addresses;
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string_view entry = rest.substr(0, semicolon);
        rest =
            semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
        SocketAddress address;
        switch (ReadEntry(entry, address)) {
            case EntryKind::Unknown:
                if (!entry.empty()) return {};
                break;
            case EntryKind::NotForClients:
                break;
            case EntryKind::Socket:
                if (const BusConnection bus = ConnectWithoutWaiting(address);
                    bus.fd >= 0 || bus.stalled) {
                    return bus;
                }
                break;
        }
    }
    return {};
}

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

constexpr std::uint8_t MethodCall = 1, MethodReturn = 2, ErrorReply = 3;
constexpr std::uint8_t NoAutoStart = 0x2;
constexpr std::uint8_t PathField = 1, InterfaceField = 2, MemberField = 3, ReplySerialField = 5,
                       DestinationField = 6, SignatureField = 8;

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
    const std::size_t fields_start = m.Size();
    m.Field(PathField, 'o', path);
    m.Field(DestinationField, 's', to);
    m.Field(InterfaceField, 's', interface);
    m.Field(MemberField, 's', member);
    if (!signature.empty()) m.Field(SignatureField, 'g', signature);
    m.PutUint32At(12, static_cast<std::uint32_t>(m.Size() - fields_start));
    m.Align(8);
    return m.Bytes() + body;
}

// Authentication as the bus's own library does it for a local socket, and straight after it,
// unanswered yet, the greeting every connection must begin with and the question that the
// toolkit's accessibility bridge asks first. The accessibility service is not started for it.
std::string Questions() {
    std::string uid_hex;
    for (const char digit : std::to_string(getuid())) {
        constexpr char Hex[] = "0123456789abcdef";
        uid_hex += Hex[static_cast<unsigned char>(digit) >> 4];
        uid_hex += Hex[static_cast<unsigned char>(digit) & 15];
    }
    std::string out(1, '\0');
    out += "AUTH EXTERNAL " + uid_hex + "\r\nBEGIN\r\n";
    out += MethodCallMessage(1, 0, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                             "org.freedesktop.DBus", "Hello");
    MessageWriter body;
    body.String("org.a11y.Status");
    body.String("IsEnabled");
    out += MethodCallMessage(StatusSerial, NoAutoStart, "org.a11y.Bus", "/org/a11y/bus",
                             "org.freedesktop.DBus.Properties", "Get", body.Bytes(), "ss");
    return out;
}

// Reads a message of the bus protocol in either byte order.
class MessageReader {
  public:
    MessageReader(std::string_view bytes, bool little) : bytes_(bytes), little_(little) {}
    bool Align(std::size_t to) {
        at_ = (at_ + to - 1) / to * to;
        return at_ <= bytes_.size();
    }
    std::optional<std::uint32_t> Uint32() {
        if (!Align(4) || at_ + 4 > bytes_.size()) return std::nullopt;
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
    bool Skip(std::size_t count) {
        at_ += count;
        return at_ <= bytes_.size();
    }
    std::size_t At() const { return at_; }
    void Seek(std::size_t at) { at_ = at; }

  private:
    std::string_view bytes_;
    bool little_;
    std::size_t at_ = 0;
};

// The whole length of the message at the start of bytes, or nothing while it is incomplete.
std::optional<std::size_t> MessageLength(std::string_view bytes) {
    if (bytes.size() < 16) return std::nullopt;
    MessageReader header(bytes, bytes[0] == 'l');
    header.Seek(4);
    const auto body = header.Uint32();
    header.Seek(12);
    const auto fields = header.Uint32();
    if (!body || !fields) return std::nullopt;
    const std::size_t length = (16 + std::size_t{*fields} + 7) / 8 * 8 + *body;
    if (bytes.size() < length) return std::nullopt;
    return length;
}

// True when the complete message is the answer, a value or an error, to the status question.
bool AnswersStatus(std::string_view message) {
    const auto type = static_cast<std::uint8_t>(message[1]);
    if (type != MethodReturn && type != ErrorReply) return false;
    MessageReader reader(message, message[0] == 'l');
    reader.Seek(12);
    const auto fields_length = reader.Uint32();
    if (!fields_length) return false;
    const std::size_t end = 16 + *fields_length;
    while (reader.Align(8) && reader.At() < end) {
        const auto code = reader.Byte();
        const auto signature_length = reader.Byte();
        if (!code || !signature_length || *signature_length != 1) return false;
        const auto type_code = reader.Byte();
        if (!type_code || !reader.Skip(1)) return false;
        if (*type_code == 'u') {
            const auto value = reader.Uint32();
            if (!value) return false;
            if (*code == ReplySerialField) return *value == StatusSerial;
        } else if (*type_code == 's' || *type_code == 'o') {
            const auto length = reader.Uint32();
            if (!length || !reader.Skip(std::size_t{*length} + 1)) return false;
        } else if (*type_code == 'g') {
            const auto length = reader.Byte();
            if (!length || !reader.Skip(std::size_t{*length} + 1)) return false;
        } else {
            return false;
        }
    }
    return false;
}

// What the bus has said so far.
enum class Verdict { Waiting, Answers, Silent };

// Judges what has come in: the bus answers once it has answered the authentication in any way
// but OK, or answered the status question. Anything it sends that cannot be read is its own
// answer too, for the toolkit to deal with.
Verdict Judge(std::string& received) {
    const std::size_t line_end = received.find("\r\n");
    if (line_end == std::string::npos) return Verdict::Waiting;
    if (received.compare(0, 3, "OK ") != 0) return Verdict::Answers;
    std::string_view messages = std::string_view(received).substr(line_end + 2);
    while (const auto length = MessageLength(messages)) {
        if (AnswersStatus(messages.substr(0, *length))) return Verdict::Answers;
        messages.remove_prefix(*length);
    }
    return Verdict::Waiting;
}

BusConnection probe;
Clock::time_point probe_started;

// Before the toolkit starts, while the program runs on one thread.
void LeaveOutSessionBus() { setenv("DBUS_SESSION_BUS_ADDRESS", DeadBusAddress, 1); }

}  // namespace

void StartServiceProbe() {
    probe_started = Clock::now();
    probe = ConnectToSessionBus();
    if (probe.fd < 0) return;
    const std::string questions = Questions();
    // A few hundred bytes: a fresh socket's buffer takes them whole, or the bus is not
    // reading, and then no answer will come either.
    if (send(probe.fd, questions.data(), questions.size(), MSG_NOSIGNAL) < 0 && errno != EAGAIN) {
        close(probe.fd);
        probe.fd = -1;
    }
}

void FinishServiceProbe() {
    if (probe.stalled) LeaveOutSessionBus();
    if (probe.fd < 0) return;
    std::string received;
    Verdict verdict = Verdict::Waiting;
    while (verdict == Verdict::Waiting) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            probe_started + ProbeDeadline - Clock::now());
        pollfd wait{probe.fd, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(std::max<long>(0, left.count())));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            verdict = Verdict::Silent;
            break;
        }
        char chunk[4096];
        const ssize_t got = recv(probe.fd, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // A bus that hangs up or fails is no wait for the toolkit either: it sees the same.
        if (got <= 0) break;
        received.append(chunk, static_cast<std::size_t>(got));
        verdict = Judge(received);
    }
    close(probe.fd);
    probe.fd = -1;
    if (verdict == Verdict::Silent) LeaveOutSessionBus();
}

}  // namespace platform::qt
