#!/usr/bin/env python3
"""Writes the bitmap fuzzer's seed corpus: valid files of every accepted depth and one-fault files."""

import argparse
import os
import struct
import sys

# Every seed is named ok_* (the decoder must accept it) or bad_* (it must refuse it), so a
# seed that drifts to the wrong side is easy to spot when replayed through the decoder.

FILE_HEADER = 14
INT_MIN = -(2**31)
INT_MAX = 2**31 - 1


def stride(width, bpp):
    return (width * bpp + 31) // 32 * 4


def pack_row(values, bpp):
    """Stored bytes for one row of pixel values, padded to a multiple of 4 bytes."""
    out = bytearray()
    if bpp < 8:
        per_byte = 8 // bpp
        for start in range(0, len(values), per_byte):
            byte = 0
            for i, v in enumerate(values[start:start + per_byte]):
                byte |= v << (8 - bpp * (i + 1))
            out.append(byte)
    else:
        for v in values:
            out += v.to_bytes(bpp // 8, "little")
    # Padding is filled with 0xEE: a decoder that reads it as pixels shows it.
    out += b"\xEE" * (stride(len(values), bpp) - len(out))
    return bytes(out)


def pattern(width, height, bpp, colours):
    """Rows (bottom row first) of a deterministic picture that uses every colour it can."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if colours:
                row.append((x * 7 + y * 3 + (x ^ y)) % colours)
            elif bpp == 16:
                row.append(((x * 5) & 31) << 10 | ((y * 3) & 31) << 5 | ((x + y) & 31)
                           | ((x & 1) << 15))  # the unused top bit varies too
            elif bpp == 24:
                row.append((x * 8) & 0xFF | ((y * 8) & 0xFF) << 8 | ((x * y) & 0xFF) << 16)
            else:
                row.append((x * 8) & 0xFF | ((y * 8) & 0xFF) << 8 | ((x * y) & 0xFF) << 16
                           | ((x * 37 + y) & 0xFF) << 24)  # a fourth byte that is never alpha
        rows.append(row)
    return rows


def with_bytes(data, at, patch):
    return data[:at] + patch + data[at + len(patch):]


def grey_palette(count):
    return [(i * 255 // max(count - 1, 1)) * 0x010101 ^ (i << 16 & 0xFF0000) for i in range(count)]


def bmp(width=3, height=2, bpp=24, *, colours_used=0, palette=None, rows=None, pixels=None,
        info_size=40, info_size_field=None, compression=0, off_bits=None, signature=b"BM",
        gap=0, trailing=b"", planes=1):
    """A bitmap file; every argument defaults to a valid 3 x 2, 24 bpp picture."""
    if palette is None:
        palette = grey_palette(colours_used or (1 << bpp)) if bpp in (1, 4, 8) else []
    if pixels is None:
        if rows is None:
            # indices stay inside the palette and inside what the depth can hold
            rows = pattern(width, height, bpp,
                           min(len(palette), 1 << bpp) if bpp in (1, 4, 8) else 0)
        pixels = b"".join(pack_row(r, bpp) for r in rows)
    pixels_at = FILE_HEADER + info_size + 4 * len(palette) + gap
    info = struct.pack("<IiiHHIIiiII", info_size if info_size_field is None else info_size_field,
                       width, height, planes, bpp, compression, len(pixels), 2835, 2835,
                       colours_used, 0)
    info += bytes(info_size - len(info))  # later header versions: extra fields left zero
    head = signature + struct.pack("<IHHI", pixels_at + len(pixels), 0, 0,
                                   pixels_at if off_bits is None else off_bits)
    table = b"".join(struct.pack("<I", 0xA5000000 | c) for c in palette)
    return head + info + table + bytes(gap) + pixels + trailing


def valid_seeds():
    seeds = {}
    for bpp in (1, 4, 8, 16, 24, 32):
        seeds[f"ok_{bpp}bpp_3x2"] = bmp(3, 2, bpp)
        seeds[f"ok_{bpp}bpp_1x1"] = bmp(1, 1, bpp)
        seeds[f"ok_{bpp}bpp_32x32"] = bmp(32, 32, bpp)
        # widths whose rows need every amount of padding
        seeds[f"ok_{bpp}bpp_33x1"] = bmp(33, 1, bpp)
        seeds[f"ok_{bpp}bpp_5x7"] = bmp(5, 7, bpp)
    for bpp in (1, 4, 8):
        seeds[f"ok_{bpp}bpp_short_palette"] = bmp(5, 3, bpp, colours_used=max((1 << bpp) // 2 - 1, 1))
        seeds[f"ok_{bpp}bpp_32x32_short_palette"] = bmp(32, 32, bpp, colours_used=(1 << bpp) // 2)
    # a one-colour palette: every index must be zero
    seeds["ok_1bpp_single_colour"] = bmp(9, 2, 1, colours_used=1)
    # the game's cell images: 32 x 32, 24 bpp, 40-byte header, no gap
    seeds["ok_24bpp_32x32_cell"] = bmp(32, 32, 24, rows=[[0x3366CC] * 32] * 16 + [[0xCC6633] * 32] * 16)
    seeds["ok_24bpp_tall_1x64"] = bmp(1, 64, 24)
    seeds["ok_8bpp_wide_256x1"] = bmp(256, 1, 8)
    for size in (52, 56, 64, 108, 124):
        seeds[f"ok_header{size}_8bpp"] = bmp(5, 3, 8, colours_used=16, info_size=size)
        seeds[f"ok_header{size}_32bpp"] = bmp(5, 3, 32, info_size=size)
    seeds["ok_gap_before_pixels"] = bmp(3, 2, 24, gap=6)
    seeds["ok_gap_after_palette"] = bmp(3, 2, 4, colours_used=16, gap=3)
    seeds["ok_trailing_bytes"] = bmp(3, 2, 24, trailing=b"\xFF" * 5)
    seeds["ok_colours_used_in_direct_colour"] = bmp(3, 2, 24, colours_used=300)
    seeds["ok_planes_zero"] = bmp(3, 2, 24, planes=0)  # planes is not read
    return seeds


def truncation_seeds():
    seeds = {}
    base = bmp(3, 2, 8, colours_used=4)  # 54 header bytes, 16 palette bytes, 8 pixel bytes
    fields = {"signature": 0, "file_size": 2, "reserved": 6, "off_bits": 10, "info_size": 14,
              "width": 18, "height": 22, "planes": 26, "bpp": 28, "compression": 30,
              "image_size": 34, "x_ppm": 38, "y_ppm": 42, "colours_used": 46,
              "colours_important": 50}
    for name, at in fields.items():
        seeds[f"bad_cut_at_{name}"] = base[:at]
        seeds[f"bad_cut_in_{name}"] = base[:at + 1]
    seeds["bad_cut_end_of_info_header"] = base[:54]
    seeds["bad_cut_in_palette"] = base[:54 + 10]
    seeds["bad_cut_in_first_row"] = base[:54 + 16 + 2]
    seeds["bad_cut_in_last_row_padding"] = base[:-1]
    seeds["bad_cut_32x32_24bpp_last_byte"] = bmp(32, 32, 24)[:-1]
    seeds["bad_cut_header124_in_extra_fields"] = bmp(3, 2, 24, info_size=124)[:14 + 100]
    return seeds


def header_seeds():
    seeds = {}
    roomy = dict(width=3, height=2, bpp=24, pixels=bytes(256))
    for name, sig in (("BA", b"BA"), ("MB", b"MB"), ("lower", b"bm"), ("zero", b"\0\0"),
                      ("BB", b"BB"), ("icon", b"IC")):
        seeds[f"bad_signature_{name}"] = bmp(signature=sig)
    for c in (1, 2, 3, 4, 5, 6, 7, 0xFFFFFFFF):
        seeds[f"bad_compression_{c:x}"] = bmp(**roomy, compression=c)
    # what real bit-field and RLE files look like: masks after the header, RLE-coded rows
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    seeds["bad_bitfields_16bpp_565"] = with_bytes(bmp(3, 2, 16, compression=3, gap=12), 54, masks)
    seeds["bad_rle8"] = bmp(3, 2, 8, colours_used=4, compression=1,
                            pixels=bytes([3, 1, 0, 0, 3, 2, 0, 1]))
    seeds["bad_rle4"] = bmp(3, 2, 4, colours_used=4, compression=2,
                            pixels=bytes([3, 0x12, 0, 0, 3, 0x21, 0, 1]))
    for bpp in (0, 2, 3, 5, 7, 9, 12, 15, 17, 31, 33, 48, 64, 0xFFFF):
        seeds[f"bad_depth_{bpp}"] = bmp(**dict(roomy, bpp=bpp), palette=[])
    # claimed header sizes the decoder must not honour; the 40 bytes are still there
    for size in (0, 1, 12, 16, 39):
        seeds[f"bad_info_size_{size}"] = bmp(info_size_field=size)
    # one byte more than the file holds after its file header
    seeds["bad_info_size_past_end"] = bmp(info_size_field=len(bmp()) - FILE_HEADER + 1)
    seeds["bad_info_size_huge"] = bmp(info_size_field=0xFFFFFFF0)
    seeds["bad_info_size_max"] = bmp(info_size_field=0xFFFFFFFF)
    # odd sizes that fit are accepted: only the 40-byte prefix is read
    for size in (41, 47, 63, 77, 200):
        seeds[f"ok_info_size_{size}"] = bmp(5, 3, 8, colours_used=4, info_size=size)
    # a real 12-byte core header: 16-bit width and height, no compression field
    core = struct.pack("<IHHHH", 12, 3, 2, 1, 24)
    pix = b"".join(pack_row(r, 24) for r in pattern(3, 2, 24, 0))
    seeds["bad_core_header12"] = b"BM" + struct.pack("<IHHI", 26 + len(pix), 0, 0, 26) + core + pix
    # a 64-byte OS/2 2.x header is physically present and accepted, like the other sizes
    seeds["ok_os2_header64_24bpp"] = bmp(3, 2, 24, info_size=64)
    return seeds


def dimension_seeds():
    seeds = {}
    cases = {
        "width_zero": (0, 2, 24), "height_zero": (3, 0, 24), "both_zero": (0, 0, 8),
        "width_negative": (-3, 2, 24), "height_negative_top_down": (3, -2, 24),
        "width_minus_one": (-1, 2, 1), "height_minus_one": (3, -1, 1),
        "width_int_min": (INT_MIN, 2, 24), "height_int_min": (3, INT_MIN, 24),
        "width_int_max": (INT_MAX, 2, 24), "height_int_max": (3, INT_MAX, 24),
        "both_int_max_32bpp": (INT_MAX, INT_MAX, 32), "both_int_max_1bpp": (INT_MAX, INT_MAX, 1),
        # width * 32 bpp is 2^35: a zero stride once wrapped to 32 bits
        "row_bits_wrap_32": (0x40000000, 1, 32),
        # 1 bpp row bits of 0x7FFFFFFF + 31 overflow a signed 32-bit sum
        "row_bits_round_up_overflow": (INT_MAX, 1, 1),
        # stride 12 times height 0x15555556 wraps to 8 bytes in 32 bits
        "stride_times_height_wrap_32": (3, 0x15555556, 24),
        # width * height is 2^32: zero pixels to allocate once wrapped to 32 bits
        "pixel_count_wrap_32_to_zero": (0x10000, 0x10000, 1),
        "height_one_row_short": (3, 3, 24),
        # 4 pixels still fit the 12-byte rows of 3; 5 need 16-byte rows
        "width_rows_past_end": (5, 2, 24),
    }
    for name, (w, h, bpp) in cases.items():
        pixels = b"".join(pack_row(r, 24) for r in pattern(3, 2, 24, 0))
        palette = grey_palette(2) if bpp in (1, 4, 8) else []
        seeds[f"bad_{name}"] = bmp(w, h, bpp, pixels=pixels, palette=palette,
                                   colours_used=len(palette))
    return seeds


def palette_and_offset_seeds():
    seeds = {}
    seeds["bad_colours_used_3_at_1bpp"] = bmp(3, 2, 1, colours_used=3)
    seeds["bad_colours_used_17_at_4bpp"] = bmp(3, 2, 4, colours_used=17)
    seeds["bad_colours_used_257_at_8bpp"] = bmp(3, 2, 8, colours_used=257)
    seeds["bad_colours_used_max_at_8bpp"] = bmp(3, 2, 8, colours_used=0xFFFFFFFF,
                                                palette=grey_palette(4))
    # no colours-used count means 2^bpp entries, which these files do not hold
    seeds["bad_full_palette_missing_8bpp"] = bmp(3, 2, 8, palette=grey_palette(4))
    seeds["bad_full_palette_missing_4bpp"] = bmp(3, 2, 4, palette=grey_palette(4))
    seeds["bad_palette_past_end"] = bmp(3, 2, 8, colours_used=4, palette=grey_palette(4))[:54 + 15]
    seeds["bad_index_past_1bpp_palette"] = bmp(3, 2, 1, colours_used=1, rows=[[0, 1, 0], [0, 0, 0]])
    seeds["bad_index_past_4bpp_palette"] = bmp(3, 2, 4, colours_used=3, rows=[[0, 1, 2], [2, 3, 0]])
    seeds["bad_index_past_8bpp_palette_last"] = bmp(3, 2, 8, colours_used=4, rows=[[4, 0, 0], [0, 1, 2]])
    seeds["bad_index_past_8bpp_palette_first"] = bmp(3, 2, 8, colours_used=4, rows=[[0, 1, 2], [255, 0, 0]])
    seeds["bad_index_past_32x32_8bpp"] = bmp(32, 32, 8, colours_used=100,
                                             rows=pattern(32, 31, 8, 100) + [[100] * 32])
    roomy = dict(width=3, height=2, bpp=24, pixels=bytes(256))
    size = len(bmp())
    for name, off in (("zero", 0), ("in_file_header", 13), ("at_info_header", 14),
                      ("in_info_header", 53), ("huge", 0xFFFFFFFF), ("2_to_31", 0x80000000)):
        seeds[f"bad_offset_{name}"] = bmp(**roomy, off_bits=off)
    seeds["bad_offset_at_file_end"] = bmp(off_bits=size)
    seeds["bad_offset_past_file_end"] = bmp(off_bits=size + 1)
    seeds["bad_offset_last_row_short"] = bmp(off_bits=54 + 1)
    seeds["bad_offset_in_palette"] = bmp(3, 2, 8, colours_used=4, off_bits=54 + 12, pixels=bytes(64))
    seeds["bad_offset_before_palette_end"] = bmp(3, 2, 8, colours_used=4, off_bits=54 + 15,
                                                 pixels=bytes(64))
    seeds["ok_offset_past_gap_into_roomy_data"] = bmp(**roomy, off_bits=54 + 100)
    return seeds


def limit_seeds():
    """Headers at and just past the decoder's limits, without their rows (a whole file at the
    limits is far longer than the fuzzer's inputs): the decoder refuses each for its missing
    rows, and only its judgement of the headers alone tells the two sides apart."""
    seeds = {}
    side, most, last_offset = 2048, 2048 * 2048, 64 * 1024
    cases = {
        "square_32bpp_at_bound": (side, side, 32, 0),
        "square_32bpp_one_row_past": (side, side + 1, 32, 0),
        "square_1bpp_at_bound": (side, side, 1, 0),
        "square_1bpp_one_column_past": (side + 1, side, 1, 0),
        "wide_1bpp_8000x1040": (8000, 1040, 1, 0),
        "one_row_1bpp_at_bound": (most, 1, 1, 0),
        "one_row_1bpp_one_past": (most + 1, 1, 1, 0),
        "rows_at_last_offset": (3, 2, 24, last_offset),
        "rows_one_past_last_offset": (3, 2, 24, last_offset + 1),
    }
    for name, (w, h, bpp, off) in cases.items():
        colours = 2 if bpp in (1, 4, 8) else 0
        seeds[f"bad_rows_missing_{name}"] = bmp(w, h, bpp, pixels=bytes(8), colours_used=colours,
                                                off_bits=off or None)
    return seeds


def all_seeds():
    seeds = {}
    for part in (valid_seeds, truncation_seeds, header_seeds, dimension_seeds,
                 palette_and_offset_seeds, limit_seeds):
        for name, data in part().items():
            assert name not in seeds, name
            seeds[name] = data
    return seeds


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(epilog=__doc__)
    parser.add_argument("folder", nargs="?", default=os.path.join(here, "corpus"),
                        help="where to write the seeds (default: fuzz/corpus next to this script); "
                             "*.bmp files already there are replaced")
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    # Stale seeds from an older run would otherwise linger under names no longer produced.
    for old in os.listdir(args.folder):
        if old.endswith(".bmp"):
            os.remove(os.path.join(args.folder, old))
    seeds = all_seeds()
    total = 0
    for name, data in sorted(seeds.items()):
        with open(os.path.join(args.folder, name + ".bmp"), "wb") as out:
            out.write(data)
        total += len(data)
    print(f"wrote {len(seeds)} seeds, {total} bytes, to {args.folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
