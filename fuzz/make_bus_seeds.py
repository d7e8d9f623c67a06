#!/usr/bin/env python3
"""Writes the bus reader's seed corpus: what a bus sends back after the probe's questions, and
bus addresses, each a small file."""

import argparse
import os
import struct
import sys

# Every seed is named after what it holds: answer_* (the judge must see an answer once it has
# it all), wait_* (it must keep waiting), address_* (a value of DBUS_SESSION_BUS_ADDRESS).

OK_LINE = b"OK 1a2b3c4d5e6f708192a3b4c5d6e7f809\r\n"
METHOD_RETURN, ERROR, SIGNAL = 2, 3, 4
PATH, INTERFACE, MEMBER, ERROR_NAME, REPLY_SERIAL, DESTINATION, SENDER, SIGNATURE = range(1, 9)


class Writer:
    def __init__(self, order):
        self.order = order
        self.out = bytearray()

    def pad(self, to):
        self.out += bytes(-len(self.out) % to)

    def u32(self, value):
        self.pad(4)
        self.out += struct.pack("<I" if self.order == b"l" else ">I", value)

    def string(self, text):
        self.u32(len(text))
        self.out += text + b"\0"

    def signature(self, text):
        self.out += bytes([len(text)]) + text + b"\0"


def message(kind, serial, fields, body=b"", order=b"l", fields_length=None, body_length=None):
    """A message; fields are (code, type letter, value) and are written in the order given."""
    w = Writer(order)
    w.out += order + bytes([kind, 0, 1])
    w.u32(len(body) if body_length is None else body_length)
    w.u32(serial)
    w.u32(0)
    for code, letter, value in fields:
        w.pad(8)
        w.out += bytes([code])
        w.signature(letter)
        if letter in (b"s", b"o"):
            w.string(value)
        elif letter == b"g":
            w.signature(value)
        else:
            w.u32(value)
    told = Writer(order)
    told.u32(len(w.out) - 16 if fields_length is None else fields_length)
    w.out[12:16] = told.out
    w.pad(8)
    return bytes(w.out) + body


def string_body(order, text):
    w = Writer(order)
    w.string(text)
    return bytes(w.out)


def status_reply(order=b"l", reply_serial=2):
    true = b"\x01b\0\0" + (b"\x01\0\0\0" if order == b"l" else b"\0\0\0\x01")
    return message(METHOD_RETURN, 40, [(SENDER, b"s", b":1.7"), (DESTINATION, b"s", b":1.42"),
                                        (SIGNATURE, b"g", b"v"), (REPLY_SERIAL, b"u", reply_serial)],
                   true, order)


def hello_reply(order=b"l"):
    return message(METHOD_RETURN, 1, [(REPLY_SERIAL, b"u", 1), (DESTINATION, b"s", b":1.42"),
                                       (SENDER, b"s", b"org.freedesktop.DBus"),
                                       (SIGNATURE, b"g", b"s")], string_body(order, b":1.42"), order)


def name_acquired(order=b"l"):
    return message(SIGNAL, 2, [(PATH, b"o", b"/org/freedesktop/DBus"),
                               (INTERFACE, b"s", b"org.freedesktop.DBus"),
                               (MEMBER, b"s", b"NameAcquired"), (DESTINATION, b"s", b":1.42"),
                               (SENDER, b"s", b"org.freedesktop.DBus"), (SIGNATURE, b"g", b"s")],
                   string_body(order, b":1.42"), order)


def error_reply(reply_serial):
    return message(ERROR, 3, [(REPLY_SERIAL, b"u", reply_serial),
                              (ERROR_NAME, b"s", b"org.freedesktop.DBus.Error.ServiceUnknown"),
                              (DESTINATION, b"s", b":1.42"), (SIGNATURE, b"g", b"s")],
                   string_body(b"l", b"The name org.a11y.Bus was not provided"))


