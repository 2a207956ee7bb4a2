"""The Zandril32 manual: Sphinx with MyST Markdown pages, built against the programs of a build tree.

    cmake --build build --target manual        (writes build/docs/html/index.html)

The build tree is found from the environment, which the target sets: GASPROPS, the program whose
--help the command-line reference includes, and PYTHONPATH, where the package gasprops is imported
from for the API reference.
"""

from __future__ import annotations

import os
import sys
from pathlib import Path

DOCS_DIR = Path(__file__).resolve().parent
SOURCE_DIR = DOCS_DIR.parent
sys.path.insert(0, str(DOCS_DIR / "_ext"))

project = "Zandril32"
author = "The Zandril32 developers"
copyright = "2026, The Zandril32 developers"
release = os.environ.get("ZANDRIL_VERSION", "")
version = release

extensions = [
    "myst_parser",
    "sphinx.ext.autodoc",
    "zandril_manual",
]

# No dollar maths: the cost pages write amounts in dollars ("1319.3 $/h").
myst_enable_extensions = ["deflist", "colon_fence"]
myst_heading_anchors = 3

# The generated pages the build checks, and files that are no pages.
exclude_patterns = ["_build", "_ext"]
root_doc = "index"

html_theme = "alabaster"
html_title = f"Zandril32 {release} manual" if release else "Zandril32 manual"
html_short_title = "Zandril32"
html_logo = None
html_static_path = ["_static"]
html_css_files = ["manual.css"]
html_theme_options = {
    "description": "Thermodynamic properties of ideal gases, water and plants",
    "fixed_sidebar": True,
    "page_width": "1100px",
    "sidebar_width": "240px",
    "show_relbars": True,
}
html_sidebars = {"**": ["about.html", "navigation.html", "searchbox.html"]}
html_show_sourcelink = False
html_copy_source = False
# The same bytes on every build: no date in the pages.
html_last_updated_fmt = None

# Every cross-reference must resolve; what lies outside this manual is named here.
nitpicky = True
nitpick_ignore_regex = [
    # NumPy's and the standard library's types in signatures: this manual does not document them.
    ("py:class", r"(numpy|np|npt|numpy\.typing)\..*"),
    ("py:class", r"(os\.PathLike|collections\.abc\..*|typing\..*|Ellipsis)"),
    ("py:class", r"(ArrayLike|Mix|Table|Values)"),
]

# The docstrings are plain text: `name` is code, and quotes and dashes stay as typed (--mix).
default_role = "literal"
smartquotes = False

autodoc_member_order = "bysource"
# The package's aliases by their names, not the unions they stand for.
autodoc_type_aliases = {"Mix": "Mix", "ArrayLike": "ArrayLike", "Values": "Values"}
autodoc_typehints = "signature"
autodoc_typehints_format = "short"
autodoc_preserve_defaults = True
autodoc_default_options = {"members": True, "undoc-members": False}

# The examples the build runs: each command's files must equal the committed ones under docs/.
zandril_source_dir = str(SOURCE_DIR)
