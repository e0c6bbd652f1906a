#!/usr/bin/env python3
"""Writes the seed corpora of the property-list fuzz targets: corpus/plist_binary/ and
corpus/plist_xml/ beside this script. Seeds are small files of every kind, written by
Python's plistlib, plus hand-made files that reach the readers' error paths."""
import datetime
import pathlib
import plistlib
import struct

HERE = pathlib.Path(__file__).resolve().parent

VALUES = {
    "dict": {"a": 1, "b": "two", "c": [1.5, True, False]},
    "nested": {"x": {"y": {"z": [[], {}, [1, [2, [3]]]]}}},
    "kinds": ["text", "é中😀", 0, 255, 256, 65536, -1, 2**31 - 1, -2**31, 0.0, 0.1, -2.5e300,
              float("inf"), True, False, datetime.datetime(2001, 1, 1, 0, 0, 1),
              datetime.datetime(1969, 7, 20, 20, 17, 40), b"", b"\x00\xff" * 10],
    "strings": ["", "a" * 14, "b" * 15, "c" * 300, "<&>", "tab\tnl\n"],
    "array_20": list(range(20)),
    "dict_20": {"k%02d" % i: "v%d" % i for i in range(20)},
    "shared": [[1, 2]] * 4,
    "root_string": "root",
    "root_date": datetime.datetime(2020, 2, 29, 12, 0, 0),
    "root_data": b"\x01\x02\x03",
}

XML_SEEDS = {
    "comment_in_array": '<plist><array><!-- c --><true/></array></plist>',
    "odd_dict": '<plist><dict><key>a</key></dict></plist>',
    "no_key": '<plist><dict><string>a</string><string>b</string></dict></plist>',
    "null_values": '<plist><dict><key>a</key><null/><key>b</key><array><null/></array></dict></plist>',
    "entities": '<plist><string>&amp;&lt;&#x263A;&#65;<![CDATA[<raw>]]></string></plist>',
    "doctype_entity": '<?xml version="1.0"?><!DOCTYPE plist [<!ENTITY e "x">]><plist><string>&e;</string></plist>',
    "nested_text": '<plist><string>a<b>c</b>d</string></plist>',
    "numbers": '<plist><array><integer> +7 </integer><real>1,000.5</real><real>-1e-400</real>'
               '<real>NaN</real><integer>2147483648</integer></array></plist>',
    "dates": '<plist><array><date>2001-01-01T00:00:00.1234567+02:30</date>'
             '<date>2001-01-01T00:00:00</date><date>2001-02-29T00:00:00Z</date></array></plist>',
    "base64": '<plist><data>\n\tAAEC\n\tA/8=\n</data></plist>',
    "whitespace": '<plist>\n<dict>\n<key> k </key>\n<string>  </string>\n</dict>\n</plist>',
    "unknown_node": '<plist><foo/></plist>',
    "empty_plist": '<plist/>',
    "latin1": '<?xml version="1.0" encoding="ISO-8859-1"?><plist><string>caf\xe9</string></plist>',
}


def binary_file(objects, ref_width=1, top=0):
    """A binary property list from raw object bytes, laid out in order."""
    data = bytearray(b"bplist00")
    offsets = []
    for obj in objects:
        offsets.append(len(data))
        data += obj
    width = 1 if offsets[-1] < 256 else 2
    table = len(data)
    for offset in offsets:
        data += offset.to_bytes(width, "big")
    data += bytes(6) + bytes([width, ref_width]) + struct.pack(">QQQ", len(objects), top, table)
    return bytes(data)


BINARY_SEEDS = {
    "cycle": binary_file([b"\xa1\x00"]),
    "dict_cycle": binary_file([b"\xd1\x01\x02", b"\x51a", b"\xa1\x00"]),
    "fan": binary_file([b"\xaf\x10\x04" + bytes([i + 1]) * 4 for i in range(3)] + [b"\x10\x07"]),
    "null_and_fill": binary_file([b"\xa3\x01\x02\x03", b"\x00", b"\x0f", b"\x09"]),
    "int_key": binary_file([b"\xd1\x01\x01", b"\x10\x01"]),
    "huge_count": binary_file([b"\xaf\x13\x7f\xff\xff\xff\xff\xff\xff\xff"]),
    "utf16": binary_file([b"\x62\xd8\x3d\xde\x00"]),
    "lone_surrogate": binary_file([b"\x62\xd8\x3d\x00\x41"]),
    "wide_int": binary_file([b"\x14" + bytes(15) + b"\x2a"]),
    "single_real": binary_file([b"\x22\x3f\x80\x00\x00"]),
    "date": binary_file([b"\x33" + struct.pack(">d", 0.0005)]),
    "uid": binary_file([b"\x80\x01"]),
    "top_object": binary_file([b"\x51x", b"\xa1\x00"], top=1),
}


def main():
    binary_dir = HERE / "corpus" / "plist_binary"
    xml_dir = HERE / "corpus" / "plist_xml"
    binary_dir.mkdir(parents=True, exist_ok=True)
    xml_dir.mkdir(parents=True, exist_ok=True)
    for name, value in VALUES.items():
        (binary_dir / (name + ".bin")).write_bytes(
            plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False))
        (xml_dir / (name + ".xml")).write_bytes(
            plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=False))
    for name, data in BINARY_SEEDS.items():
        (binary_dir / (name + ".bin")).write_bytes(data)
    for name, text in XML_SEEDS.items():
        (xml_dir / (name + ".xml")).write_bytes(text.encode("latin-1" if name == "latin1" else "utf-8"))


if __name__ == "__main__":
    main()
