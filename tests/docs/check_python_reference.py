#!/usr/bin/env python3
"""The Python API reference documents exactly the names the package exports.

    check_python_reference.py PYTHON_PAGE

The package's side is gasprops.__all__; the page's, the names of its autodoc and py:data
directives (`.. autofunction:: gasprops.state`). A name that one side has and the other lacks is
named, with what to do.
"""

from __future__ import annotations

import re
import sys
from pathlib import Path

import gasprops

DIRECTIVE = re.compile(r"^\.\. (?:auto\w+|py:\w+):: gasprops\.(\w+)", flags=re.M)


def main() -> int:
    page = Path(sys.argv[1])
    documented = set(DIRECTIVE.findall(page.read_text(encoding="utf-8")))
    exported = set(gasprops.__all__)
    faults = [f"gasprops.{name}: exported but not in {page}: add its directive where it belongs"
              for name in sorted(exported - documented)]
    faults += [f"gasprops.{name}: in {page} but not exported by the package" for name in sorted(documented - exported)]
    for fault in faults:
        print(fault)
    print(f"{len(exported)} names of gasprops compared with {page}: {len(faults)} differences")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
