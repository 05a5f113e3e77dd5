#!/usr/bin/env python3
"""Checks every link and every command of README.md and docs/*.md against the tree.

    tools/checkdocs.py [--programs build/program] [FILE.md ...]

Links and pictures: a relative target must exist, and an anchor (#name) must name a heading of
the page it points to, as GitHub spells headings. Links to other sites are not followed.

Fenced blocks, by the word after the opening fence:
  console  run for real. A line starting with "$ " is a command (a line ending in a backslash
           goes on in the next one); the lines up to the next command are its output, stdout
           and stderr together, compared line by line ("..." alone on a line stands for any
           number of lines). A command must end with status 0: show another status with
           `; echo "status $?"`. The blocks of one page run in order in one scratch folder in
           which build/program is the built programs' folder and data/ the tree's data/.
           A comment `<!-- checkdocs: setup COMMAND -->` right before a block runs COMMAND
           first (for files the reader brings, such as a boot image); $ZX_SOURCE is the tree.
  sh       not run (it needs a display, root, Wine, the network, or it takes minutes), but
           checked: a program or script of the tree must exist, and its options must be ones
           it knows (zntx: its --help; a script: its text; cmake -DNAME: a cache variable the
           tree's CMake files name); any other program must be on the list of outside tools
           below; paths into the tree must exist, and those into the build folder (build/...)
           when this build made that part of it (a build without benchmarks has no bench/).
  text, ini, json, roff, ...   not commands: not checked.
A fence without a word fails: say which of these it is.

Inline code that starts with a command of the tree (./run.sh, build/program/zntx, zntx, cmake,
tools/..., bench/...) is checked as an sh line.

Exit status 0 when everything holds, 1 otherwise, each fault named as FILE:LINE: reason.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Programs the pages may name that are not the toolkit's: only their existence on a reader's
# machine is assumed, nothing is checked.
OUTSIDE_TOOLS = {
    'apt-get', 'bash', 'cat', 'cd', 'cmake', 'cmp', 'cp', 'ctest', 'echo', 'export', 'head', 'import',
    'ls', 'man', 'mkdir', 'ninja', 'objcopy', 'openbox', 'printf', 'rm', 'sed', 'source', 'srec_cat',
    'ssh', 'sudo', 'tail', 'wine', 'wineboot', 'wineserver', 'x11vnc', 'xdotool', 'Xvfb', 'xvfb-run',
}
# The toolkit's own programs, as they are called from a program folder or the PATH.
TOOLKIT_PROGRAMS = {'zntx', 'zxpack', 'modsmith', 'hexwright', 'enlister'}
# Where the option names of a program without --help are looked up.
PROGRAM_SOURCES = {'zxpack': 'modsmith/packer', 'modsmith': 'modsmith', 'hexwright': 'hexwright',
                   'enlister': 'enlister'}
PREFIX_WORDS = {'sudo', 'env', 'exec', 'nohup', 'time'}
RUN_TIMEOUT = 60


def cli11_help(exe, sub=''):
    """(options, subcommands) that `exe [sub] --help` lists, in CLI11's layout: a section title
    ends in a colon, an entry starts two spaces in, a wrapped description further in."""
    args = [exe] + ([sub] if sub else []) + ['--help']
    out = subprocess.run(args, capture_output=True, text=True, check=True, timeout=RUN_TIMEOUT).stdout
    options, subcommands, section = set(), set(), None
    for line in out.splitlines():
        if line and not line.startswith(' ') and line.endswith(':'):
            section = line[:-1]
            continue
        m = re.match(r'  (\S+)', line)
        if not m:
            continue
        if section == 'Options':
            options.update(o for o in m.group(1).split(',') if o.startswith('-'))
        elif section == 'Subcommands':
            subcommands.add(m.group(1))
    return options, subcommands


class Checker:
    def __init__(self, programs):
        self.programs = os.path.abspath(programs)
        self.build = os.path.dirname(self.programs)
        self.faults = []
        self.help_cache = {}
        self.tree_entries = {e for e in os.listdir(ROOT) if not e.startswith('build')}
        self._cmake_text = None
        self._tree_text = None
        self._anchors = {}

    def fault(self, where, text):
        self.faults.append(f'{where}: {text}')

    # ---- the tree's texts -------------------------------------------------------------------

    def _read_tree(self, suffixes, names=()):
        chunks = []
        for dirpath, dirnames, filenames in os.walk(ROOT):
            dirnames[:] = [d for d in dirnames if not d.startswith(('build', '.git'))]
            for f in filenames:
                if os.path.join(dirpath, f) == os.path.abspath(__file__):
                    continue   # this script names everything it looks for
                if f.endswith(suffixes) or f in names:
                    try:
                        with open(os.path.join(dirpath, f), encoding='utf-8', errors='replace') as fh:
                            chunks.append(fh.read())
                    except OSError:
                        pass
        return '\n'.join(chunks)

    def cmake_text(self):
        if self._cmake_text is None:
            self._cmake_text = self._read_tree(('.cmake',), ('CMakeLists.txt',))
        return self._cmake_text

    def tree_text(self):
        """Source and scripts, not the pages: a name the pages use must come from the code."""
        if self._tree_text is None:
            self._tree_text = self._read_tree(('.cpp', '.h', '.sh', '.py', '.cmake', '.txt'), ('run',))
        return self._tree_text

    def zntx_help(self, sub):
        """Options (and, for the top level, subcommands) that zntx's --help lists."""
        if sub not in self.help_cache:
            try:
                self.help_cache[sub] = cli11_help(os.path.join(self.programs, 'zntx'), sub)
            except (OSError, subprocess.SubprocessError):
                self.help_cache[sub] = (set(), set())
        return self.help_cache[sub]

    # ---- paths ------------------------------------------------------------------------------

    @staticmethod
    def placeholder(path):
        return any(c in path for c in '<>*[]{}$~') or '...' in path

    def tree_path(self, token):
        """The file a token names in the tree or the build folder, or None if it names none."""
        token = token.strip('"\'')
        if self.placeholder(token) or '/' not in token:
            return None
        first = token.split('/', 1)[0]
        if token.startswith('./'):
            return os.path.join(ROOT, token[2:])
        if first == 'build':
            # Only the parts this build made: a build without benchmarks has no build/bench/.
            rest = token.split('/', 1)[1]
            part = rest.split('/', 1)[0]
            if '/' in rest and not os.path.isdir(os.path.join(self.build, part)):
                return None
            return os.path.join(self.build, rest)
        if first in self.tree_entries:
            return os.path.join(ROOT, token)
        return None

    # ---- links ------------------------------------------------------------------------------

    @staticmethod
    def slug(heading):
        text = re.sub(r'`([^`]*)`', r'\1', heading)
        text = re.sub(r'!?\[([^\]]*)\]\([^)]*\)', r'\1', text)
        text = text.strip().lower()
        text = re.sub(r'[^\w\- ]', '', text)
        return text.replace(' ', '-')

    def anchors(self, path):
        if path in self._anchors:
            return self._anchors[path]
        found, seen = set(), {}
        for line, _ in self.prose_lines(path):
            m = re.match(r'#{1,6}\s+(.*?)\s*#*\s*$', line)
            if m:
                s = self.slug(m.group(1))
                n = seen.get(s, 0)
                seen[s] = n + 1
                found.add(s if n == 0 else f'{s}-{n}')
        self._anchors[path] = found
        return found

    @staticmethod
    def prose_lines(path):
        """(line, number) outside fenced blocks."""
        out, fence = [], None
        with open(path, encoding='utf-8') as fh:
            for n, line in enumerate(fh, 1):
                line = line.rstrip('\n')
                m = re.match(r'\s*(```+|~~~+)', line)
                if m:
                    if fence is None:
                        fence = m.group(1)
                    elif line.strip().startswith(fence):
                        fence = None
                    continue
                if fence is None:
                    out.append((line, n))
        return out

    def check_links(self, path):
        rel = os.path.relpath(path, ROOT)
        for line, n in self.prose_lines(path):
            bare = re.sub(r'`[^`]*`', '', line)
            for target in re.findall(r'\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)', bare):
                if re.match(r'[a-z][a-z0-9+.-]*:', target):
                    continue   # another site: not followed (no network)
                file_part, _, anchor = target.partition('#')
                dest = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
                if not os.path.exists(dest):
                    self.fault(f'{rel}:{n}', f'link to {target}: {file_part} does not exist')
                    continue
                if anchor and dest.endswith('.md') and anchor not in self.anchors(dest):
                    self.fault(f'{rel}:{n}', f'link to {target}: no heading "#{anchor}" in '
                                             f'{os.path.relpath(dest, ROOT)}')

    # ---- commands that are only checked -----------------------------------------------------

    @staticmethod
    def split_commands(line):
        """Simple commands of a shell line: split at | || && ; & outside quotes and brackets."""
        parts, cur, quote, depth, i = [], '', None, 0, 0
        while i < len(line):
            c = line[i]
            if quote:
                if c == quote:
                    quote = None
                cur += c
            elif c in '"\'':
                quote = c
                cur += c
            elif c == '#' and (not cur or cur[-1].isspace()):
                break
            elif c == '[':
                depth += 1
                cur += c
            elif c == ']':
                depth = max(0, depth - 1)
                cur += c
            elif depth == 0 and c in '|;&':
                if c == '&' and cur.endswith('>'):   # 2>&1
                    cur += c
                else:
                    parts.append(cur)
                    cur = ''
                    if i + 1 < len(line) and line[i + 1] == c:
                        i += 1
            else:
                cur += c
            i += 1
        parts.append(cur)
        return [p.strip() for p in parts if p.strip()]

    def check_command(self, where, command, inline=False, functions=()):
        try:
            words = shlex.split(command)
        except ValueError:
            words = command.split()
        envs = []
        while words and (re.match(r'[A-Za-z_][A-Za-z0-9_]*=', words[0]) or words[0] in PREFIX_WORDS):
            m = re.match(r'([A-Za-z_][A-Za-z0-9_]*)=', words.pop(0))
            if m:
                envs.append(m.group(1))
        if not words:
            return
        prog, args = words[0], words[1:]
        path = self.tree_path(prog)
        name = os.path.basename(prog)
        if path is not None:
            if not os.path.exists(path):
                self.fault(where, f'{prog} does not exist')
                return
        elif '/' in prog or self.placeholder(prog):
            return   # a program of the reader's, such as build-fuzz/<target>
        elif prog in functions:
            return   # a shell function of a script the block sourced
        elif prog not in TOOLKIT_PROGRAMS and prog not in OUTSIDE_TOOLS:
            if not inline:
                self.fault(where, f'unknown program "{prog}": a program of the tree needs its path, '
                                  f'an outside one belongs on OUTSIDE_TOOLS in tools/checkdocs.py')
            return
        for env in envs:
            if (path is not None or prog in TOOLKIT_PROGRAMS) and env not in self.tree_text():
                self.fault(where, f'{env} is read by nothing in the tree')
        for a in args:
            p = self.tree_path(a)
            if p is not None and not os.path.exists(p):
                self.fault(where, f'{a} does not exist')
        options = [a.strip('[]').split('=', 1)[0] for a in args if a.strip('[]').startswith('-')]
        if name == 'zntx':
            self.check_zntx(where, args, options)
        elif prog == 'cmake':
            for a in args:
                m = re.match(r'\[?-D([A-Za-z_][A-Za-z0-9_]*)', a)
                if m and not m.group(1).startswith('CMAKE_') and m.group(1) not in self.cmake_text():
                    self.fault(where, f'-D{m.group(1)}: no CMake file of the tree names it')
        elif name in PROGRAM_SOURCES and path is None:
            text = self._read_dir(PROGRAM_SOURCES[name])
            for o in options:
                if o not in text:
                    self.fault(where, f'{name} knows no option {o}')
        elif path is not None and os.path.isfile(path):
            with open(path, encoding='utf-8', errors='replace') as fh:
                text = fh.read()
            for o in options:
                if o not in text:
                    self.fault(where, f'{prog} knows no option {o}')

    def _read_dir(self, sub):
        chunks = []
        for dirpath, _, filenames in os.walk(os.path.join(ROOT, sub)):
            for f in filenames:
                if f.endswith(('.cpp', '.h')):
                    with open(os.path.join(dirpath, f), encoding='utf-8', errors='replace') as fh:
                        chunks.append(fh.read())
        return '\n'.join(chunks)

    def check_zntx(self, where, args, options):
        if not os.path.exists(os.path.join(self.programs, 'zntx')):
            self.fault(where, f'zntx is not built in {self.programs}')
            return
        top_options, subcommands = self.zntx_help('')
        sub = next((a for a in args if not a.startswith('-')), None)
        if sub is None or sub.strip('[]').isupper():
            known = top_options
        elif sub not in subcommands:
            self.fault(where, f'zntx has no subcommand "{sub}" (zntx --help lists {", ".join(sorted(subcommands))})')
            return
        else:
            known = self.zntx_help(sub)[0]
        for o in options:
            if o not in known:
                self.fault(where, f'zntx {sub or ""} has no option {o} (see its --help)'.replace('  ', ' '))

    def check_inline_code(self, path):
        rel = os.path.relpath(path, ROOT)
        for line, n in self.prose_lines(path):
            for span in re.findall(r'`([^`]+)`', line):
                words = span.split()
                while words and re.match(r'[A-Za-z_][A-Za-z0-9_]*=', words[0]):
                    words.pop(0)
                if not words:
                    continue
                first = words[0]
                if first in ('zntx', 'cmake') or (self.tree_path(first) is not None):
                    for c in self.split_commands(span):
                        self.check_command(f'{rel}:{n}', c, inline=True)

    # ---- blocks -----------------------------------------------------------------------------

    def blocks(self, path):
        """(info word, first line number, lines, setup commands) of each fenced block."""
        out, fence, setup, pending = [], None, [], []
        with open(path, encoding='utf-8') as fh:
            lines = fh.read().split('\n')
        for n, line in enumerate(lines, 1):
            if fence is None:
                m = re.match(r'\s*(```+|~~~+)\s*([^\s`]*)', line)
                if m:
                    fence = (m.group(1), m.group(2), n, len(line) - len(line.lstrip()), pending)
                    body, pending = [], []
                    continue
                s = re.match(r'\s*<!--\s*checkdocs:\s*setup\s+(.*?)\s*-->\s*$', line)
                if s:
                    pending.append(s.group(1))
                elif line.strip():
                    pending = []
            elif line.strip().startswith(fence[0]):
                out.append((fence[1], fence[2], body, fence[4]))
                fence = None
            else:
                body.append(line[fence[3]:] if line[:fence[3]].strip() == '' else line)
        return out

    @staticmethod
    def logical_lines(body, first):
        """Lines with their backslash continuations joined, and the number of the first."""
        out, cur, start = [], None, 0
        for i, line in enumerate(body):
            if cur is None:
                cur, start = line, first + 1 + i
            else:
                cur = cur[:-1].rstrip() + ' ' + line.strip()
            if not cur.endswith('\\'):
                out.append((cur, start))
                cur = None
        if cur is not None:
            out.append((cur, start))
        return out

    def check_sh_block(self, rel, first, body):
        functions = set()
        for line, n in self.logical_lines(body, first):
            for c in self.split_commands(line):
                self.check_command(f'{rel}:{n}', c, functions=functions)
                words = c.split()
                if len(words) == 2 and words[0] in ('source', '.'):
                    functions |= self.shell_functions(words[1])

    def shell_functions(self, script):
        path = self.tree_path(script)
        if path is None or not os.path.isfile(path):
            return set()
        with open(path, encoding='utf-8', errors='replace') as fh:
            return set(re.findall(r'^([A-Za-z_][\w-]*)\s*\(\)', fh.read(), re.M))

    def scratch(self):
        tmp = tempfile.mkdtemp(prefix='checkdocs-')
        os.makedirs(os.path.join(tmp, 'build'))
        os.symlink(self.programs, os.path.join(tmp, 'build', 'program'))
        os.symlink(os.path.join(ROOT, 'data'), os.path.join(tmp, 'data'))
        return tmp

    def run(self, cwd, command):
        env = dict(os.environ, ZX_SOURCE=ROOT, LC_ALL='C.UTF-8')
        env.pop('DISPLAY', None)
        try:
            p = subprocess.run(['bash', '-c', command], cwd=cwd, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, timeout=RUN_TIMEOUT)
            return p.returncode, p.stdout
        except subprocess.TimeoutExpired:
            return None, f'(no end after {RUN_TIMEOUT} s)'

    @staticmethod
    def matches(expected, actual):
        if not expected:
            return not actual
        if expected[0] == '...':
            return any(Checker.matches(expected[1:], actual[i:]) for i in range(len(actual) + 1))
        return bool(actual) and expected[0] == actual[0] and Checker.matches(expected[1:], actual[1:])

    def check_console_block(self, rel, first, body, setup, cwd):
        for s in setup:
            status, out = self.run(cwd, s)
            if status != 0:
                self.fault(f'{rel}:{first - 1}', f'setup "{s}" failed ({status}):\n{out}')
                return
        commands = []   # (command, line, expected output)
        for line, n in self.logical_lines(body, first):
            if line.startswith('$ '):
                commands.append((line[2:], n, []))
            elif commands:
                commands[-1][2].append(line.rstrip())
            elif line.strip():
                self.fault(f'{rel}:{n}', 'a console block must start with a "$ " command')
        for command, n, expected in commands:
            status, out = self.run(cwd, command)
            actual = [l.rstrip() for l in out.split('\n')]
            while actual and not actual[-1]:
                actual.pop()
            while expected and not expected[-1]:
                expected.pop()
            if status != 0:
                self.fault(f'{rel}:{n}', f'"{command}" ended with status {status}:\n' + '\n'.join(actual))
            elif not self.matches(expected, actual):
                self.fault(f'{rel}:{n}', f'"{command}" printed something else.\n--- the page:\n'
                           + '\n'.join(expected) + '\n--- the program:\n' + '\n'.join(actual))

    def check_page(self, path):
        rel = os.path.relpath(path, ROOT)
        self.check_links(path)
        self.check_inline_code(path)
        cwd = None
        try:
            for info, first, body, setup in self.blocks(path):
                if info == '':
                    self.fault(f'{rel}:{first}', 'a code block without a word: mark it console (run), '
                                                 'sh (checked, not run) or text')
                elif info == 'console':
                    cwd = cwd or self.scratch()
                    self.check_console_block(rel, first, body, setup, cwd)
                elif info in ('sh', 'bash', 'shell'):
                    self.check_sh_block(rel, first, body)
        finally:
            if cwd:
                subprocess.run(['rm', '-rf', cwd])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--programs', default=os.path.join(ROOT, 'build', 'program'),
                    help='the built programs (default: build/program)')
    ap.add_argument('pages', nargs='*', help='pages to check (default: README.md and docs/*.md)')
    a = ap.parse_args()
    pages = a.pages or [os.path.join(ROOT, 'README.md')] + sorted(
        os.path.join(ROOT, 'docs', f) for f in os.listdir(os.path.join(ROOT, 'docs')) if f.endswith('.md'))
    checker = Checker(a.programs)
    for page in pages:
        checker.check_page(os.path.abspath(page))
    for f in checker.faults:
        print(f)
    print(f'{len(pages)} pages checked, {len(checker.faults)} faults')
    return 1 if checker.faults else 0


if __name__ == '__main__':
    sys.exit(main())
