"""Has ezdxf give every entity of model space and of each block but block references an extension dictionary, which
holds a record "MINE" whose one text is the entity's type: add_extension_dictionaries.py FROM TO"""
import sys

import ezdxf

source, target = sys.argv[1:]
doc = ezdxf.readfile(source)
for layout in [doc.modelspace(), *(block for block in doc.blocks if not block.is_any_layout)]:
    for entity in layout:
        if entity.dxftype() != "INSERT":
            entity.new_extension_dict().add_xrecord("MINE").extend([(1, entity.dxftype())])
doc.saveas(target)
