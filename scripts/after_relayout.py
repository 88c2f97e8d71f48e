#!/usr/bin/env python3
"""Brings code written before the re-layout (a branch merged after it) onto the tree's rules.

- Includes: an include that does not name its file from the repository root is looked up the
  way the old include directories found it, and headers that moved or were renamed get their
  new paths; each block of includes is sorted again.
- Export aliases: the old per-library macros (BEVKIT_, CSTD_, ZIZED_EXPORT_ALIAS(ret, EXPORT,
  name, params); REDEDU_, CLB_, RECORD_HELPER_EXPORT_AS(name, EXPORT)) become
  TOLVERA_EXPORT_ALIAS(name, EXPORT) from platform/module.h.

    scripts/after_relayout.py FILE...          rewrite the files in place
    scripts/after_relayout.py --check FILE...  list what would change, change nothing

An include that still cannot be found is reported and left as it is.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The include directories of the old layout, in the order they were searched.
OLD_ROOTS = ["", "platform", "zized", "zized/cstd", "rededu", "app/core", "tests/support",
             "tests/platform/commdlg"]

# Headers that moved or were renamed, by the name an old include used.
RENAMED = {
    "platform/controls.h": "platform/user_controls.h",
    "user/internal.h": "platform/user/window_internal.h",
    "user/dialogs/internal.h": "platform/user/dialogs/dialog_internal.h",
    "commdlg/internal.h": "platform/commdlg/commdlg_internal.h",
    "host/internal.h": "host/control_internal.h",
    "bevkit/internal.h": "bevkit/bevkit_internal.h",
    "cstd/cstd.h": "zized/cstd/cstd.h",
    "cstd.h": "zized/cstd/cstd.h",
    "rededu/internal.h": "rededu/rededu_internal.h",
    "host/three/three.h": "vbx/three/three.h",
    "host/three/flood.h": "vbx/three/flood.h",
    "dialog_driver.h": "tests/support/dialog_driver.h",
    "cardfile_writer.h": "tests/support/cardfile_writer.h",
}
# The internal.h of a folder, for an include written beside it.
INTERNAL_BY_FOLDER = {
    "platform/user": "platform/user/window_internal.h",
    "platform/user/dialogs": "platform/user/dialogs/dialog_internal.h",
    "platform/commdlg": "platform/commdlg/commdlg_internal.h",
    "host": "host/control_internal.h",
    "bevkit": "bevkit/bevkit_internal.h",
    "rededu": "rededu/rededu_internal.h",
}

INCLUDE = re.compile(r'^(\s*#\s*include\s*)"([^"]+)"(.*)$')


def exists(path):
    return os.path.isfile(os.path.join(ROOT, path))


def resolve(source, name):
    """The root path of the header `source` (a root path) means by `name`, or None."""
    folder = os.path.dirname(source)
    if exists(name) and "/" in name:
        return name
    if os.path.basename(name) == "internal.h":
        here = os.path.normpath(os.path.join(folder, os.path.dirname(name)))
        if here in INTERNAL_BY_FOLDER:
            return INTERNAL_BY_FOLDER[here]
    beside = os.path.normpath(os.path.join(folder, name))
    if exists(beside):
        return beside
    stripped = name.split("/../")[-1].lstrip("./")
    for key in (name, stripped, os.path.basename(name)):
        if key in RENAMED:
            return RENAMED[key]
    for old_root in OLD_ROOTS:
        candidate = os.path.normpath(os.path.join(old_root, stripped))
        if exists(candidate):
            return candidate
    return None


def sort_blocks(lines):
    out, i = [], 0
    while i < len(lines):
        if not INCLUDE.match(lines[i]):
            out.append(lines[i])
            i += 1
            continue
        j = i
        while j < len(lines) and INCLUDE.match(lines[j]):
            j += 1
        block = list(dict.fromkeys(lines[i:j]))
        out += sorted(block, key=lambda line: INCLUDE.match(line).group(2))
        i = j
    return out


OLD_ALIAS_FOUR = re.compile(r'\b(?:BEVKIT|CSTD|ZIZED)_EXPORT_ALIAS\(\s*[^,]+?,\s*(\w+)\s*,\s*(\w+)\s*,\s*\((?:[^()]|\([^()]*\))*\)\s*\)')
OLD_ALIAS_TWO = re.compile(r'\b(?:REDEDU|CLB|RECORD_HELPER)_EXPORT_AS\(\s*(\w+)\s*,\s*(\w+)\s*\)')
OLD_ALIAS_DEFINE = re.compile(r'^#define (?:BEVKIT|CSTD|ZIZED|REDEDU|CLB|RECORD_HELPER)_EXPORT_(?:ALIAS|AS)\(.*\n(?:.*alias\(#name\)\)\)\n)?', re.M)


def export_aliases(text):
    before = text
    text = OLD_ALIAS_DEFINE.sub("", text)
    text = OLD_ALIAS_FOUR.sub(lambda m: f"TOLVERA_EXPORT_ALIAS({m.group(2)}, {m.group(1)})", text)
    text = OLD_ALIAS_TWO.sub(lambda m: f"TOLVERA_EXPORT_ALIAS({m.group(1)}, {m.group(2)})", text)
    if text != before and '"platform/module.h"' not in text:
        text = re.sub(r'^(#include "[^"]+"\n)(?![\s\S]*^#include ")', r'\1#include "platform/module.h"\n', text,
                      count=1, flags=re.M)
    return text


def rootify(path, check):
    source = os.path.relpath(os.path.abspath(path), ROOT)
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        lines = f.read().split("\n")
    changed = []
    for k, line in enumerate(lines):
        m = INCLUDE.match(line)
        if not m or m.group(2).endswith(".frm.h"):
            continue
        target = resolve(source, m.group(2))
        if target is None:
            print(f"{source}:{k + 1}: cannot find \"{m.group(2)}\"", file=sys.stderr)
        elif target != m.group(2):
            changed.append((k + 1, m.group(2), target))
            lines[k] = f'{m.group(1)}"{target}"{m.group(3)}'
    text = "\n".join(lines)
    aliased = export_aliases(text)
    if aliased != text:
        changed.append(("-", "*_EXPORT_ALIAS / *_EXPORT_AS", "TOLVERA_EXPORT_ALIAS"))
        lines = aliased.split("\n")
    if not changed:
        return False
    for number, old, new in changed:
        print(f"{source}:{number}: \"{old}\" -> \"{new}\"")
    if not check:
        # The file's own header stays first; the other blocks are sorted.
        stem = os.path.splitext(os.path.basename(source))[0]
        first = [k for k, line in enumerate(lines) if INCLUDE.match(line)][:1]
        own = first and source.endswith(".cpp") and \
            os.path.splitext(os.path.basename(INCLUDE.match(lines[first[0]]).group(2)))[0] == stem
        head = lines[: first[0] + 1] if own else []
        rest = lines[len(head):]
        with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write("\n".join(head + sort_blocks(rest)))
    return True


def main(argv):
    check = "--check" in argv
    files = [a for a in argv if a != "--check"]
    if not files:
        print(__doc__)
        return 2
    for path in files:
        if path.endswith((".cpp", ".h")):
            rootify(path, check)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
