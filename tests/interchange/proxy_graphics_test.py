"""Every catalogue object's plan comes back from the proxy graphics of a saved DXF file, as ezdxf reads them.

    proxy_graphics_test.py CADHOST CATALOGUE-FOLDER WORK-FOLDER [PICTURE.svg]

Runs each catalogue through the console, saves the drawing as DXF and asks each object for its plan (`draw2d`). Then
ezdxf reads the file, and each object's proxy graphics, found as a reader that follows the format finds them (the chunks
right after their size, under the size's group for the file's version), must give the same primitives in the same order:
the same kind, points, layer, colour and linetype. A polyline goes as its runs of straight segments and its arcs, or
whole with its widths where it has any, an ellipse as a chain of chords between its ends, a solid or a hatch as a filled
polygon. Each catalogue is also run mirrored, which turns circles and texts to face away from the view. With PICTURE,
also draws what ezdxf read of the first catalogue's file.

Exits 77, which the test counts as skipped, where ezdxf is missing.
"""
import json
import math
import pathlib
import subprocess
import sys

try:
    import ezdxf
    from ezdxf.entities.acad_proxy_entity import load_proxy_data
    from ezdxf.lldxf.const import DXF2013
    from ezdxf.math import OCS, Vec3
    from ezdxf.proxygraphic import ProxyGraphic
except ImportError:
    print("skipped: the test needs ezdxf (Debian's python3-ezdxf) to read the proxy graphics")
    sys.exit(77)

TOLERANCE = 1e-6
CHUNK = 310


def size_code(version):
    """The group of the proxy graphics' size in a file of the version: 92 up to R2010, 160 from R2013 on."""
    return 92 if version < DXF2013 else 160


def graphics_by_format(entity, version):
    """The entity's proxy graphics as a reader that follows the format finds them: the chunks right after the size
    under the version's group, read by ezdxf's own loader of a proxy's graphics; with what is wrong, where anything is.

    ezdxf keeps an entity of a class it does not know with its groups, and gathers its graphics from all the chunks of
    its common data, wherever they stand and whatever measures them: those must be the same bytes.
    """
    common = entity.xtags.get_subclass("AcDbEntity")
    code = size_code(version)
    data = load_proxy_data(common, code, CHUNK)
    if data is None:
        other = [tag.code for tag in common if tag.code in (92, 160)]
        return None, f"no size under group {code}" + (f", but under {other[0]}" if other else "")
    if (given := common.get_first_value(code)) != len(data):
        return None, f"group {code} gives {given} bytes, but the chunks after it hold {len(data)}"
    if data != entity.proxy_graphic:
        return None, "chunks stand where the size does not measure them"
    return data, ""


def written_before(text):
    """The file as the host wrote it before: each proxy graphics' size under group 92."""
    lines = text.split("\n")
    for at in range(0, len(lines) - 2, 2):
        if lines[at] == "160" and lines[at + 2] == str(CHUNK):
            lines[at] = " 92"
    return "\n".join(lines)


def steps_of(path):
    """The steps of a console script: JSON objects, between // comments."""
    text = "\n".join(line for line in path.read_text(encoding="utf-8").splitlines()
                     if not line.lstrip().startswith("//"))
    decoder = json.JSONDecoder()
    steps, at = [], 0
    while True:
        while at < len(text) and text[at].isspace():
            at += 1
        if at == len(text):
            return steps
        step, at = decoder.raw_decode(text, at)
        steps.append(step)


def wide_polyline(points, closed, bulges, starts, ends, pen):
    """A polyline with widths: its vertices, coming back to the first where it closes, and each segment's widths and
    bulge."""
    count = len(points) if closed else len(points) - 1
    segments = tuple((round(starts[i], 9), round(ends[i], 9), round(bulges[i], 12)) for i in range(count))
    return ("wide", points + points[:1] if closed else points, pen, segments)


def bulge_arc(start, end, bulge, normal):
    """Start, middle and end of a polyline's round segment."""
    start, end, normal = Vec3(start), Vec3(end), Vec3(normal).normalize()
    chord = end - start
    middle_of_chord = start.lerp(end, 0.5)
    # The sagitta runs to the right of travel for a positive bulge seen from the normal.
    side = normal.cross(chord).normalize()
    return [start, middle_of_chord + side * (-bulge * chord.magnitude / 2), end]


def inherited(pen, outer):
    """A block's entity on layer 0, or by block, takes the reference's layer, colour or linetype."""
    layer, color, linetype = pen
    return (outer[0] if layer == "0" and outer[0] else layer, outer[1] if color == 0 else color,
            outer[2] if linetype.lower() == "byblock" else linetype)


