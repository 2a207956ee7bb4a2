#!/usr/bin/env python3
"""The command-line reference describes exactly the commands and options the program has.

    check_cli_reference.py CLI_PAGE GASPROPS

The program's side comes from its own help: the commands that `gasprops --help` lists, and the
options and positionals that `gasprops COMMAND --help` prints (the help flag aside). The page's
side: under each `## gasprops COMMAND` heading, the options and positionals named in the terms of
its definition list (a line followed by a line that starts with ": "). A command, option or
positional that one side has and the other lacks is named, with what to do.
"""

from __future__ import annotations

import re
import subprocess
import sys
from pathlib import Path

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")
HELP_FLAGS = {"-h", "--help"}


def help_text(program: str, *command: str) -> str:
    return subprocess.run([program, *command, "--help"], capture_output=True, text=True, check=True).stdout


def program_commands(program: str) -> list[str]:
    return re.findall(r"^Command (\S+):$", help_text(program), flags=re.M)


def program_names(program: str, command: str) -> set[str]:
    """The options (each spelling) and positionals of one command's help."""
    names: set[str] = set()
    section = None
    for line in help_text(program, command).splitlines():
        if re.fullmatch(r"(Options|Positionals):", line):
            section = line[:-1]
        elif not line.strip():
            section = None
        elif section and (entry := re.match(r"  (\S+)", line)):
            names |= {entry[1]} if section == "Positionals" else set(entry[1].split(","))
    return names - HELP_FLAGS


def page_names(page: Path) -> dict[str, set[str]]:
    """For each `## gasprops COMMAND` section of the page, the names its definition terms give."""
    sections: dict[str, set[str]] = {}
    lines = page.read_text(encoding="utf-8").splitlines()
    current = None
    for i, line in enumerate(lines):
        heading = re.fullmatch(r"## gasprops ?(\S*)", line)
        if heading:
            current = sections.setdefault(heading[1], set())
        elif line.startswith("## "):
            current = None
        elif current is not None and i + 1 < len(lines) and lines[i + 1].startswith(": "):
            current |= set(OPTION.findall(line)) | set(re.findall(r"`([A-Z]+)`", line))
    return sections


def main() -> int:
    page, program = Path(sys.argv[1]), sys.argv[2]
    described = page_names(page)
    faults = []
    commands = program_commands(program)
    if not commands:
        faults.append("gasprops --help lists no command")
    top = described.pop("", set())
    for flag in ("--version",):
        if flag not in top:
            faults.append(f"gasprops {flag}: not described under `## gasprops`")
    for command in commands:
        if command not in described:
            faults.append(f"gasprops {command}: a command of the program with no `## gasprops {command}` section in {page}")
            continue
        has, says = program_names(program, command), described[command] - HELP_FLAGS
        for name in sorted(has - says):
            faults.append(f"gasprops {command} {name}: in the program's help but not described in {page}: "
                          f"add its description under `## gasprops {command}`")
        for name in sorted(says - has):
            faults.append(f"gasprops {command} {name}: described in {page} but not in the program's help")
    for command in sorted(set(described) - set(commands)):
        faults.append(f"gasprops {command}: described in {page} but not a command of the program")
    for fault in faults:
        print(fault)
    print(f"{len(commands)} commands compared with {page}: {len(faults)} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
