"""Checks the delivered data against the shapes and standards it comes from.

  check_data.py --sources DATA_DIR --system-dir "BIN/Merovast Sys"
      checks the section tables, the system text files and the files the build wrote;
  check_data.py --sources DATA_DIR --self-test
      damages copies of the data in typical ways and fails unless every damage is reported.

Written against the standard library only, independent of the program's own code.
"""
import argparse
import copy
import math
import os
import re
import sys

DENSITY = 7.85e-3          # kg per metre for each mm2 of section (7.85 g/cm3)
TOLERANCE = 0.01           # unit mass against the area computed from the dimensions

# The 27 built-in types: symbol -> class, type name and area rule.
EXPECTED_TYPES = {
    1: ('CAngleIron', '角钢', '1'), 2: ('CSlotIron', '槽钢', 'table'), 3: ('CIshapedIron', 'I字钢', 'table'),
    4: ('CArmorPlate', '钢板', 'plate'), 5: ('CSteelTube', '钢管', '3'), 6: ('CLightCshaped', '轻C', 'table'),
    7: ('CLightIshaped', '轻I', 'table'), 8: ('CCircinalIron', '圆钢', '3'), 9: ('CHShapeIron', 'H型钢', '2'),
    10: ('CCShapeIron', 'C型钢', 'table+6'), 11: ('CScrewThreadIron', '螺纹钢', '3'),
    12: ('CLightRailSlotIron', '轻轨槽钢', 'table'), 13: ('CFlatIron', '热轧扁钢', '8'),
    14: ('CQuadrateIron', '方钢', '1'), 15: ('CQuadrateIronTube', '方钢管', '1'), 16: ('CHexagonIron', '六角钢', '4'),
    17: ('CEightSquareIron', '八角钢', '5'), 18: ('CInvoluteSlotIron', '冷弯内卷边槽钢', '6'),
    19: ('CEversionSlotIron', '冷弯外卷边槽钢', '6'), 20: ('CEqualSideSlotIron', '冷弯等边槽钢', '7'),
    21: ('CInequilateralAngleIron', '冷弯不等边角钢', '8'), 22: ('CEquilateralAngleIron', '冷弯等边角钢', '1'),
    23: ('CHdSeamlessRectTube', '冷拔无缝矩形钢管', '8'), 24: ('CHdSeamlessSquareTube', '冷拔无缝方形钢管', '1'),
    25: ('CLightRail', '轻轨', 'table'), 26: ('CCraneRail', '起重机钢轨', 'table'),
    27: ('CFlowerPatternArmorPlate', '花纹钢板', 'plate'),
}

# How many numbers of a name each formula rule reads.
RULE_NUMBERS = {'1': 1, '2': 2, '3': 1, '4': 1, '5': 1, '6': 3, '7': 2, '8': 2}

# Names of the built-in area tables: a table type's specification must be one of them, or its
# area would be 0.
AREA_TABLE_NAMES = {
    2: '5 6.3 6.5 8 10 12 12.6 14a(6) 14b(8) 16a(6.5) 16b(8.5) 18a(7) 18b(9) 20a(7) 20b(9) 22a(7) 22b(9) '
       '24a(7) 24b(9) 24c(11) 25a(7) 25b(9) 25c(11) 27a(7.5) 27b(9.5) 27c(11.5) 28a(7.5) 28b(9.5) 28c(11.5) '
       '30a(7.5) 30b(9.5) 30c(11.5) 32a(8) 32b(10) 32c(12) 33a(8) 33b(10) 33c(12) 35(9) 36a(9) 36b(11) '
       '36c(13) 40a(10.5) 40b(12.5) 40c(14.5)',
    3: '10 12 12.6 14 16 18 20a(7) 20b(9) 22a(7.5) 22b(9.5) 24a(8) 24b(10) 25a(8) 25b(10) 27a(8.5) 27b(10.5) '
       '28a(8.5) 28b(10.5) 30a(9) 30b(11) 30c(13) 32a(9.5) 32b(11.5) 32c(13.5) 33a(9.5) 33b(11.5) 33c(13.5) '
       '36a(10) 36b(12) 36c(14) 40a(10.5) 40b(12.5) 40c(14.5) 45a(11.5) 45b(13.5) 45c(15.5) 50a(12) 50b(14) '
       '50c(16) 55a(12.5) 55b(14.5) 55c(16.5) 56a(12.5) 56b(14.5) 56c(16.5) 63a(13) 63b(15) 63c(17)',
    6: '5 6.5 8 10 12 14(58) 14a(62) 16(64) 16a(68) 18(70) 18a(74) 20(76) 20a(80) 22(82) 22a(87) 24(90) '
       '24a(95) 27 30 33 36 40',
    7: '10 12 14 16 18(5.1) 18a 20(5.2) 20a 22(5.4) 22a 24(5.6) 24a 27(6.0) 27a 30(6.5) 30a 33 36 40 45 50 55 '
       '60 65 70(13) 70a(15) 70b(17.5)',
    10: '5 6.3 6.5 8 10 12 12.6 14a 14b 16a 16 18a 18 20a 20 22a 22 24a 24b 24c 25a 25b 25c 27a 27b 27c 28a '
        '28b 28c 30a 30b 30c 32a 32b 32c 36a 36b 36c 40a 40b 40c',
    12: '5 6.5 8 10 12 14 14a 16 16a 18 18a 20 20a 22 22a 24 24a 27 30 33 36 40',
    25: '9 12 15 22 30',
    26: 'QU70 QU80 QU100 QU120',
}
AREA_TABLE_NAMES = {k: set(v.split()) for k, v in AREA_TABLE_NAMES.items()}

