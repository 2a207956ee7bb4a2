#!/usr/bin/env python3
"""Runs every example the manual's pages show and compares its output with the shown one.

    check_manual_examples.py GASPROPS PAGE_OR_FOLDER...   (a folder: every .md page under it)

- A ```console block: each `$ COMMAND` line runs in bash (gasprops being the program given), in a
  folder of its own per page where `examples/` is the source tree's; the lines up to the next `$`
  are what it prints, standard output and standard error together. `$ cat FILE` of a file that
  does not exist yet shows the file: the shown text is written to it first, so that later
  commands can read it.
- A ```pycon block: a doctest, with `gasprops` and `np` imported, run from the source tree; the
  blocks of one page share their names.

In a shown output `...` stands for any text, as in doctest's ELLIPSIS. Exits 1 on any difference,
naming the page, the line and the command.
"""

from __future__ import annotations

import doctest
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

FENCE = re.compile(r"^(`{3,})(console|pycon)\s*$")
CHECKER = doctest.OutputChecker()


def blocks(page: Path):
    """(language, first line number, lines) of each console or pycon block of a page."""
    lines = page.read_text(encoding="utf-8").splitlines()
    i = 0
    while i < len(lines):
        opened = FENCE.match(lines[i])
        if not opened:
            i += 1
            continue
        fence, language = opened.groups()
        start = i + 1
        i += 1
        while i < len(lines) and lines[i].strip() != fence:
            i += 1
        yield language, start + 1, lines[start:i]
        i += 1


def console_steps(first_line: int, lines: list[str]):
    """(line number, command, shown output) of each `$ ` line of a console block."""
    steps = []
    for number, line in enumerate(lines, first_line):
        if line.startswith("$ "):
            steps.append([number, line[2:], []])
        elif steps:
            steps[-1][2].append(line)
        else:
            raise ValueError(f"line {number}: output before any `$ ` command")
    return [(number, command, "".join(f"{line}\n" for line in shown)) for number, command, shown in steps]


def run_console(page: Path, first_line: int, lines: list[str], folder: Path, env: dict) -> list[str]:
    failures = []
    for number, command, shown in console_steps(first_line, lines):
        shown_file = re.fullmatch(r"cat (\S+)", command)
        if shown_file and not (folder / shown_file[1]).exists():
            (folder / shown_file[1]).write_text(shown, encoding="utf-8")
        done = subprocess.run(
            ["bash", "-o", "pipefail", "-c", command], cwd=folder, env=env, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, text=True, check=False,
        )  # fmt: skip
        if not CHECKER.check_output(shown, done.stdout, doctest.ELLIPSIS):
            failures.append(f"{page}:{number}: $ {command}\n--- shown\n{shown}--- printed\n{done.stdout}")
    return failures


def run_pycon(page: Path, first_line: int, lines: list[str], globs: dict) -> list[str]:
    text = "\n".join(lines) + "\n"
    test = doctest.DocTestParser().get_doctest(text, globs, str(page), str(page), first_line - 1)
    report: list[str] = []
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    runner.run(test, out=report.append, clear_globs=False)
    return ["".join(report)] if runner.failures else []


def main() -> int:
    program = Path(sys.argv[1]).resolve()
    source_dir = Path(__file__).resolve().parents[2]
    pages = []
    for argument in map(Path, sys.argv[2:]):
        pages += sorted(argument.resolve().rglob("*.md")) if argument.is_dir() else [argument.resolve()]
    env = dict(os.environ, PATH=f"{program.parent}{os.pathsep}{os.environ['PATH']}", LC_ALL="C.UTF-8")
    import numpy as np

    import gasprops

    failures: list[str] = []
    commands = 0
    for page in pages:
        found = list(blocks(page))
        if not found:
            continue
        shown_page = page.relative_to(source_dir)
        globs = {"gasprops": gasprops, "np": np}
        with tempfile.TemporaryDirectory(prefix="manual-examples-") as folder:
            (Path(folder) / "examples").symlink_to(source_dir / "examples")
            for language, first_line, lines in found:
                if language == "console":
                    commands += len(console_steps(first_line, lines))
                    failures += run_console(shown_page, first_line, lines, Path(folder), env)
                else:
                    commands += sum(line.startswith(">>> ") for line in lines)
                    cwd = os.getcwd()
                    os.chdir(source_dir)
                    try:
                        failures += run_pycon(shown_page, first_line, lines, globs)
                    finally:
                        os.chdir(cwd)
    for failure in failures:
        print(failure)
    print(f"{commands} examples of the manual run, {len(failures)} differing from what the manual shows")
    return 1 if failures or commands == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
