#!/usr/bin/env bash
# Every program the scripts run must come with a package of BRIMBLE_PACKAGES (itself or through
# its dependencies) or with the base system (the packages of priority required, and the essential
# ones): on a fresh machine that is all there is. The scripts are read for the words that stand
# where a command stands; bash's builtins and keywords and the scripts' own functions are no
# programs, and a word made of a variable or a quoted path names a program of the build.
#   packages_test.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
source "$root/scripts/lib/common.sh"
fail() {
  echo "script_packages: $*" >&2
  exit 1
}

scripts=("$root/scripts/play" "$root/scripts/test" "$root/scripts/fuzz" "$root/scripts/symbol-sheet"
  "$root/.ci/run" "$root"/scripts/lib/*.sh)
known="$(compgen -b -k | sort -u | tr '\n' ' ')"

BRIMBLE_ALL_PACKAGES="${BRIMBLE_PACKAGES[*]}" BRIMBLE_ROOT_DIR="$root" \
  python3 - "$known" "${scripts[@]}" <<'PY' || fail "a program the scripts run comes with no listed package"
import os, re, subprocess, sys

known = set(sys.argv[1].split())
files = sys.argv[2:]
KEYWORDS_BEFORE_COMMAND = {'if', 'then', 'else', 'elif', 'do', 'while', 'until', '!', '{', '(', 'time'}
PREFIXES = {'exec', 'env', 'command', 'nohup', 'sudo'}
OPERATORS = {';', '|', '||', '&&', '&', '(', ')', '\n', ';;', '$(', '`', '|&'}

def strip_heredocs(text):
    out, lines, i = [], text.split('\n'), 0
    while i < len(lines):
        line = lines[i]
        out.append(line)
        i += 1
        for tag in re.findall(r"<<-?\s*['\"]?(\w+)['\"]?", line):
            while i < len(lines) and lines[i].strip() != tag:
                i += 1
            i += 1
    return '\n'.join(out)

def tokens(s):
    """Words and operators of bash text; a word is (text, quoted, substitutions inside it)."""
    i, n, out = 0, len(s), []
    while i < n:
        c = s[i]
        if c == '\\' and i + 1 < n and s[i + 1] == '\n':
            i += 2
        elif c in ' \t':
            i += 1
        elif c == '#':
            while i < n and s[i] != '\n':
                i += 1
        elif s.startswith(('&&', '||', ';;', '|&'), i):
            out.append(s[i:i + 2]); i += 2
        elif c in ';|&()\n':
            out.append(c); i += 1
        elif c in '<>':
            while i < n and s[i] in '<>&':
                i += 1
            # The file of a redirection is no command.
            j, word = read_word(s, i)
            out.append(('', True, word[2])); i = j
        else:
            i, word = read_word(s, i)
            out.append(word)
    return out

def close_paren(s, i):
    """End of a $( ... ) that starts before i (i just after the parenthesis)."""
    depth, quote = 1, None
    while i < len(s):
        c = s[i]
        if quote == "'":
            if c == "'": quote = None
        elif c == '\\':
            i += 1
        elif quote == '"':
            if c == '"': quote = None
            elif s.startswith('$(', i):
                i = close_paren(s, i + 2); continue
        elif c in '\'"':
            quote = c
        elif c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i

def read_word(s, i):
    text, quoted, subs, n = '', False, [], len(s)
    while i < n and (s[i] not in ' \t\n;|&()<>' or s[i] == '(' and re.match(r'^[A-Za-z_][A-Za-z0-9_]*\+?=$', text)):
        c = s[i]
        if c == '\\':
            text += s[i + 1:i + 2]; i += 2
        elif c == "'":
            j = s.index("'", i + 1)
            text += s[i + 1:j]; quoted = True; i = j + 1
        elif c == '"':
            quoted = True; i += 1
            while i < n and s[i] != '"':
                if s.startswith('\\\n', i):
                    i += 2
                elif s[i] == '\\':
                    text += s[i + 1]; i += 2
                elif s.startswith('$(', i):
                    j = close_paren(s, i + 2)
                    subs.append(s[i + 2:j - 1]); text += '$'; i = j
                else:
                    text += s[i]; i += 1
            i += 1
        elif s.startswith('$((', i):
            j = close_paren(s, i + 3)
            text += '$'; i = j + 1
        elif s.startswith('$(', i):
            j = close_paren(s, i + 2)
            subs.append(s[i + 2:j - 1]); text += '$'; i = j
        elif c == '(' and re.match(r'^[A-Za-z_][A-Za-z0-9_]*\+?=$', text):
            i = close_paren(s, i + 1)  # an array's words are no commands
        elif c == '$' and i + 1 < n and s[i + 1] == '{':
            j = s.index('}', i)
            text += '$'; i = j + 1
        else:
            text += c; i += 1
    return i, (text, quoted, subs)

def commands(text, functions):
    toks, found, at_command, in_case, case_pattern = tokens(strip_heredocs(text)), [], True, 0, False
    previous = None
    for k, t in enumerate(toks):
        if isinstance(t, str):
            if t == ')' and case_pattern:
                case_pattern = False
            at_command = t in OPERATORS
            if t == ';;' and in_case:
                case_pattern = True
            previous = t
            continue
        word, quoted, subs = t
        for sub in subs:
            found += commands(sub, functions)
        if case_pattern:
            if word == 'esac':
                in_case -= 1; case_pattern = False
            previous = word
            continue
        if at_command and not quoted and word:
            if word == 'case':
                in_case += 1
            elif word == 'in' and in_case and previous not in OPERATORS:
                case_pattern = True; at_command = False
            elif word == 'esac':
                in_case -= 1
            if re.match(r'^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=', word):
                pass  # an assignment before the command
            elif word in KEYWORDS_BEFORE_COMMAND or word in PREFIXES:
                if word in PREFIXES and word not in known:
                    found.append(word)
            elif word.startswith('-') and previous in PREFIXES:
                pass  # an option of exec or env
            elif word == 'for' or word == 'select':
                at_command = False
            elif re.match(r'^\$[A-Za-z_][A-Za-z0-9_]*$', word) and k + 1 < len(toks) and not isinstance(toks[k + 1], str):
                pass  # a variable that may hold a prefix (sudo) or nothing
            elif '$' in word or '/' in word or word in known or word in functions:
                at_command = False
            else:
                found.append(word); at_command = False
        else:
            # bash -c TEXT runs TEXT.
            if word == '-c' and previous == 'bash' and k + 1 < len(toks) and not isinstance(toks[k + 1], str):
                found += commands(toks[k + 1][0], functions)
            at_command = False
        previous = word
    return found

texts = [open(f).read() for f in files]
functions = set()
for text in texts:
    functions.update(re.findall(r'^\s*([A-Za-z_][A-Za-z0-9_-]*)\s*\(\)', text, re.M))
found = {}
for f, text in zip(files, texts):
    for name in commands(text, functions):
        found.setdefault(name, [])
        if f not in found[name]:
            found[name].append(f)
root = os.environ['BRIMBLE_ROOT_DIR']
def where(f):
    return os.path.relpath(f, root)
# The packages a script adds for itself (BRIMBLE_PACKAGES+=(...)) count only for the programs that
# script runs: a fresh machine has them only once that script has run, and the shared library of
# the scripts runs its programs for every script.
added = {f: ' '.join(re.findall(r'^BRIMBLE_PACKAGES\+=\((.*)\)$', text, re.M)).split()
         for f, text in zip(files, texts)}
# Enough programs that the reading works: the scripts run these.
for expected in ('cmake', 'ctest', 'sed', 'grep', 'python3', 'xvfb-run'):
    if expected not in found:
        sys.exit(f'script_packages: the scripts\' reading missed {expected}')

# Installed packages: priority, essential, what each depends on and what it provides.
base, depends, providers = set(), {}, {}
status = subprocess.run(['dpkg-query', '-W', '-f=${db:Status-Status}\t${Package}\t${Priority}\t${Essential}\t'
                         '${Pre-Depends}, ${Depends}\t${Provides}\n'], capture_output=True, text=True, check=True)
for line in status.stdout.splitlines():
    state, name, priority, essential, deps, provides = line.split('\t')
    if state != 'installed':
        continue
    if priority == 'required' or essential == 'yes':
        base.add(name)
    # Every alternative of a dependency may be the one installed to serve it.
    depends[name] = [d.split(':')[0] for d in re.split(r'[|,]', re.sub(r'\([^)]*\)|\[[^]]*\]', '', deps)) if d.strip()
                     for d in [d.strip()]]
    for p in re.split(r',', re.sub(r'\([^)]*\)', '', provides)):
        if p.strip():
            providers.setdefault(p.strip(), []).append(name)

def bring(packages):
    """The packages and everything they bring along."""
    brought, queue = set(), list(packages)
    while queue:
        p = queue.pop()
        if p in brought:
            continue
        brought.add(p)
        queue += depends.get(p, []) + providers.get(p, [])
    return brought
listed = os.environ['BRIMBLE_ALL_PACKAGES'].split()
brought = {f: bring(listed + added[f]) for f in files}

search = subprocess.run(['dpkg', '-S'] + [f'bin/{name}' for name in found], capture_output=True, text=True)
owners = {}
for line in search.stdout.splitlines():
    packages, _, path = line.partition(': ')
    m = re.search(r'/s?bin/([^/]+)$', path)
    if m and m.group(1) in found:
        owners.setdefault(m.group(1), set()).update(p.strip().split(':')[0] for p in packages.split(','))
bad = []
for name in sorted(found):
    for f in found[name]:
        if name not in owners:
            bad.append(f'{name} (run by {where(f)}): no installed package provides it')
        elif not owners[name] & (base | brought[f]):
            bad.append(f'{name} (run by {where(f)}): comes with {" ".join(sorted(owners[name]))}, '
                       'which BRIMBLE_PACKAGES does not bring')
for line in bad:
    print('script_packages:', line, file=sys.stderr)
if bad:
    sys.exit(1)
print(f'script_packages: ok ({len(found)} programs: {" ".join(sorted(found))})')
PY