# Unit masses as the standards print them, kg/m (kg/m2 for plates).
PRINTED = [
    (1, 'L50×5', 3.770), (1, 'L100×10', 15.120), (1, 'L63×6', 5.721), (2, '10', 10.007), (2, '20a(7)', 22.637),
    (2, '32b(10)', 43.107), (3, '20a(7)', 27.929), (3, '36a(10)', 60.037), (3, '14', 16.890),
    (9, 'H200×200×8×12', 49.9), (9, 'H400×200×8×13', 65.4), (9, 'H300×300×10×15', 93.0),
    (9, 'H588×300×12×20', 147), (4, 'δ10', 78.5), (5, 'Φ89×4', 8.38), (5, 'Φ159×6', 22.64),
    (8, 'Φ20', 2.47), (8, 'Φ10', 0.617), (11, 'Φ25', 3.85), (11, 'Φ12', 0.888), (13, '40×4', 1.26),
    (13, '50×5', 1.96), (14, '20', 3.14), (15, '□100×4', 11.7), (16, '20', 2.72), (6, '20(76)', 18.4),
    (7, '20(5.2)', 21.0), (12, '20', 18.4), (25, '30', 30.10), (26, 'QU100', 88.96), (27, 'δ4菱形', 33.4),
    (10, 'C160×60×20×2.5', 5.87), (10, 'C140×50×20×2', 4.14),
]
PRINTED_TOLERANCE = 0.005


def get_val(text):
    """The numbers of a specification name, as the library reads them: every run of digits and
    points, each read for its longest leading decimal number ('.' alone is 0, '1.2.3' is 1.2)."""
    values = []
    for piece in re.split(r'[^0-9.]', text):
        if piece:
            m = re.match(r'[0-9]*\.?[0-9]*', piece).group(0)
            values.append(float(m) if m not in ('', '.') else 0.0)
    return values


# Section areas in mm2 from the dimensions (mm), per class.
def rolled_angle(r):
    b, d, rr = r['b'], r['d'], r['r']
    return d * (2 * b - d) + 0.215 * (rr * rr - 2 * (d / 3) ** 2)


def rolled_channel(r):
    return r['h'] * r['d'] + 2 * r['t'] * (r['b'] - r['d']) + 0.349 * (r['r'] ** 2 - r['r1'] ** 2)


def rolled_ibeam(r):
    return r['h'] * r['d'] + 2 * r['t'] * (r['b'] - r['d']) + 0.615 * (r['r'] ** 2 - r['r1'] ** 2)


def rolled_h(r):
    return r['t1'] * (r['H'] - 2 * r['t2']) + 2 * r['B'] * r['t2'] + (4 - math.pi) * r['r'] ** 2


def hollow_rect(H, B, t, R):
    """Outer rectangle minus inner, both with rounded corners (outer radius R, inner R - t)."""
    def rounded(h, b, rad):
        return h * b - (4 - math.pi) * rad * rad
    return rounded(H, B, R) - rounded(H - 2 * t, B - 2 * t, R - t)


def folded(t, flats, bends, r):
    """A cold-formed open section: its flat parts (outer lengths less the bends they end in) and
    its 90-degree bends of inner radius r, all of thickness t."""
    return t * (flats + bends * (math.pi / 2) * (r + t / 2))


