#!/usr/bin/env python3
"""Prints one field of a Windows shortcut (.lnk): target, args or workdir.

The target is the local base path of the link's LinkInfo; the strings that
follow it (name, relative path, working folder, arguments, icon) are each
there when the header's flags say so, counted in characters, UTF-16 when
the link is a Unicode one.
"""
import struct
import sys

HAS_ID_LIST = 0x1
HAS_LINK_INFO = 0x2
HAS_NAME = 0x4
HAS_RELATIVE_PATH = 0x8
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
IS_UNICODE = 0x80


def read(path):
    data = open(path, "rb").read()
    if len(data) < 0x4C or struct.unpack_from("<I", data, 0)[0] != 0x4C:
        raise ValueError(f"{path}: not a shell link")
    flags = struct.unpack_from("<I", data, 0x14)[0]
    pos = 0x4C
    if flags & HAS_ID_LIST:
        pos += 2 + struct.unpack_from("<H", data, pos)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        size, _, info_flags, _, base_offset = struct.unpack_from("<5I", data, pos)
        if info_flags & 1 and base_offset:
            end = data.index(b"\0", pos + base_offset)
            target = data[pos + base_offset:end].decode("mbcs" if sys.platform == "win32" else "latin-1")
        pos += size
    fields = {}
    for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative"),
                       (HAS_WORKING_DIR, "workdir"), (HAS_ARGUMENTS, "args")):
        if flags & flag:
            count = struct.unpack_from("<H", data, pos)[0]
            pos += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[pos:pos + count * width]
            # Wine counts the terminating zero too.
            fields[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            pos += count * width
    fields["target"] = target
    return fields


if __name__ == "__main__":
    print(read(sys.argv[1]).get(sys.argv[2], ""))
