"""The manual's own directives, run against the programs of the build tree.

- ``gasprops-help [COMMAND]``: the text ``gasprops [COMMAND] --help`` prints, so that the
  command-line reference and the program cannot drift apart.
- ``run-example``: runs an example script when the manual is built and compares the files it
  writes with the ones committed under docs/; a script that fails, or a committed file that is not
  what the script writes now, fails the build. Shows what the script prints.

The Python API is documented from the package gasprops; its extension module's classes are named
as the package exports them (gasprops.Stream, not gasprops._core.Stream).
"""

from __future__ import annotations

import filecmp
import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

from docutils import nodes
from docutils.parsers.rst import directives
from sphinx.util.docutils import SphinxDirective


def gasprops_program() -> str:
    program = os.environ.get("GASPROPS")
    if not program:
        raise RuntimeError("GASPROPS is not set: build the manual with `cmake --build build --target manual`")
    return program


class GaspropsHelp(SphinxDirective):
    """The help of gasprops or of one of its commands, as the program prints it; with `:until:`,
    its lines before the first line that starts with the given text."""

    optional_arguments = 1
    option_spec = {"until": directives.unchanged_required}

    def run(self) -> list[nodes.Node]:
        command = [gasprops_program(), *self.arguments, "--help"]
        done = subprocess.run(command, capture_output=True, text=True, check=False)
        if done.returncode != 0:
            raise self.error(f"`{shlex.join(command)}` failed ({done.returncode}): {done.stderr.strip()}")
        text = done.stdout
        if "until" in self.options:
            lines = text.splitlines(keepends=True)
            end = next((i for i, line in enumerate(lines) if line.startswith(self.options["until"])), None)
            if end is None:
                raise self.error(f"no line of `{shlex.join(command)}` starts with {self.options['until']!r}")
            text = "".join(lines[:end]).rstrip() + "\n"
        block = nodes.literal_block(text, text)
        block["language"] = "text"
        return [block]


class RunExample(SphinxDirective):
    """Runs `:command:` (a script of examples/ and its arguments, {out} standing for a fresh folder)
    with the build tree's Python, and requires each file named by `:compare:` to equal the file of
    the same name under docs/."""

    option_spec = {
        "command": directives.unchanged_required,
        "compare": directives.unchanged_required,
        "show-output": directives.flag,
    }

    def run(self) -> list[nodes.Node]:
        source_dir = Path(self.config.zandril_source_dir)
        with tempfile.TemporaryDirectory(prefix="zandril-example-") as out:
            arguments = [part.replace("{out}", out) for part in shlex.split(self.options["command"])]
            done = subprocess.run(
                [sys.executable, *arguments], cwd=source_dir, capture_output=True, text=True, check=False
            )
            if done.returncode != 0:
                raise self.error(
                    f"the example `{self.options['command']}` failed ({done.returncode}):\n{done.stderr}"
                )
            for name in self.options["compare"].split():
                written = Path(out) / name
                committed = source_dir / "docs" / name
                if not written.is_file():
                    raise self.error(f"the example `{self.options['command']}` wrote no {name}")
                if not committed.is_file() or not filecmp.cmp(written, committed, shallow=False):
                    raise self.error(
                        f"docs/{name} is not what `{self.options['command']}` writes now: run the example "
                        "again (cmake --build build --target cgam_report combined_cycle_report python_figures) "
                        "and commit the result"
                    )
        if "show-output" not in self.options:
            return []
        block = nodes.literal_block(done.stdout, done.stdout)
        block["language"] = "text"
        return [block]


_CORE = re.compile(r"\bgasprops\._core\.")
# Results a user never makes: their constructors take the core's own objects.
_MADE_BY_THE_PACKAGE = {"gasprops.PlantResult"}


def _exported_names(app, what, name, obj, options, signature, return_annotation):
    """The extension module's types by the names the package exports them under; a composition
    the module takes as any Python object is a Mix."""
    if name in _MADE_BY_THE_PACKAGE:
        return "", None
    if signature:
        signature = _CORE.sub("gasprops.", signature).replace(": handle", ": Mix")
    if return_annotation:
        return_annotation = _CORE.sub("gasprops.", return_annotation)
    return signature, return_annotation


_TRAILING_UNDERSCORE = re.compile(r"\b(\w+)_(?=\W|$)")


def _plain_docstring(app, what, name, obj, options, lines):
    """The docstrings are plain text: a name such as lambda_ is no reStructuredText reference.
    Doctest blocks (from a >>> line to the next blank line) are left as they are."""
    in_doctest = False
    for i, line in enumerate(lines):
        if line.lstrip().startswith(">>>"):
            in_doctest = True
        elif not line.strip():
            in_doctest = False
        if not in_doctest:
            lines[i] = _TRAILING_UNDERSCORE.sub(r"\1\\_", line)


def setup(app):
    app.add_config_value("zandril_source_dir", "", "env")
    app.add_directive("gasprops-help", GaspropsHelp)
    app.add_directive("run-example", RunExample)
    app.connect("autodoc-process-signature", _exported_names)
    app.connect("autodoc-process-docstring", _plain_docstring)
    return {"parallel_read_safe": True, "parallel_write_safe": True}