def lipped_channel(r):
    return folded(r['t'], r['H'] + 2 * r['B'] + 2 * r['C'] - 8 * (r['r'] + r['t']), 4, r['r'])


SHAPE_AREA = {
    'CAngleIron': rolled_angle,
    'CSlotIron': rolled_channel, 'CLightCshaped': rolled_channel, 'CLightRailSlotIron': rolled_channel,
    'CIshapedIron': rolled_ibeam, 'CLightIshaped': rolled_ibeam,
    'CHShapeIron': rolled_h,
    'CArmorPlate': lambda r: 1000 * r['t'],      # a strip one metre wide
    'CSteelTube': lambda r: math.pi / 4 * (r['D'] ** 2 - (r['D'] - 2 * r['t']) ** 2),
    'CCircinalIron': lambda r: math.pi / 4 * r['d'] ** 2,
    'CScrewThreadIron': lambda r: math.pi / 4 * r['d'] ** 2,
    'CFlatIron': lambda r: r['b'] * r['t'],
    'CQuadrateIron': lambda r: r['a'] ** 2,
    'CHexagonIron': lambda r: 6 * (r['s'] / math.sqrt(3)) ** 2 * math.sqrt(3) / 4,
    # a square of the size across flats less four corner triangles; the octagon's side is s * tan(22.5)
    'CEightSquareIron': lambda r: r['s'] ** 2 - 2 * ((r['s'] - r['s'] * math.tan(math.pi / 8)) / 2) ** 2,
    'CQuadrateIronTube': lambda r: hollow_rect(r['B'], r['B'], r['t'], r['R']),
    'CHdSeamlessSquareTube': lambda r: hollow_rect(r['B'], r['B'], r['t'], r['R']),
    'CHdSeamlessRectTube': lambda r: hollow_rect(r['H'], r['B'], r['t'], r['R']),
    'CCShapeIron': lipped_channel, 'CInvoluteSlotIron': lipped_channel, 'CEversionSlotIron': lipped_channel,
    'CEqualSideSlotIron': lambda r: folded(r['t'], r['H'] + 2 * r['B'] - 4 * (r['r'] + r['t']), 2, r['r']),
    'CInequilateralAngleIron': lambda r: folded(r['t'], r['B'] + r['b'] - 2 * (r['r'] + r['t']), 1, r['r']),
    'CEquilateralAngleIron': lambda r: folded(r['t'], 2 * r['b'] - 2 * (r['r'] + r['t']), 1, r['r']),
    # Rails: the section area as the standard prints it.
    'CLightRail': lambda r: 100 * r['area_cm2'],
    'CCraneRail': lambda r: 100 * r['area_cm2'],
}
ROLLED = {'CAngleIron', 'CSlotIron', 'CIshapedIron', 'CHShapeIron', 'CLightCshaped', 'CLightIshaped',
          'CLightRailSlotIron'}


def read_tsv(path):
    with open(path, encoding='utf-8', newline='') as f:
        text = f.read()
    if '\r' in text:
        raise ValueError('%s: carriage return in the file' % path)
    lines = text.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    header = lines[0].split('\t')
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        cells = line.split('\t')
        if len(cells) != len(header):
            raise ValueError('%s:%d: %d cells for %d columns' % (path, number, len(cells), len(header)))
        rows.append(dict(zip(header, cells)))
    return header, rows


def load_sections(sources):
    folder = os.path.join(sources, 'sections')
    _, types = read_tsv(os.path.join(folder, 'types.tsv'))
    tables = {}
    for t in types:
        path = os.path.join(folder, t['file'])
        tables[t['symbol']] = read_tsv(path) if os.path.exists(path) else None
    return types, tables


def number(text):
    try:
        value = float(text)
    except ValueError:
        return None
    return value if math.isfinite(value) else None


def parse_name_numbers(spec):
    """'h/10 [d]' -> [('h', 10, False), ('d', 1, True)]: columns the name's numbers stand for."""
    out = []
    for token in spec.split():
        optional = token.startswith('[') and token.endswith(']')
        token = token.strip('[]')
        column, _, divisor = token.partition('/')
        out.append((column, float(divisor) if divisor else 1.0, optional))
    return out