def pieces_of_insert(primitive, pen, doc):
    """The block's entities where the reference places them, as the file defines the block."""
    scratch = doc.blocks.new_anonymous_block()
    scale = primitive["scale"]
    reference = scratch.add_blockref(primitive["block"], primitive["at"], dxfattribs={
        "xscale": scale[0], "yscale": scale[1], "zscale": scale[2], "rotation": math.degrees(primitive["rotation"])})
    pieces = []
    for entity in reference.virtual_entities():
        if entity.dxf.get("invisible", 0):
            continue
        for piece in pieces_of_entity(entity, doc):
            pieces.append((piece[0], piece[1], inherited(piece[2], pen), *piece[3:]))
    return pieces


def pieces_of_entity(entity, doc):
    """The same for a plain entity of the file."""
    kind = entity.dxftype()
    pen = (entity.dxf.layer, entity.dxf.get("color", 256), entity.dxf.get("linetype", "ByLayer"))
    if kind == "INSERT":
        pieces = []
        for part in entity.virtual_entities():
            if part.dxf.get("invisible", 0):
                continue
            pieces += [(p[0], p[1], inherited(p[2], pen), *p[3:]) for p in pieces_of_entity(part, doc)]
        return pieces
    if kind == "LINE":
        return [("chain", [Vec3(entity.dxf.start), Vec3(entity.dxf.end)], pen)]
    if kind == "LWPOLYLINE":
        ocs = entity.ocs()
        points = [ocs.to_wcs(Vec3(x, y, entity.dxf.elevation)) for x, y, *_ in entity.get_points("xy")]
        plan = {"type": "polyline", "points": points, "closed": entity.closed, "layer": pen[0], "color": pen[1],
                "linetype": pen[2], "bulges": [b for *_, b in entity.get_points("b")], "normal": entity.dxf.extrusion,
                "widths": [w for w, _ in entity.get_points("se")], "endWidths": [w for _, w in entity.get_points("se")]}
        if entity.dxf.get("const_width", 0):
            plan["widths"] = plan["endWidths"] = [entity.dxf.const_width] * len(points)
        return pieces_of_plan(plan, doc)
    if kind == "ELLIPSE":
        return [("ends", [Vec3(entity.start_point), Vec3(entity.end_point)], pen)]
    if kind == "SOLID":
        corners = [entity.dxf.vtx0, entity.dxf.vtx1, entity.dxf.vtx3, entity.dxf.vtx2]
        return [("filled", [OCS(entity.dxf.extrusion).to_wcs(c) for c in corners], pen)]
    if kind == "3DFACE":
        return [("face", [Vec3(v) for v in entity.wcs_vertices()], pen)]
    return pieces_of_proxy(entity)


def pieces_of_plan(primitive, doc, own_layer=None):
    """What the proxy graphics of one primitive of the plan must give.

    The plan is drawn into a stream of no layer, where a primitive that the object puts on no layer keeps none; the
    graphics are drawn as the display draws, in the object's layer.
    """
    kind = primitive["type"]
    pen = (primitive["layer"] or own_layer, primitive.get("color", 256), primitive.get("linetype") or "ByLayer")
    if kind == "insert":
        return pieces_of_insert(primitive, pen, doc)
    points = [Vec3(p) for p in primitive.get("points", [])]
    if kind == "point":
        return [("point", points, pen)]
    if kind == "line":
        return [("chain", points, pen)]
    if kind == "arc":
        return [("arc", points, pen)]
    if kind == "circle":
        return [("circle", [Vec3(primitive["center"]), Vec3(primitive["radius"], 0, 0)], pen)]
    if kind == "text":
        # The graphics place a text by its start, which the plan does not give.
        return [("text", [], pen, primitive["text"], round(primitive["height"], 9))]
    if kind == "face":
        return [("face", points, pen)]
    if kind in ("solid", "hatch"):
        return [("filled", points, pen)]
    if kind == "ellipse":
        center, major = Vec3(primitive["center"]), Vec3(primitive["major"])
        minor = Vec3(primitive["normal"]).normalize().cross(major) * primitive["ratio"]
        ends = [center + major * math.cos(t) + minor * math.sin(t) for t in primitive["params"]]
        return [("ends", ends, pen)]
    if kind == "polyline":
        if len(points) == 1:
            return [("point", points, pen)]
        starts = primitive.get("widths") or [primitive.get("width", 0)] * len(points)
        ends = primitive.get("endWidths") or starts
        if any(starts) or any(ends):
            return [wide_polyline(points, primitive["closed"], primitive["bulges"], starts, ends, pen)]
        count = len(points) if primitive["closed"] else len(points) - 1
        pieces, run = [], []
        for i in range(count):
            start, end = points[i], points[(i + 1) % len(points)]
            bulge = primitive["bulges"][i]
            if bulge != 0:
                if len(run) > 1:
                    pieces.append(("chain", run, pen))
                run = []
                pieces.append(("arc", bulge_arc(start, end, bulge, primitive["normal"]), pen))
                continue
            if not run:
                run = [start]
            run.append(end)
        if len(run) > 1:
            pieces.append(("chain", run, pen))
        return pieces
    raise AssertionError(f"the test does not know the primitive {kind}")


