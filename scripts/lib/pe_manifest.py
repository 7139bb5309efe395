#!/usr/bin/env python3
"""Prints the application manifests (RT_MANIFEST resources) of a Windows
executable, PE32 or PE32+, as the loader finds them in its resource
section. Exit status 1 when the file is no PE image or holds no manifest.
Usage: pe_manifest.py program.exe"""
import struct
import sys

RT_MANIFEST = 24


class NotPe(Exception):
    pass


def manifests(image):
    def u16(at):
        return struct.unpack_from("<H", image, at)[0]

    def u32(at):
        return struct.unpack_from("<I", image, at)[0]

    try:
        if image[:2] != b"MZ":
            raise NotPe("no MZ header")
        pe = u32(0x3C)
        if image[pe:pe + 4] != b"PE\0\0":
            raise NotPe("no PE signature")
        sections = u16(pe + 6)
        optional = pe + 24
        optional_size = u16(pe + 20)
        magic = u16(optional)
        # The data directories follow the fixed part of the optional header,
        # which is longer in PE32+ (0x20b) than in PE32 (0x10b).
        directories = optional + {0x10B: 96, 0x20B: 112}.get(magic, -1)
        if directories < optional:
            raise NotPe("optional header magic %#x" % magic)
        if u32(directories - 4) <= 2:
            return []
        resource_rva = u32(directories + 2 * 8)
        if resource_rva == 0:
            return []
        table = optional + optional_size
        spans = []
        for i in range(sections):
            at = table + 40 * i
            virtual_size, rva, raw_size, raw_at = struct.unpack_from("<IIII", image, at + 8)
            spans.append((rva, max(virtual_size, raw_size), raw_at))

        def offset(rva):
            for start, size, raw_at in spans:
                if start <= rva < start + size:
                    return raw_at + rva - start
            raise NotPe("address %#x lies in no section" % rva)

        root = offset(resource_rva)

        def entries(directory):
            named, numbered = u16(directory + 12), u16(directory + 14)
            for i in range(named + numbered):
                name, target = struct.unpack_from("<II", image, directory + 16 + 8 * i)
                yield name, target

        found = []
        for type_id, type_target in entries(root):
            if type_id != RT_MANIFEST or not type_target & 0x80000000:
                continue
            for _, name_target in entries(root + (type_target & 0x7FFFFFFF)):
                if not name_target & 0x80000000:
                    continue
                for _, lang_target in entries(root + (name_target & 0x7FFFFFFF)):
                    if lang_target & 0x80000000:
                        continue
                    data_rva, size = struct.unpack_from("<II", image, root + lang_target)
                    start = offset(data_rva)
                    if start + size > len(image):
                        raise NotPe("manifest runs past the end of the file")
                    found.append(image[start:start + size].decode("utf-8", "replace"))
        return found
    except struct.error:
        raise NotPe("truncated")


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__ + "\n")
        return 2
    with open(sys.argv[1], "rb") as f:
        image = f.read()
    try:
        found = manifests(image)
    except NotPe as e:
        sys.stderr.write("%s: not a Windows executable (%s)\n" % (sys.argv[1], e))
        return 1
    if not found:
        sys.stderr.write("%s: no manifest\n" % sys.argv[1])
        return 1
    sys.stdout.write("\n".join(found))
    return 0


if __name__ == "__main__":
    sys.exit(main())