def check_sections(types, tables):
    errors = []
    symbols = {}
    for t in types:
        where = 'types.tsv symbol %s' % t['symbol']
        if not t['symbol'].isdigit() or int(t['symbol']) not in EXPECTED_TYPES:
            errors.append('%s: not a built-in symbol' % where)
            continue
        if t['symbol'] in symbols:
            errors.append('%s: listed twice' % where)
        symbols[t['symbol']] = t
        expected = EXPECTED_TYPES[int(t['symbol'])]
        if (t['class'], t['name'], t['area_rule']) != expected:
            errors.append('%s: %s %s rule %s, expected %s %s rule %s' % ((where, t['class'], t['name'], t['area_rule'])
                                                                        + expected))
        if t['unit'] != ('kg/m2' if expected[2] == 'plate' else 'kg/m'):
            errors.append('%s: unit %s' % (where, t['unit']))
    for symbol in EXPECTED_TYPES:
        if str(symbol) not in symbols:
            errors.append('type %d (%s) has no table' % (symbol, EXPECTED_TYPES[symbol][1]))

    for t in types:
        if t['symbol'] not in symbols or symbols[t['symbol']] is not t:
            continue
        table = tables.get(t['symbol'])
        if table is None:
            errors.append('%s: missing' % t['file'])
            continue
        errors += check_type(t, *table)
    return errors


def check_type(t, header, rows):
    errors = []
    cls, symbol, rule = t['class'], int(t['symbol']), t['area_rule']
    if header[:4] != ['code', 'name', 'mass', 'unit']:
        return ['%s: header %s' % (t['file'], header)]
    if not rows:
        return ['%s: no specifications' % t['file']]
    numbers_spec = parse_name_numbers(t['name_numbers'])
    for column, _, _ in numbers_spec:
        if column not in header:
            errors.append('%s: name numbers name the missing column %s' % (t['file'], column))
            return errors
    codes, names = set(), set()
    for row in rows:
        where = '%s %s' % (t['file'], row['name'])
        code, name = row['code'], row['name']
        if not re.fullmatch(r'[0-9]+', code):
            errors.append('%s: code %r is not digits only' % (where, code))
        if code in codes:
            errors.append('%s: code %s twice' % (where, code))
        codes.add(code)
        if not name or name != name.strip():
            errors.append('%s: empty name or blanks around it' % where)
        if name in names:
            errors.append('%s: name twice' % where)
        names.add(name)
        if row['unit'] != t['unit']:
            errors.append('%s: unit %s, the type has %s' % (where, row['unit'], t['unit']))
        mass = number(row['mass'])
        if mass is None or mass <= 0:
            errors.append('%s: unit mass %r is not positive' % (where, row['mass']))
            continue
        dims = {}
        for column in header[4:]:
            value = number(row[column])
            if value is not None:
                dims[column] = value

        # The name's numbers are the dimensions they stand for.
        values = get_val(name)
        required = [s for s in numbers_spec if not s[2]]
        if not len(required) <= len(values) <= len(numbers_spec):
            errors.append('%s: %d numbers in the name, expected %d to %d'
                          % (where, len(values), len(required), len(numbers_spec)))
        else:
            for value, (column, divisor, _) in zip(values, numbers_spec):
                if column not in dims or abs(value - dims[column] / divisor) > 1e-9 * max(1.0, abs(value)):
                    errors.append('%s: name number %g is not %s/%g = %s' % (where, value, column, divisor,
                                                                          row.get(column)))

        # The area rule finds what it needs in the name.
        if rule in RULE_NUMBERS and len(values) < RULE_NUMBERS[rule]:
            errors.append('%s: rule %s needs %d numbers' % (where, rule, RULE_NUMBERS[rule]))
        if rule == 'table' and name not in AREA_TABLE_NAMES[symbol]:
            errors.append('%s: not in the area table' % where)
        if rule == 'table+6' and len(values) != 4 and name not in AREA_TABLE_NAMES[symbol]:
            errors.append('%s: neither four numbers nor in the area table' % where)

        # The unit mass follows from the section.
        if cls == 'CFlowerPatternArmorPlate':
            base = number(row.get('base_mass', ''))
            if base is None or abs(base - 7.85 * dims.get('t', 0)) > TOLERANCE * base:
                errors.append('%s: base plate mass %s is not 7.85 x %s' % (where, row.get('base_mass'),
                                                                          row.get('t')))
            elif not 1.0 < mass / base < 1.2:
                errors.append('%s: mass %g against the base plate %g leaves no room for the pattern'
                              % (where, mass, base))
            continue
        if cls not in SHAPE_AREA:
            errors.append('%s: no section area known for %s' % (where, cls))
            continue
        try:
            area = SHAPE_AREA[cls](dims)
        except KeyError as missing:
            errors.append('%s: no dimension %s' % (where, missing))
            continue
        expected = DENSITY * area
        if abs(mass - expected) > TOLERANCE * expected:
            errors.append('%s: unit mass %g, the section gives %.4g (%+.2f%%)'
                          % (where, mass, expected, 100 * (mass / expected - 1)))
        if cls in ROLLED:
            printed = dims.get('area_cm2', 0) * 100
            if abs(printed - area) > TOLERANCE * area:
                errors.append('%s: printed area %g cm2, the dimensions give %.4g cm2' % (where, printed / 100,
                                                                                       area / 100))
        if cls == 'CLightRail' and abs(dims.get('nominal', 0) - mass) > 0.02 * mass:
            errors.append('%s: nominal %s kg/m against %g' % (where, row.get('nominal'), mass))
    return errors


