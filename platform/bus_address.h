// Reads a bus address ("unix:path=...;unix:abstract=...") into the local sockets a client tries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The bytes a local socket's address has for its name: sockaddr_un's sun_path on Linux. The
// name and one zero byte must fit: the zero ends a path, and marks an abstract name before it.
inline constexpr std::size_t SocketNameRoom = 108;

// A local socket a client may connect to: a file's path, or a name in Linux's abstract
// namespace. The name is never empty, and with its zero byte it fits SocketNameRoom.
struct BusSocket {
    bool abstract = false;
    std::string name;  // any bytes, a zero byte included; a path's closing zero is not in it

    bool operator==(const BusSocket&) const = default;
};

// An address value with its %-escapes decoded (two hex digits each, in either case), or
// nothing when an escape is cut short or has a digit that is no hex digit.
std::optional<std::string> UnescapeBusAddressValue(std::string_view value);

// A value written for an address: the bytes an address may hold as they are kept, every other
// one %-escaped, so that UnescapeBusAddressValue gives the value back.
std::string EscapeBusAddressValue(std::string_view value);

// The sockets a client tries, one entry after another, in the address's order, up to the
// first entry of another transport (tcp, autolaunch and the like, or no transport at all):
// where that one leads is not read here, so the list stops before it. Entries a client passes
// over give none: empty ones, the servers' unix entries (dir, tmpdir), and those whose name
// is malformed, empty or too long for a socket address.
std::vector<BusSocket> BusSockets(std::string_view address);

}  // namespace platform