def reply_seeds():
    seeds = {}
    for order, name in ((b"l", "little"), (b"B", "big")):
        whole = OK_LINE + hello_reply(order) + name_acquired(order) + status_reply(order)
        seeds[f"answer_session_{name}_endian"] = whole
        seeds[f"wait_session_{name}_endian_cut"] = whole[:-1]
    seeds["answer_status_value"] = OK_LINE + status_reply()
    seeds["answer_status_error"] = OK_LINE + hello_reply() + error_reply(2)
    seeds["answer_rejected"] = b"REJECTED EXTERNAL\r\n"
    seeds["answer_error_line"] = b"ERROR \"no\"\r\n"
    seeds["answer_orders_mixed"] = OK_LINE + hello_reply(b"B") + status_reply(b"l")
    seeds["wait_ok_line_alone"] = OK_LINE
    seeds["wait_ok_line_cut"] = OK_LINE[:10]
    seeds["wait_hello_only"] = OK_LINE + hello_reply()
    seeds["wait_other_serial"] = OK_LINE + status_reply(reply_serial=3) + error_reply(1)
    seeds["wait_swapped_serial"] = OK_LINE + status_reply(reply_serial=0x02000000)
    seeds["wait_variant_field"] = OK_LINE + message(
        METHOD_RETURN, 5, [(9, b"v", 0), (REPLY_SERIAL, b"u", 2)])
    seeds["wait_serial_past_fields"] = OK_LINE + message(
        METHOD_RETURN, 5, [(SENDER, b"s", b":1.7"), (REPLY_SERIAL, b"u", 2)],
        fields_length=13, body_length=8)
    seeds["wait_string_past_end"] = OK_LINE + message(
        METHOD_RETURN, 5, [(SENDER, b"s", b":1.7")])[:20] + b"\xff\xff\xff\xff:1.7\0\0\0\0"
    seeds["answer_body_huge"] = OK_LINE + message(METHOD_RETURN, 5, [], body_length=0xFFFFFFFF)
    seeds["answer_fields_huge"] = OK_LINE + message(METHOD_RETURN, 5, [],
                                                    fields_length=0xFFFFFFF9)
    seeds["wait_message_at_bound"] = OK_LINE + message(METHOD_RETURN, 5, [],
                                                       body_length=(1 << 27) - 16)
    seeds["answer_message_past_bound"] = OK_LINE + message(METHOD_RETURN, 5, [],
                                                           body_length=(1 << 27) - 15)
    seeds["answer_bad_byte_order"] = OK_LINE + b"x" + status_reply()[1:]
    return seeds


def address_seeds():
    addresses = {
        "path": "unix:path=/run/user/1000/bus",
        "abstract_guid": "unix:abstract=/tmp/dbus-Xq1,guid=0123456789abcdef0123456789abcdef",
        "escapes": "unix:path=/tmp/a%20b%2C%3b%25,guid=00ff",
        "bad_escapes": "unix:path=/a%zz;unix:path=/b%4;unix:abstract=%",
        "servers": "unix:tmpdir=/tmp;unix:dir=/run;unix:runtime=yes;unix:path=/a",
        "several": ";;unix:path=/a;;unix:abstract=b;unix:guid=1;",
        "other_transports": "unix:path=/a;tcp:host=localhost,port=4711;unix:path=/b",
        "no_transport": "autolaunch:;garbage;unix:path=/a",
        "longest_path": "unix:path=/" + "p" * 106,
        "too_long_abstract": "unix:abstract=" + "%61" * 108,
    }
    return {f"address_{name}": text.encode() for name, text in addresses.items()}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(epilog=__doc__)
    parser.add_argument("folder", nargs="?", default=os.path.join(here, "bus_corpus"),
                        help="where to write the seeds (default: fuzz/bus_corpus next to this "
                             "script); *.seed files already there are replaced")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    # Stale seeds from an older run would otherwise linger under names no longer produced.
    for old in os.listdir(args.folder):
        if old.endswith(".seed"):
            os.remove(os.path.join(args.folder, old))
    seeds = {**reply_seeds(), **address_seeds()}
    for name, data in sorted(seeds.items()):
        with open(os.path.join(args.folder, name + ".seed"), "wb") as out:
            out.write(data)
    print(f"wrote {len(seeds)} seeds, {sum(map(len, seeds.values()))} bytes, to {args.folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
