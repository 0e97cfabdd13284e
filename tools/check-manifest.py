#!/usr/bin/env python3
"""Reads the application manifest out of a PE file's resources and checks what the setup declares:
administrator rights, system DPI awareness (the pages scale once, at start; without it Windows would
stretch them as a blurry bitmap at 150 %), and version 6 of the common controls.
    check-manifest.py Setup.exe        exit status 0 when every declaration is there."""
import struct
import sys
import xml.etree.ElementTree as ET

RT_MANIFEST = 24


def sections(data):
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    if data[pe:pe + 4] != b'PE\0\0':
        raise ValueError('not a PE file')
    count, optional_size = struct.unpack_from('<H', data, pe + 6)[0], struct.unpack_from('<H', data, pe + 20)[0]
    optional = pe + 24
    magic = struct.unpack_from('<H', data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva, resource_size = struct.unpack_from('<II', data, directories + 2 * 8)
    table = optional + optional_size
    result = []
    for i in range(count):
        virtual_size, rva, raw_size, raw_offset = struct.unpack_from('<IIII', data, table + 40 * i + 8)
        result.append((rva, max(virtual_size, raw_size), raw_offset))
    return resource_rva, resource_size, result


def offset_of(rva, table):
    for start, size, raw in table:
        if start <= rva < start + size:
            return raw + rva - start
    raise ValueError('address outside every section')


def entries(data, base, directory):
    named, numbered = struct.unpack_from('<HH', data, base + directory + 12)
    for i in range(named + numbered):
        name, target = struct.unpack_from('<II', data, base + directory + 16 + 8 * i)
        yield name, target


def manifests(path):
    data = open(path, 'rb').read()
    resource_rva, resource_size, table = sections(data)
    if not resource_size:
        return
    base = offset_of(resource_rva, table)
    for kind, names in entries(data, base, 0):
        if kind != RT_MANIFEST or not names & 0x80000000:
            continue
        for _, languages in entries(data, base, names & 0x7FFFFFFF):
            for _, leaf in entries(data, base, languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from('<II', data, base + leaf)
                start = offset_of(rva, table)
                yield data[start:start + size]


def main(path):
    found = list(manifests(path))
    if len(found) != 1:
        print(f'FAIL {path}: {len(found)} manifests')
        return 1
    root = ET.fromstring(found[0])
    text = {element.tag.split('}')[-1]: element for element in root.iter()}
    problems = []
    level = text.get('requestedExecutionLevel')
    if level is None or level.get('level') != 'requireAdministrator':
        problems.append('no requireAdministrator')
    dpi = text.get('dpiAware')
    if dpi is None or (dpi.text or '').strip().lower() != 'true':
        problems.append('not system DPI aware (dpiAware true)')
    if not any(e.get('name') == 'Microsoft.Windows.Common-Controls' and e.get('version') == '6.0.0.0'
               for e in root.iter() if e.tag.endswith('assemblyIdentity')):
        problems.append('no common controls 6.0')
    if problems:
        print(f'FAIL {path}: manifest: ' + ', '.join(problems))
        return 1
    print(f'ok   {path}: manifest asks for administrator rights, system DPI awareness, common controls 6')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
