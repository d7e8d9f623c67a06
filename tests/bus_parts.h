// Writes messages of the bus protocol field by field in either byte order, so that a test can
// make any length lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tumblet_test {

// One header field: a code and a value of the type its letter names.
struct Field {
    std::uint8_t code;
    char type;  // 's', 'o', 'g', or any other letter, written with a 32-bit number after it
    std::string text;
    std::uint32_t number = 0;
};
inline Field Number(std::uint8_t code, std::uint32_t n) { return {code, 'u', {}, n}; }
inline Field Text(std::uint8_t code, std::string s) { return {code, 's', std::move(s)}; }
inline Field Signature(std::uint8_t code, std::string s) { return {code, 'g', std::move(s)}; }

inline constexpr std::uint8_t PathCode = 1, InterfaceCode = 2, MemberCode = 3, ErrorNameCode = 4,
                              ReplySerialCode = 5, DestinationCode = 6, SenderCode = 7,
                              SignatureCode = 8;

// Appends values aligned as the protocol aligns them, from the start of `out`.
class Writer {
  public:
    explicit Writer(char order) : little_(order != 'B') {}
    void Pad(std::size_t to) {
        while (out.size() % to != 0) out += '\0';
    }
    void U32(std::uint32_t v) {
        Pad(4);
        for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * (little_ ? i : 3 - i)));
    }
    void Str(const std::string& s) {
        U32(static_cast<std::uint32_t>(s.size()));
        out += s + '\0';
    }
    void Sig(const std::string& s) { out += static_cast<char>(s.size()) + s + '\0'; }
    std::string out;

  private:
    bool little_;
};

// A whole message; the lengths in its fixed header are the true ones unless told otherwise.
struct Message {
    char order = 'l';       // 'l' or 'B', or any byte a test wants there
    std::uint8_t type = 2;  // a method return
    std::uint32_t serial = 1;
    std::vector<Field> fields;
    std::string body;                            // written in `order` by the test
    std::optional<std::uint32_t> fields_length;  // told instead of the true one
    std::optional<std::uint32_t> body_length;

    std::string Bytes() const {
        Writer w(order);
        w.out = {order, static_cast<char>(type), '\0', '\x01'};
        w.U32(body_length.value_or(static_cast<std::uint32_t>(body.size())));
        w.U32(serial);
        w.U32(0);
        for (const Field& f : fields) {
            w.Pad(8);
            w.out += static_cast<char>(f.code);
            w.Sig(std::string(1, f.type));
            if (f.type == 's' || f.type == 'o') {
                w.Str(f.text);
            } else if (f.type == 'g') {
                w.Sig(f.text);
            } else {
                w.U32(f.number);
            }
        }
        const auto length = fields_length.value_or(static_cast<std::uint32_t>(w.out.size() - 16));
        Writer told(order);
        told.U32(length);
        w.out.replace(12, 4, told.out);
        w.Pad(8);
        return w.out + body;
    }
};

}  // namespace tumblet_test
