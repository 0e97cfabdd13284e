#!/usr/bin/env python3
"""Writes the English string table of the resource module from the program's built-in texts,
so the module and the fallbacks never drift apart.

Usage: strings_rc.py app/MessageTable.h OUT.rc
"""
import re
import sys

# Ids whose module text is one of several call-site texts.
CHOSEN = {'InvalidPathChars': 'InvalidPathCharsDestination'}
# Ids the English module leaves out on purpose (the edition suffix is empty in English).
LEFT_OUT = {'EditionSuffix'}


def cpp_to_text(literal_parts):
    text = ''
    for part in literal_parts:
        i = 0
        while i < len(part):
            ch = part[i]
            if ch == '\\':
                nxt = part[i + 1]
                if nxt == 'n':
                    text += '\n'; i += 2
                elif nxt == '"':
                    text += '"'; i += 2
                elif nxt == '\\':
                    text += '\\'; i += 2
                elif nxt == 'x':
                    m = re.match(r'[0-9A-Fa-f]{1,4}', part[i + 2:])
                    text += chr(int(m.group(0), 16)); i += 2 + len(m.group(0))
                else:
                    raise SystemExit('unknown escape \\' + nxt)
            else:
                text += ch; i += 1
    return text


def rc_literal(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '""').replace('\n', '\\n') + '"'


def main():
    header, out = sys.argv[1], sys.argv[2]
    src = open(header, encoding='utf-8').read()
    ids = {m.group(1): int(m.group(2)) for m in re.finditer(r'kMsg(\w+)\s*=\s*(\d+)', src)}
    texts = {}
    for m in re.finditer(r'inline constexpr std::wstring_view k(\w+)\s*=\s*((?:\s*L"(?:[^"\\]|\\.)*")+);', src):
        parts = re.findall(r'L"((?:[^"\\]|\\.)*)"', m.group(2))
        texts[m.group(1)] = cpp_to_text(parts)
    lines = ['// Made by tools/strings_rc.py from app/MessageTable.h: do not edit.',
             '#pragma code_page(65001)', 'LANGUAGE 0x09, 0x01', 'STRINGTABLE', 'BEGIN']
    for name, number in sorted(ids.items(), key=lambda kv: kv[1]):
        if name in LEFT_OUT:
            continue
        key = CHOSEN.get(name, name)
        if key not in texts:
            raise SystemExit('no built-in text for kMsg' + name)
        lines.append('  %d, %s' % (number, rc_literal(texts[key])))
    lines += ['END', '']
    with open(out, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))


if __name__ == '__main__':
    main()
