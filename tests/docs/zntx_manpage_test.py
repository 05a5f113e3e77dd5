#!/usr/bin/env python3
"""zntx's manual page against the program: every option and subcommand that --help lists is in
the page, and every one the page lists is in --help; and the page renders without warnings.

    zntx_manpage_test.py PAGE ZNTX

The page lists the top-level options as .TP entries under .SH OPTIONS, and each subcommand
as .SS "zntx NAME" under .SH COMMANDS with its options as .TP entries.
"""

import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True   # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
from checkdocs import cli11_help  # noqa: E402  (the one reader of zntx's --help)


def page_lists(path):
    """{subcommand or '': options} of the page, from the tags of its .TP entries."""
    lists, section, sub, tag_next = {}, None, None, False
    with open(path, encoding='utf-8') as fh:
        for line in fh:
            line = line.rstrip('\n')
            if line.startswith('.SH'):
                section, sub = line[3:].strip().strip('"'), None
                if section == 'OPTIONS':
                    lists.setdefault('', set())
                continue
            if line.startswith('.SS') and section == 'COMMANDS':
                m = re.match(r'zntx\s+(\S+)$', line[3:].strip().strip('"'))
                sub = m.group(1) if m else None
                if sub:
                    lists.setdefault(sub, set())
                continue
            if line.startswith('.TP'):
                tag_next = True
                continue
            if tag_next:
                tag_next = False
                key = '' if section == 'OPTIONS' else sub if section == 'COMMANDS' else None
                if key is None:
                    continue
                text = re.sub(r'\\f.', '', line).replace('\\-', '-')
                lists[key].update(re.findall(r'(?<![\w-])--?[A-Za-z][\w-]*', text))
    return lists


def render_warnings(path):
    if not shutil.which('groff'):
        if os.environ.get('CI') == 'true':
            return ['groff is missing (package groff-base, which man-db brings): the page cannot be checked']
        print('groff is missing: the page was not rendered')
        return []
    p = subprocess.run(['groff', '-man', '-ww', '-z', '-Tutf8', path], capture_output=True, text=True)
    return [f'groff: {l}' for l in p.stderr.splitlines()] + ([] if p.returncode == 0 else [f'groff ended with {p.returncode}'])


def main():
    page, zntx = sys.argv[1], sys.argv[2]
    name = os.path.basename(page)
    faults = []
    documented = page_lists(page)
    top_options, subcommands = cli11_help(zntx)
    wanted = {'': top_options}
    for sub in sorted(subcommands):
        wanted[sub] = cli11_help(zntx, sub)[0]

    for sub in sorted(set(wanted) | set(documented)):
        label = f'zntx {sub}'.strip()
        helpcmd = f'`{label} --help`'
        if sub not in documented:
            faults.append(f'{label}: a subcommand in `zntx --help` but {name} has no .SS "{label}" under .SH COMMANDS'
                          if sub else f'{name} has no .SH OPTIONS')
            continue
        if sub not in wanted:
            faults.append(f'{label}: .SS "{label}" in {name} but no such subcommand in `zntx --help`')
            continue
        # Options of the top level (--help) are those of every subcommand too.
        for o in sorted(wanted[sub] - documented[sub] - documented.get('', set())):
            faults.append(f'{label}: {o} is in {helpcmd} but not in {name}')
        for o in sorted(documented[sub] - wanted[sub]):
            faults.append(f'{label}: {o} is in {name} but not in {helpcmd}')
    faults += render_warnings(page)

    for f in faults:
        print(f)
    print(f'{name}: {sum(len(v) for v in wanted.values())} options of {len(wanted) - 1} subcommands compared, '
          f'{len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
