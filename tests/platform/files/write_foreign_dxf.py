"""Has ezdxf write a drawing with things that the host has and things that it has not: write_foreign_dxf.py FILE VERSION"""
import sys

import ezdxf

path, version = sys.argv[1:]
doc = ezdxf.new(version, setup=True, units=4)
doc.layers.add("风管", color=3, linetype="DASHED").off()
doc.appids.add("OTHER")
doc.appids.add("HEADS")
model = doc.modelspace()

line = model.add_line((1, 2, 3), (4, 5, 6), dxfattribs={"layer": "风管", "thickness": 5})
line.set_xdata("OTHER", [(1000, "note"), (1010, (7, 8, 9)), (1070, 4)])
model.add_arc((10, 0), 5, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
model.add_text("送风", dxfattribs={"height": 250})
block = doc.blocks.new("Valve", base_point=(1, 1))
block.add_circle((1, 1), 2)
model.add_blockref("Valve", (100, 0), dxfattribs={"xscale": 2, "yscale": 2}).add_attrib("TAG", "V1")
model.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
doc.layout().add_circle((0, 0), 7)

if version != "R12":
    line.new_extension_dict().add_xrecord("DATA").extend([(1, "kept")])
    # A reference to an application's record, which the host keeps under the file's handle.
    line.get_extension_dict().add_xrecord("REFS").extend([(340, doc.appids.get("OTHER").dxf.handle)])
    # References to the tables' heads and the block's beginning and end, which the host writes again under the file's
    # handles.
    heads = [doc.viewports, doc.views, doc.ucs, doc.dimstyles, doc.appids]
    line.get_extension_dict().add_xrecord("HEADS").extend(
        [(340, table.head.dxf.handle) for table in heads] + [(340, block.block.dxf.handle), (340, block.endblk.dxf.handle)])
    line.set_xdata("HEADS", [(1005, doc.ucs.head.dxf.handle)])
    block.add_mtext("in the valve").new_extension_dict().add_xrecord("DATA").extend([(1, "its own")])
    doc.groups.new("Pair").extend([line, model.add_spline([(0, 0), (1, 2), (3, 1)])])
    model.add_mtext("two\\Plines")
    model.add_linear_dim((0, 5), (0, 0), (9, 0), dimstyle="EZDXF").render()
    model.add_hatch().paths.add_edge_path().add_spline(control_points=[(0, 0), (1, 2), (3, 1), (0, 0)])
doc.saveas(path)