def arc_points(arc):
    ocs = OCS(arc.dxf.extrusion)
    center, radius = Vec3(arc.dxf.center), arc.dxf.radius
    start, end = arc.dxf.start_angle, arc.dxf.end_angle
    if end < start:
        end += 360
    at = [math.radians(a) for a in (start, (start + end) / 2, end)]
    return [ocs.to_wcs(center + Vec3(radius * math.cos(a), radius * math.sin(a), 0)) for a in at]


def pieces_of_proxy(entity):
    """What ezdxf read of one command of the proxy graphics."""
    kind = entity.dxftype()
    pen = (entity.dxf.layer, entity.dxf.get("color", 256), entity.dxf.get("linetype", "ByLayer"))
    if kind == "POINT":
        return [("point", [Vec3(entity.dxf.location)], pen)]
    if kind == "ARC":
        return [("arc", arc_points(entity), pen)]
    if kind == "CIRCLE":
        center = OCS(entity.dxf.extrusion).to_wcs(entity.dxf.center)
        return [("circle", [center, Vec3(entity.dxf.radius, 0, 0)], pen)]
    if kind == "TEXT":
        return [("text", [], pen, entity.dxf.text, round(entity.dxf.height, 9))]
    if kind == "HATCH":
        ocs = entity.ocs()
        z = entity.dxf.elevation.z
        return [("filled", [ocs.to_wcs(Vec3(v[0], v[1], z)) for v in entity.paths[0].vertices], pen)]
    if kind == "LWPOLYLINE":
        # A closed one comes as an open one back to its start, since ezdxf reads no closing flag there.
        ocs, elevation = entity.ocs(), entity.dxf.elevation
        vertices = list(entity.get_points("xyseb"))
        points = [ocs.to_wcs(Vec3(x, y, elevation)) for x, y, *_ in vertices]
        constant = entity.dxf.get("const_width", 0)
        starts = [constant or start for _, _, start, _, _ in vertices]
        ends = [constant or end for _, _, _, end, _ in vertices]
        return [wide_polyline(points, entity.closed, [b for *_, b in vertices], starts, ends, pen)]
    if kind == "POLYLINE" and entity.is_poly_face_mesh:
        return [("face", [Vec3(v) for v in face], pen) for face in entity.faces()]
    if kind == "POLYLINE":
        points = [Vec3(v) for v in entity.points()]
        return [("chain", points + points[:1] if entity.is_closed else points, pen)]
    raise AssertionError(f"ezdxf gave a {kind}, which no plan has")


def difference(expected, actual):
    """Empty when the two pieces agree."""
    if expected[0] == "chain" and actual[0] == "point" and len(expected[1]) == 2:
        # A line of no length is a dot to the reader.
        expected = ("point", expected[1][:1], *expected[2:]) if expected[1][0] == expected[1][1] else expected
    if expected[0] == "ends" and actual[0] == "chain":
        # An ellipse comes back as chords between its ends.
        actual = (expected[0], [actual[1][0], actual[1][-1]], *actual[2:])
    if expected[0] != actual[0]:
        return f"a {actual[0]} where a {expected[0]} was drawn"
    if expected[2] != actual[2]:
        return f"drawn with {actual[2]}, not {expected[2]}"
    if expected[3:] != actual[3:]:
        return f"says {actual[3:]}, not {expected[3:]}"
    want, got = expected[1], actual[1]
    if expected[0] in ("face", "filled"):
        # A closed outline may come back without its repeated last corner.
        def trimmed(points):
            return points[:-1] if len(points) > 1 and points[0].isclose(points[-1], abs_tol=TOLERANCE) else points
        want, got = trimmed(want), trimmed(got)

    if len(want) != len(got):
        return f"{len(got)} points, not {len(want)}"
    for i, (a, b) in enumerate(zip(want, got)):
        if not a.isclose(b, abs_tol=TOLERANCE * max(1.0, a.magnitude)):
            return f"point {i} is {b}, not {a}"
    return ""


TALLY = {"objects": 0, "primitives": 0}


# A vertical mirror, at a slant to every axis of the catalogues.
MIRROR = {"do": "mirror", "of": "*", "about": [500, 0, 0], "normal": [1, 0.3, 0]}