def check_printed(tables, types):
    errors = []
    files = {t['symbol']: t for t in types}
    for symbol, name, value in PRINTED:
        table = tables.get(str(symbol))
        row = next((r for r in table[1] if r['name'] == name), None) if table else None
        if row is None:
            errors.append('type %d has no %s' % (symbol, name))
            continue
        mass = number(row['mass']) or 0.0
        if abs(mass - value) > PRINTED_TOLERANCE * value:
            errors.append('%s %s: %g, the standard prints %g' % (files[str(symbol)]['file'], name, mass, value))
    return errors


# ---- system text files ----

SYSTEM_FILES = [('SteelGrade.ini', 'crlf'), ('构件类别.ini', 'crlf'), ('字符表.txt', 'lf'), ('常用公式.txt', 'lf')]


def read_system_texts(sources):
    texts = {}
    for name, _ in SYSTEM_FILES:
        with open(os.path.join(sources, 'system', name), encoding='utf-8', newline='') as f:
            texts[name] = f.read()
    return texts


def ini_sections(text, where):
    """Sections of an ini text in order, each a list of (key, value); blanks, comments and duplicate
    keys are reported, as the profile reader would silently take the first."""
    errors, sections, current = [], [], None
    for number, line in enumerate(text.split('\n'), start=1):
        if line == '':
            continue
        if line != line.strip():
            errors.append('%s:%d: blanks around the line' % (where, number))
        if line.startswith('['):
            current = (line.strip('[]'), [])
            sections.append(current)
        elif '=' in line and current is not None:
            key, value = line.split('=', 1)
            if any(k.lower() == key.lower() for k, _ in current[1]):
                errors.append('%s:%d: key %s twice' % (where, number, key))
            current[1].append((key, value))
        else:
            errors.append('%s:%d: neither a section nor a key' % (where, number))
    return sections, errors


def check_item_keys(items, where):
    errors = []
    for i, (key, _) in enumerate(items):
        if key != 'Item%d' % i:
            errors.append('%s: key %s where Item%d belongs (reading stops at the first gap)' % (where, key, i))
            break
    return errors


def check_grades(text):
    where = 'SteelGrade.ini'
    sections, errors = ini_sections(text, where)
    if [s[0] for s in sections] != ['Item']:
        return errors + ['%s: sections %s, expected [Item]' % (where, [s[0] for s in sections])]
    items = sections[0][1]
    errors += check_item_keys(items, where)
    codes, names = set(), set()
    for key, value in items:
        code, comma, name = value.partition(',')
        if not comma or not code or not name:
            errors.append('%s: %s=%s is not code,name' % (where, key, value))
            continue
        if len(value) >= 128:
            errors.append('%s: %s longer than the reader takes' % (where, key))
        if not re.fullmatch(r'[0-9]+', code):
            errors.append('%s: %s code %r is not digits only' % (where, key, code))
        if code in codes or name in names:
            errors.append('%s: %s repeats a code or a name' % (where, key))
        if name == '空' or name != name.strip():
            errors.append('%s: %s name %r' % (where, key, name))
        codes.add(code)
        names.add(name)
    if not items:
        errors.append('%s: no grades' % where)
    return errors


