"""Writes a UTF-8 source text as the program reads it: UTF-16 little-endian with a byte-order mark.

Usage: write_utf16.py --newline crlf|lf SOURCE TARGET

Ini files get CRLF line ends, as Windows wrote them. Text files whose lines the program joins or
splits into fields get bare LF, so no carriage return ends up inside a symbol or a formula field.
The target is written through a temporary file and renamed, so a failed build leaves no half file.
"""
import argparse
import os
import sys
import tempfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--newline', choices=['crlf', 'lf'], required=True)
    parser.add_argument('source')
    parser.add_argument('target')
    args = parser.parse_args()

    with open(args.source, 'r', encoding='utf-8', newline='') as f:
        text = f.read()
    if '\r' in text:
        sys.exit('%s: carriage return in the source; write sources with LF line ends' % args.source)
    if text.startswith('\ufeff'):
        sys.exit('%s: byte-order mark in the source' % args.source)
    if args.newline == 'crlf':
        text = text.replace('\n', '\r\n')
    data = b'\xff\xfe' + text.encode('utf-16-le')

    folder = os.path.dirname(os.path.abspath(args.target))
    os.makedirs(folder, exist_ok=True)
    fd, temp = tempfile.mkstemp(dir=folder, prefix='.tmp-')
    try:
        with os.fdopen(fd, 'wb') as f:
            f.write(data)
        # mkstemp makes the file private; the delivered file gets the usual mode.
        mask = os.umask(0)
        os.umask(mask)
        os.chmod(temp, 0o666 & ~mask)
        os.replace(temp, args.target)
    except BaseException:
        os.unlink(temp)
        raise


if __name__ == '__main__':
    main()
