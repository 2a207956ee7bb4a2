"""Every example in a docstring of the package, its extension module's included, runs and prints
what the docstring shows."""

from __future__ import annotations

import doctest
import inspect
import os
from pathlib import Path

import numpy as np
import pytest

import gasprops

SOURCE_DIR = Path(__file__).resolve().parents[2]


def documented():
    """(name, docstring) of the package, of each name it exports and of their members."""
    found = {"gasprops": gasprops.__doc__}
    for name in gasprops.__all__:
        value = getattr(gasprops, name)
        if not (inspect.isclass(value) or callable(value)):
            continue
        found[f"gasprops.{name}"] = value.__doc__
        if inspect.isclass(value):
            for member, attribute in vars(value).items():
                if not member.startswith("_"):
                    found[f"gasprops.{name}.{member}"] = getattr(attribute, "__doc__", None)
    return sorted((name, doc) for name, doc in found.items() if doc and ">>>" in doc)


EXAMPLES = documented()


def test_the_docstrings_have_examples():
    names = {name for name, _ in EXAMPLES}
    # Both sides: the package's own Python and the extension module's bindings.
    assert {"gasprops.state", "gasprops.water", "gasprops.Composition"} <= names


@pytest.mark.parametrize("name, doc", EXAMPLES, ids=[name for name, _ in EXAMPLES])
def test_docstring_example(name, doc, monkeypatch):
    monkeypatch.chdir(SOURCE_DIR)  # the examples name files as examples/cgam.toml
    test = doctest.DocTestParser().get_doctest(doc, {"gasprops": gasprops, "np": np}, name, None, 0)
    report: list[str] = []
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    runner.run(test, out=report.append)
    assert runner.failures == 0, "".join(report)