def check_categories(text):
    where = '构件类别.ini'
    sections, errors = ini_sections(text, where)
    found = {s[0]: s[1] for s in sections}
    if sorted(found) != ['Item', 'Main'] or [k for k, _ in found['Main']] != ['Count']:
        return errors + ['%s: expected [Main] Count and [Item]' % where]
    count = found['Main'][0][1]
    items = found['Item']
    if not count.isdigit() or int(count) != len(items):
        errors.append('%s: Count=%s for %d items' % (where, count, len(items)))
    errors += check_item_keys(items, where)
    names = [v for _, v in items]
    if any(not n or len(n) >= 255 for n in names):
        errors.append('%s: an empty or overlong category' % where)
    if len(set(names)) != len(names):
        errors.append('%s: a category twice' % where)
    return errors


def check_symbols(text):
    where = '字符表.txt'
    symbols = text.replace('\n', '')
    errors = []
    if not symbols:
        errors.append('%s: no symbols' % where)
    if len(symbols) > 150:
        errors.append('%s: %d symbols, the picker shows 150' % (where, len(symbols)))
    if any(c.isspace() for c in symbols):
        errors.append('%s: white space among the symbols (it would show as a symbol)' % where)
    if any(ord(c) > 0xFFFF for c in symbols):
        errors.append('%s: a symbol outside the basic plane (two UTF-16 units, not one cell)' % where)
    if len(set(symbols)) != len(symbols):
        errors.append('%s: a symbol twice' % where)
    return errors


FUNCTIONS = {'SIN', 'COS', 'EXP', 'SQRT', 'LOG', 'TAN', 'CTN', 'ASIN', 'ACOS', 'ATAN', 'ROUND'}
PI_TEXT = '3.1415926535897932'

# Every formula with sample values and its value worked out independently.
FORMULA_SAMPLES = {
    ('矩形板', '面积'): ({'a': 2000, 'b': 1500}, 3.0),
    ('圆形板', '面积'): ({'D': 1000}, math.pi / 4),
    ('圆环板', '面积'): ({'D': 400, 'd': 200}, math.pi * (0.2 ** 2 - 0.1 ** 2)),
    ('梯形板', '面积'): ({'a': 1000, 'b': 3000, 'h': 500}, 1.0),
    ('三角形板', '底和高'): ({'a': 3000, 'h': 2000}, 3.0),
    ('三角形板', '三边长'): ({'a': 3000, 'b': 4000, 'c': 5000}, 6.0),
    ('扇形板', '面积'): ({'R': 2000, 'A': 90}, math.pi),
    ('扇环板', '面积'): ({'R': 2000, 'r': 1000, 'A': 180}, 1.5 * math.pi),
    ('椭圆板', '面积'): ({'a': 2000, 'b': 1000}, math.pi / 2),
    ('正多边形板', '面积'): ({'n': 4, 's': 1000}, 1.0),
    ('开孔矩形板', '面积'): ({'a': 1000, 'b': 1000, 'n': 4, 'd': 100}, 1 - 4 * math.pi * 0.05 ** 2),
    ('切角矩形板', '面积'): ({'a': 1000, 'b': 800, 'n': 2, 'c': 100}, 0.8 - 0.01),
    ('直杆', '长度'): ({'L': 6000}, 6.0),
    ('斜杆', '长度'): ({'a': 3000, 'b': 4000}, 5.0),
    ('折杆', '长度'): ({'a': 1000, 'b': 2000, 'c': 500}, 3.5),
    ('圆弧杆', '长度'): ({'R': 1000, 'A': 180}, math.pi),
    ('圆环杆', '长度'): ({'D': 1000}, math.pi),
    ('螺旋杆', '长度'): ({'D': 1000, 'n': 1, 'H': 3000}, math.hypot(math.pi, 3.0)),
}

TOKEN = re.compile(r'(?P<num>[0-9]+(?:\.[0-9]+)?)|(?P<name>[A-Za-z][A-Za-z0-9]*)|(?P<op>[-+*/^()])|(?P<pi>π)')


def formula_tokens(expression):
    """Tokens of an expression written in the plain form every reader agrees on, or an error text:
    explicit '*' (a digit before a letter would get one inserted), no leading point, no unary minus,
    one '^' at most (the evaluator groups a^b^c to the left)."""
    tokens, pos = [], 0
    while pos < len(expression):
        m = TOKEN.match(expression, pos)
        if not m:
            return None, 'character %r at %d' % (expression[pos], pos)
        kind = m.lastgroup
        if tokens and kind in ('name', 'num', 'pi') and tokens[-1][0] in ('num', 'name', 'pi'):
            return None, 'no operator before %r' % m.group(0)
        if kind == 'op' and m.group(0) == '-' and (not tokens or tokens[-1][1] in '(+-*/^'):
            return None, 'unary minus'
        tokens.append((kind, m.group(0)))
        pos = m.end()
    if sum(1 for _, text in tokens if text == '^') > 1:
        return None, 'more than one ^'
    return tokens, None


