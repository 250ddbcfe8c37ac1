#!/usr/bin/python3
"""Prints the cells of an .xlsx workbook as JSON: {sheet name: [[cell, ...], ...]}.

A reader written apart from the program's own, so tests can check that what the
program writes is what another reader finds. Texts are strings, numbers are numbers,
missing cells are null."""
import json
import posixpath
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
REL = '{http://schemas.openxmlformats.org/officeDocument/2006/relationships}'
PKG = '{http://schemas.openxmlformats.org/package/2006/relationships}'


def unescape(text):
    return re.sub(r'_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), text)


def text_of(element):
    return unescape(''.join(t.text or '' for t in element.iter(MAIN + 't')))


def column_of(ref):
    n = 0
    for ch in re.match(r'[A-Z]+', ref).group(0):
        n = n * 26 + ord(ch) - 64
    return n - 1


def main(path):
    book = zipfile.ZipFile(path)
    rels = {r.get('Id'): r.get('Target') for r in ET.fromstring(book.read('xl/_rels/workbook.xml.rels')).iter(PKG + 'Relationship')}
    shared = []
    if 'xl/sharedStrings.xml' in book.namelist():
        shared = [text_of(si) for si in ET.fromstring(book.read('xl/sharedStrings.xml')).iter(MAIN + 'si')]
    result = {}
    for sheet in ET.fromstring(book.read('xl/workbook.xml')).iter(MAIN + 'sheet'):
        part = posixpath.normpath(posixpath.join('xl', rels[sheet.get(REL + 'id')]))
        rows = []
        for row in ET.fromstring(book.read(part)).iter(MAIN + 'row'):
            r = int(row.get('r')) - 1
            while len(rows) <= r:
                rows.append([])
            for c in row.iter(MAIN + 'c'):
                col = column_of(c.get('r'))
                v = c.find(MAIN + 'v')
                kind = c.get('t')
                if kind == 's':
                    value = shared[int(v.text)]
                elif kind == 'inlineStr':
                    value = text_of(c.find(MAIN + 'is'))
                elif v is not None:
                    value = float(v.text)
                else:
                    continue
                cells = rows[r]
                cells.extend([None] * (col + 1 - len(cells)))
                cells[col] = value
        result[sheet.get('name')] = rows
    json.dump(result, sys.stdout, ensure_ascii=False)


if __name__ == '__main__':
    main(sys.argv[1])
