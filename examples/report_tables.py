"""The tables the example reports share (cgam.py, combined_cycle.py): a result's rows as dicts,
markdown and plain-text tables, and the streams' states."""

from __future__ import annotations

from typing import Optional


def rows(table) -> dict[str, dict]:
    """A result table as a dict of dicts, whether the package gave a DataFrame or dicts."""
    return table.to_dict(orient="index") if hasattr(table, "to_dict") else table


def markdown_table(header: list[str], body: list[list[str]], align: str) -> str:
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---:" if a == "r" else ":---" for a in align) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in body]
    return "\n".join(lines)


def plain_table(header: list[str], body: list[list[str]]) -> str:
    widths = [max(len(cell) for cell in column) for column in zip(header, *body)]
    return "\n".join("  ".join(cell.rjust(w) for cell, w in zip(line, widths)) for line in [header, *body])


def state_rows(streams: dict[str, dict], described: Optional[dict[str, str]] = None) -> tuple[list[str], list[list[str]]]:
    """Each stream's state and exergies; `described` adds a column of what each stream is."""
    header = ["Stream", *([""] if described else []), "T [K]", "p [kPa]", "ṁ [kg/s]", "h", "s", "x",
              "Ė_flow [kW]", "Ė_chem [kW]", "Ė [kW]"]  # fmt: skip
    body = []
    for name, s in streams.items():
        quality = s.get("x")
        body.append([
            name, *([described[name]] if described else []), f"{s['T']:.2f}", f"{s['p']:.2f}", f"{s['m']:.4f}",
            f"{s['h']:.1f}", f"{s['s']:.4f}", "" if quality is None or quality != quality else f"{quality:.3f}",
            f"{s['ex_flow']:.1f}", f"{s['ex_chem']:.1f}", f"{s['ex_total']:.1f}",
        ])  # fmt: skip
    return header, body