def evaluate(tokens, values):
    helpers = {'SQRT': math.sqrt, 'TAN': lambda x: math.tan(math.radians(x)),
               'SIN': lambda x: math.sin(math.radians(x)), 'COS': lambda x: math.cos(math.radians(x))}
    parts, scope = [], {}
    for kind, text in tokens:
        if kind == 'pi':
            parts.append('(%s)' % PI_TEXT)
        elif kind == 'name' and text.upper() in FUNCTIONS:
            scope['_' + text.upper()] = helpers[text.upper()]
            parts.append('_' + text.upper())
        elif kind == 'name':
            scope[text] = float(values[text])
            parts.append(text)
        else:
            parts.append('**' if text == '^' else text)
    return eval(''.join(parts), {'__builtins__': {}}, scope)


def check_formulas(text):
    where = '常用公式.txt'
    errors, seen = [], set()
    for number, line in enumerate(text.split('\n'), start=1):
        if line == '' and number == len(text.split('\n')):
            continue
        fields = line.split(',')
        at = '%s:%d' % (where, number)
        if len(fields) != 4 or not all(fields[:3]):
            errors.append('%s: expected group,name,expression,text' % at)
            continue
        group, name, expression, _ = fields
        if (group, name) in seen:
            errors.append('%s: %s %s twice' % (at, group, name))
        seen.add((group, name))
        tokens, problem = formula_tokens(expression)
        if problem:
            errors.append('%s: %s in %s' % (at, problem, expression))
            continue
        for i, (kind, token) in enumerate(tokens):
            is_call = i + 1 < len(tokens) and tokens[i + 1][1] == '('
            if kind == 'name' and token.upper() in FUNCTIONS and not is_call:
                errors.append('%s: variable %s is a function name' % (at, token))
        sample = FORMULA_SAMPLES.get((group, name))
        if sample is None:
            errors.append('%s: no sample for %s %s' % (at, group, name))
            continue
        values, expected = sample
        variables = {t for k, t in tokens if k == 'name' and t.upper() not in FUNCTIONS}
        if variables != set(values):
            errors.append('%s: variables %s, the sample has %s' % (at, sorted(variables), sorted(values)))
            continue
        try:
            value = evaluate(tokens, values)
        except (ArithmeticError, SyntaxError, ValueError) as e:
            errors.append('%s: %s' % (at, e))
            continue
        if not math.isclose(value, expected, rel_tol=1e-9):
            errors.append('%s: %s gives %.9g for the sample, expected %.9g' % (at, expression, value, expected))
    for key in FORMULA_SAMPLES:
        if key not in seen:
            errors.append('%s: %s %s is missing' % (where, *key))
    return errors


def check_system_texts(texts):
    errors = []
    for name, text in texts.items():
        if '\r' in text or text.startswith('\ufeff'):
            errors.append('%s: the source holds a carriage return or a byte-order mark' % name)
    return (errors + check_grades(texts['SteelGrade.ini']) + check_categories(texts['构件类别.ini'])
            + check_symbols(texts['字符表.txt']) + check_formulas(texts['常用公式.txt']))


def check_built(texts, system_dir):
    """The program folder holds each file as UTF-16LE with a byte-order mark, line ends as chosen."""
    errors = []
    for name, newline in SYSTEM_FILES:
        path = os.path.join(system_dir, name)
        if not os.path.exists(path):
            errors.append('%s: not built' % path)
            continue
        with open(path, 'rb') as f:
            data = f.read()
        text = texts[name].replace('\n', '\r\n') if newline == 'crlf' else texts[name]
        if data != b'\xff\xfe' + text.encode('utf-16-le'):
            errors.append('%s: not the source in UTF-16LE with a byte-order mark and %s line ends'
                          % (path, newline.upper()))
    return errors


def check_all(types, tables, texts):
    errors = check_sections(types, tables)
    if not errors:
        errors += check_printed(tables, types)
    return errors + check_system_texts(texts)


# ---- self-test: each damage must be reported ----

def row_of(tables, symbol, name):
    return next(r for r in tables[str(symbol)][1] if r['name'] == name)