def check_catalogue(cadhost, catalogue, work, edits=(), suffix=""):
    steps = steps_of(catalogue) + list(edits)
    dxf = work / f"{catalogue.stem}{suffix}.dxf"
    names = [step["as"] for step in steps if step.get("do") == "add" and "class" in step and "as" in step]
    script = steps + [{"do": "save", "path": str(dxf)}]
    script += [{"do": "ask", "of": name, "what": "draw2d"} for name in names]
    run = subprocess.run([cadhost, "-"], input="\n".join(json.dumps(s, ensure_ascii=False) for s in script),
                         capture_output=True, text=True)
    answers = [json.loads(line) for line in run.stdout.splitlines()]
    if run.returncode != 0 or len(answers) != len(script):
        return [f"{catalogue.name}: the console failed: {run.stdout[-500:]}{run.stderr[-500:]}"]
    handles = {step["as"]: answer["handle"] for step, answer in zip(steps, answers) if step.get("as") in names}
    plans = {name: answer["value"] for name, answer in zip(names, answers[len(steps) + 1:])}

    faults = []
    # The reader passes over the graphics without a word, and a save draws them again: opened and saved, the file
    # stays the same.
    again = work / f"{catalogue.stem}{suffix}-again.dxf"
    reopen = [{"do": "open", "path": str(dxf)}, {"do": "save", "path": str(again)}]
    run = subprocess.run([cadhost, "-"], input="\n".join(json.dumps(s) for s in reopen), capture_output=True,
                         text=True)
    if "warnings" in run.stdout or run.returncode != 0:
        faults.append(f"{catalogue.stem}{suffix}: the file opens with {run.stdout.strip()}")
    if not again.exists() or again.read_bytes() != dxf.read_bytes():
        faults.append(f"{catalogue.stem}{suffix}: the file opened and saved again is not the same")
    # A file written before, with the sizes under 92, opens as quietly, and a save writes them under 160.
    before, again = work / f"{catalogue.stem}{suffix}-before.dxf", work / f"{catalogue.stem}{suffix}-before-again.dxf"
    before.write_text(written_before(dxf.read_text(encoding="utf-8")), encoding="utf-8")
    reopen = [{"do": "open", "path": str(before)}, {"do": "save", "path": str(again)}]
    run = subprocess.run([cadhost, "-"], input="\n".join(json.dumps(s) for s in reopen), capture_output=True,
                         text=True)
    if before.read_bytes() == dxf.read_bytes():
        faults.append(f"{catalogue.stem}{suffix}: no proxy graphics' size under group 160")
    if "warnings" in run.stdout or run.returncode != 0:
        faults.append(f"{catalogue.stem}{suffix}: the file with its sizes under 92 opens with {run.stdout.strip()}")
    if not again.exists() or again.read_bytes() != dxf.read_bytes():
        faults.append(f"{catalogue.stem}{suffix}: the file with its sizes under 92 is not saved as the host saves it")

    doc = ezdxf.readfile(dxf)
    for name in names:
        entity = doc.entitydb.get(handles[name])
        own = entity.xtags.get_subclass("AcDbEntity").get_first_value(8) if entity else None
        expected = [piece for primitive in plans[name] for piece in pieces_of_plan(primitive, doc, own)]
        if entity is None or not entity.proxy_graphic:
            if expected:
                faults.append(f"{catalogue.stem}{suffix} {name}: no proxy graphics")
            continue
        graphics, fault = graphics_by_format(entity, doc.dxfversion)
        if fault:
            faults.append(f"{catalogue.stem}{suffix} {name}: its proxy graphics: {fault}")
            continue
        actual = [piece for virtual in ProxyGraphic(graphics, doc).virtual_entities()
                  for piece in pieces_of_proxy(virtual)]
        TALLY["objects"] += 1
        TALLY["primitives"] += len(actual)
        if len(actual) != len(expected):
            faults.append(f"{catalogue.stem}{suffix} {name}: {len(actual)} primitives, not {len(expected)}")
            continue
        for index, (want, got) in enumerate(zip(expected, actual)):
            if fault := difference(want, got):
                faults.append(f"{catalogue.stem}{suffix} {name}: primitive {index}: {fault}")
                break
    return faults


def main(cadhost, catalogues, work):
    work = pathlib.Path(work)
    work.mkdir(parents=True, exist_ok=True)
    faults, count = [], 0
    for catalogue in sorted(pathlib.Path(catalogues).glob("*.json")):
        faults += check_catalogue(cadhost, catalogue, work)
        faults += check_catalogue(cadhost, catalogue, work, [MIRROR], "-mirrored")
        count += 1
    print(f"{count} catalogues: {TALLY['objects']} objects, {TALLY['primitives']} primitives compared")
    sys.exit("\n".join(faults) or 0)


main(*sys.argv[1:])
