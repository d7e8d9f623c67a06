// Reads a bus address into the local sockets a client tries, as the bus's own library reads it.
//
// The address comes from the environment, so it is read as anything at all: every value is
// bounded by the string it is in, and a name too long for a socket address is passed over,
// never cut short into the name of another socket.
#include "platform/bus_address.h"

#include <utility>

namespace platform {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes an address may hold without an escape.
bool KeptAsItIs(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
           c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
}

// Takes the text up to the next `separator` off the front of `rest`, the separator too.
std::string_view TakeUpTo(std::string_view& rest, char separator) {
    const std::size_t at = rest.find(separator);
    const std::string_view taken = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return taken;
}

// The socket a "unix:" entry's key=value pairs name, or nothing where a client passes the
// entry over. The first path or abstract name decides; pairs without a value are skipped.
std::optional<BusSocket> ReadUnixEntry(std::string_view pairs) {
    while (!pairs.empty()) {
        const std::string_view pair = TakeUpTo(pairs, ',');
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = pair.substr(0, equals);
        if (key != "path" && key != "abstract") continue;
        auto name = UnescapeBusAddressValue(pair.substr(equals + 1));
        if (!name || name->empty() || name->size() + 1 > SocketNameRoom) return std::nullopt;
        return BusSocket{key == "abstract", std::move(*name)};
    }
    return std::nullopt;  // dir, tmpdir: where a server listens, never where a client goes
}

}  // namespace

std::optional<std::string> UnescapeBusAddressValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        if (value.size() - i < 3) return std::nullopt;
        const int high = HexDigit(value[i + 1]), low = HexDigit(value[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

std::string EscapeBusAddressValue(std::string_view value) {
    constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (const char c : value) {
        if (KeptAsItIs(c)) {
            out += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += Hex[byte >> 4];
        out += Hex[byte & 15];
    }
    return out;
}

std::vector<BusSocket> BusSockets(std::string_view address) {
    std::vector<BusSocket> sockets;
    while (!address.empty()) {
        const std::string_view entry = TakeUpTo(address, ';');
        if (entry.empty()) continue;
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos || entry.substr(0, colon) != "unix") break;
        if (auto socket = ReadUnixEntry(entry.substr(colon + 1))) {
            sockets.push_back(std::move(*socket));
        }
    }
    return sockets;
}

}  // namespace platform