def damages():
    def scale_mass(symbol, name, factor):
        def apply(types, tables, texts):
            row = row_of(tables, symbol, name)
            row['mass'] = '%g' % (float(row['mass']) * factor)
        return apply

    def set_cell(symbol, name, column, value):
        def apply(types, tables, texts):
            row_of(tables, symbol, name)[column] = value
        return apply

    def duplicate_code(types, tables, texts):
        rows = tables['1'][1]
        rows[1]['code'] = rows[0]['code']

    def drop_type(types, tables, texts):
        types[:] = [t for t in types if t['symbol'] != '5']

    def text_edit(file, old, new):
        def apply(types, tables, texts):
            assert old in texts[file], (file, old)
            texts[file] = texts[file].replace(old, new, 1)
        return apply

    return [
        ('duplicate code', duplicate_code),
        ('code with a letter', set_cell(1, 'L50×5', 'code', '50a5')),
        ('angle mass 2% high', scale_mass(1, 'L50×5', 1.02)),
        ('channel mass 2% low', scale_mass(2, '10', 0.98)),
        ('H mass 2% high', scale_mass(9, 'H200×200×8×12', 1.02)),
        ('tube mass 2% high', scale_mass(5, 'Φ89×4', 1.02)),
        ('plate mass 2% low', scale_mass(4, 'δ10', 0.98)),
        ('flat mass 2% high', scale_mass(13, '40×4', 1.02)),
        ('cold-formed mass 2% high', scale_mass(18, 'C160×60×20×3', 1.02)),
        ('zero mass', set_cell(8, 'Φ20', 'mass', '0')),
        ('name against dimensions', set_cell(1, 'L50×5', 'name', 'L50×6')),
        ('dimension not a number', set_cell(5, 'Φ89×4', 't', '4mm')),
        ('H name missing a number', set_cell(9, 'H200×200×8×12', 'name', 'H200×200')),
        ('channel name not in the area table', set_cell(2, '20a(7)', 'name', '20a')),
        ('printed area off', set_cell(3, '20a(7)', 'area_cm2', '37.0')),
        ('checkered plate without pattern mass', set_cell(27, 'δ4菱形', 'mass', '31.4')),
        ('wrong unit', set_cell(4, 'δ10', 'unit', 'kg/m')),
        ('type missing', drop_type),
        ('grade code not digits', text_edit('SteelGrade.ini', 'Item2=2352,', 'Item2=Q2352,')),
        ('grade name twice', text_edit('SteelGrade.ini', '2353,Q235C', '2353,Q235B')),
        ('grade key gap', text_edit('SteelGrade.ini', 'Item5=', 'Item99=')),
        ('category count', text_edit('构件类别.ini', 'Count=30', 'Count=31')),
        ('symbol blank', text_edit('字符表.txt', 'αβ', 'α β')),
        ('formula digit before letter', text_edit('常用公式.txt', '(a+b)*h/2', '(a+b)*h/2a')),
        ('formula value wrong', text_edit('常用公式.txt', 'π*D*D/4/1000000', 'π*D*D/2/1000000')),
        ('formula with a comma in the text', text_edit('常用公式.txt', '：L 长(mm)', '，L, 长(mm)')),
    ]


def self_test(types, tables, texts):
    baseline = check_all(types, tables, texts)
    if baseline:
        print('the data itself fails the check:')
        print('\n'.join(baseline))
        return 1
    missed = []
    for label, damage in damages():
        t, tb, tx = copy.deepcopy(types), copy.deepcopy(tables), copy.deepcopy(texts)
        damage(t, tb, tx)
        found = check_all(t, tb, tx)
        print('%-40s %s' % (label, found[0] if found else 'NOT REPORTED'))
        if not found:
            missed.append(label)
    if missed:
        print('damage not reported: %s' % ', '.join(missed))
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--sources', required=True)
    parser.add_argument('--system-dir')
    parser.add_argument('--self-test', action='store_true')
    args = parser.parse_args()

    types, tables = load_sections(args.sources)
    texts = read_system_texts(args.sources)
    if args.self_test:
        return self_test(types, tables, texts)
    errors = check_all(types, tables, texts)
    if args.system_dir:
        errors += check_built(texts, args.system_dir)
    else:
        errors.append('no --system-dir: the built files were not checked')
    for error in errors:
        print(error)
    count = sum(len(tables[t['symbol']][1]) for t in types if tables.get(t['symbol']))
    print('%d types, %d specifications, %d problems' % (len(types), count, len(errors)))
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
