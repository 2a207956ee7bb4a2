"""The pictures of a solved plant painted with matplotlib: the core builds each figure as a scene
of paths and texts in points (y downwards); this module only paints it, one matplotlib artist per
shape, on axes that span the figure one data unit to the point."""

from __future__ import annotations

import os
from pathlib import Path
from typing import Any, Optional, Union

KINDS = ("flowsheet", "exergy", "tq", "ts")

_ALIGNMENT = {"start": "left", "middle": "center", "end": "right"}

# Fixed metadata, so that the same plant gives the same file.
_METADATA = {
    ".svg": {"Date": None, "Creator": None},
    ".pdf": {"CreationDate": None, "Creator": None, "Producer": None},
    ".png": {"Software": None},
}


def _line_style(stroke: dict[str, Any]) -> Any:
    """matplotlib's dashes scale with the line's width: the scene's, in points, are divided by it."""
    dashes = stroke["dashes"]
    return (0, tuple(d / stroke["width"] for d in dashes)) if dashes else "-"


def paint(scene: dict[str, Any]) -> Any:
    """A matplotlib Figure of the scene, its size the scene's in points."""
    import matplotlib

    matplotlib.rcParams["svg.hashsalt"] = "gasprops"
    from matplotlib.figure import Figure
    from matplotlib.lines import Line2D
    from matplotlib.patches import Polygon

    width, height = scene["width"], scene["height"]
    figure = Figure(figsize=(max(width, 1) / 72, max(height, 1) / 72))
    axes = figure.add_axes((0, 0, 1, 1))
    axes.set_xlim(0, max(width, 1))
    axes.set_ylim(max(height, 1), 0)
    axes.set_axis_off()
    for z, shape in enumerate(scene["shapes"]):
        if shape["shape"] == "path":
            points, stroke, fill = shape["points"], shape["stroke"], shape["fill"]
            if shape["closed"] or fill is not None:
                axes.add_patch(
                    Polygon(
                        points,
                        closed=shape["closed"],
                        facecolor=fill or "none",
                        edgecolor=stroke["colour"] if stroke else "none",
                        linewidth=stroke["width"] if stroke else 0,
                        linestyle=_line_style(stroke) if stroke else "-",
                        zorder=z,
                    )
                )
            elif stroke is not None:
                xs, ys = zip(*points)
                axes.add_line(
                    Line2D(
                        xs,
                        ys,
                        color=stroke["colour"],
                        linewidth=stroke["width"],
                        linestyle=_line_style(stroke),
                        solid_capstyle="butt",
                        zorder=z,
                    )
                )
            if shape["head"]:
                colour = stroke["colour"] if stroke else "black"
                axes.add_patch(Polygon(shape["head"], closed=True, facecolor=colour, edgecolor="none", zorder=z))
        else:
            x, y = shape["at"]
            axes.text(
                x,
                y,
                shape["text"],
                fontsize=shape["size"],
                fontfamily=scene["font"],
                fontweight="bold" if shape["bold"] else "normal",
                color=shape["colour"],
                rotation=shape["angle"],
                rotation_mode="anchor",
                horizontalalignment=_ALIGNMENT[shape["anchor"]],
                verticalalignment="baseline",
                zorder=z,
            )
    return figure


def format_of(path: Union[str, os.PathLike]) -> str:
    """The file's format by its extension: ".svg", ".png" or ".pdf"; ValueError for any other."""
    suffix = Path(path).suffix.lower()
    if suffix not in _METADATA:
        raise ValueError(f"{os.fspath(path)}: a figure is written as .svg, .png or .pdf, not '{suffix}'")
    return suffix


def save(figure: Any, path: Union[str, os.PathLike]) -> None:
    """Writes the figure as SVG, PNG or PDF by the path's extension, the same bytes for the same
    figure."""
    suffix = format_of(path)
    figure.savefig(path, metadata=_METADATA[suffix], dpi=144 if suffix == ".png" else "figure")


def figure_of(scene: dict[str, Any], path: Optional[Union[str, os.PathLike]]) -> Any:
    figure = paint(scene)
    if path is not None:
        save(figure, path)
    return figure
