#!/usr/bin/env python3
"""The version resource of a Windows program, one item a line:
    fixed FileVersion 1.0.0.0
    fixed ProductVersion 1.0.0.0
    Translation 0C0A 1200
    0C0A04B0 ProductName=Galdrix
usage: version-info.py PROGRAM.exe"""
import struct
import sys

KEY = "VS_VERSION_INFO".encode("utf-16-le") + b"\0\0"


def align(offset):
    return (offset + 3) & ~3


def node(data, offset):
    """(key, value, children, end) of the node at offset; text values are
    strings, binary ones bytes."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    p = offset + 6
    q = p
    while data[q : q + 2] != b"\0\0":
        q += 2
    key = data[p:q].decode("utf-16-le")
    p = align(q + 2)
    if kind == 1:
        value = data[p : p + 2 * value_length].decode("utf-16-le").rstrip("\0")
        p += 2 * value_length
    else:
        value = data[p : p + value_length]
        p += value_length
    children = []
    p = align(p)
    while p < end:
        child = node(data, p)
        children.append(child)
        p = align(child[3])
    return key, value, children, end


def version(ms, ls):
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def main():
    data = open(sys.argv[1], "rb").read()
    at = data.find(KEY)
    if at < 6:
        raise SystemExit(f"version-info: no version resource in {sys.argv[1]}")
    _, fixed, children, _ = node(data, at - 6)
    if len(fixed) >= 24:
        fields = struct.unpack_from("<6I", fixed)
        print("fixed FileVersion", version(fields[2], fields[3]))
        print("fixed ProductVersion", version(fields[4], fields[5]))
    for key, _, tables, _ in children:
        if key == "StringFileInfo":
            for table, _, strings, _ in tables:
                for name, text, _, _ in strings:
                    print(f"{table} {name}={text}")
        elif key == "VarFileInfo":
            for name, value, _, _ in tables:
                for i in range(0, len(value) - 3, 4):
                    language, code_page = struct.unpack_from("<HH", value, i)
                    print(f"{name} {language:04X} {code_page}")


main()
