"""Plant.figure: the core's scenes painted by matplotlib shape for shape, written the same byte for
byte, and the faults of a figure a plant cannot have."""

from __future__ import annotations

from pathlib import Path

import pytest

import gasprops
from gasprops import _core

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"

# A gas turbine: no exchanger, no water.
GAS_TURBINE = dict(
    streams={
        "air": {"mix": "air", "T": 298.15, "p": 101.325, "m": 10},
        "2": {},
        "fuel": {"mix": "CH4", "T": 298.15, "p": 1200},
        "hot": {"T": 1400},
        "exhaust": {"p": 101.325},
    },
    components={
        "AC": {"type": "compressor", "inlet": "air", "outlet": "2", "pressure_ratio": 10, "efficiency": 0.86},
        "CC": {"type": "combustion_chamber", "oxidant": "2", "fuel": "fuel", "outlet": "hot"},
        "GT": {"type": "gas_turbine", "inlet": "hot", "outlet": "exhaust", "efficiency": 0.88},
    },
)


@pytest.fixture(scope="module")
def cgam() -> gasprops.Plant:
    return gasprops.Plant.from_file(EXAMPLES / "cgam.toml")


def scene_of(plant: gasprops.Plant, kind: str) -> dict:
    description, solution = plant._last
    return _core._plant_figure(description, solution, kind, "")


@pytest.mark.parametrize("kind", ["flowsheet", "exergy", "tq", "ts"])
def test_every_shape_is_painted_where_the_scene_puts_it(cgam, kind):
    figure = cgam.figure(kind)
    scene = scene_of(cgam, kind)
    axes = figure.axes[0]
    # One data unit to the point, y downwards: the figure is the scene's size.
    assert figure.get_size_inches() * 72 == pytest.approx([scene["width"], scene["height"]])
    assert axes.get_ylim() == (scene["height"], 0)

    texts = [(t.get_position(), t.get_text()) for t in axes.texts]
    assert texts == [(s["at"], s["text"]) for s in scene["shapes"] if s["shape"] == "text"]

    drawn = [tuple(map(tuple, line.get_xydata())) for line in axes.lines]
    drawn += [tuple(map(tuple, patch.get_xy())) for patch in axes.patches]
    for path in (s for s in scene["shapes"] if s["shape"] == "path"):
        points = tuple(path["points"])
        # A closed polygon repeats its first point at the end.
        assert points in drawn or points + points[:1] in drawn
        if path["head"]:
            head = tuple(path["head"])
            assert head + head[:1] in drawn


@pytest.mark.parametrize("suffix", [".svg", ".png", ".pdf"])
def test_the_same_plant_gives_the_same_bytes(cgam, tmp_path, suffix):
    first, second = tmp_path / f"first{suffix}", tmp_path / f"second{suffix}"
    cgam.figure("exergy", first)
    gasprops.Plant.from_file(EXAMPLES / "cgam.toml").figure("exergy", second)
    assert first.read_bytes() == second.read_bytes()
    assert first.stat().st_size > 1000


def test_the_figure_shows_the_plant_as_it_stands(cgam):
    plant = gasprops.Plant.from_file(EXAMPLES / "cgam.toml")
    title = plant.figure("exergy").axes[0].texts[0].get_text()
    plant.components["AC"]["pressure_ratio"] = 12
    assert plant.figure("exergy").axes[0].texts[0].get_text() != title
    assert round(plant.solve().plant["epsilon"], 4) == 0.5057


def test_a_plant_solved_as_it_stands_is_not_solved_again():
    # A stream no component touches warns at every solve.
    plant = gasprops.Plant(streams={**GAS_TURBINE["streams"], "spare": {}}, components=GAS_TURBINE["components"])
    with pytest.warns(gasprops.PlantWarning) as warned:
        plant.figure("exergy")
        plant.figure("flowsheet")
    assert len(warned) == 1


@pytest.mark.parametrize(
    ("plant", "kind", "component", "error", "message"),
    [
        (None, "sankey", None, ValueError, r"^'sankey' is not a kind of figure \(flowsheet, exergy, tq, ts\)$"),
        (None, "ts", "EV", ValueError, r"^component is for the 'tq' figure, not 'ts'$"),
        (None, "tq", "XX", gasprops.PlantError, r"^The T-Q diagram: no component is named 'XX'$"),
        (None, "tq", "AC", gasprops.PlantError, r"the T-Q diagram shows an exchanger, a boiler section or a condenser, "
         r"not a compressor$"),
        (GAS_TURBINE, "tq", None, gasprops.PlantError, r"^The T-Q diagram: the plant has no heat exchanger"),
        (GAS_TURBINE, "ts", None, gasprops.PlantError, r"^The T-s diagram: the plant has no water stream$"),
    ],
)
def test_a_figure_the_plant_cannot_have(cgam, plant, kind, component, error, message):
    made = cgam if plant is None else gasprops.Plant(**plant)
    with pytest.raises(error, match=message):
        made.figure(kind, component=component)


def test_a_file_is_svg_png_or_pdf_before_anything_is_solved(tmp_path):
    # No flow given: the plant would not solve, and the path is refused first.
    unsolvable = gasprops.Plant(
        streams={**GAS_TURBINE["streams"], "air": {"mix": "air", "T": 298.15, "p": 101.325}},
        components=GAS_TURBINE["components"],
    )
    with pytest.raises(ValueError, match=r"a figure is written as \.svg, \.png or \.pdf, not '\.jpg'$"):
        unsolvable.figure("exergy", tmp_path / "exergy.jpg")
    with pytest.raises(gasprops.PlantError, match="under-specified"):
        unsolvable.figure("exergy", tmp_path / "exergy.svg")
