#!/usr/bin/env python3
"""The include folders the build gives each layer's library: a file compiled with them finds the
headers of its own layer and those below, and a header of a higher layer is not there to include
at all.

    include_wall_test.py COMPILER ENGINE_DIRS CORE_DIRS SUBSYSTEM_DIRS ROOT_DIRS
(each the library's include folders, separated by "|")
"""
import os
import subprocess
import sys
import unittest

COMPILER = sys.argv[1]
DIRS = dict(zip(["engine", "core", "subsystems", "root"], (arg.split("|") for arg in sys.argv[2:6])))

# (layer, header its files may include, header of the layer above)
CASES = [
    ("engine", "platform/engine/world.hpp", "core/currency_manager.hpp"),
    ("core", "core/currency_manager.hpp", "ui/audio_manager.hpp"),
    ("subsystems", "ui/audio_manager.hpp", "game/ui_manager.hpp"),
    ("root", "game/ui_manager.hpp", None),
]


def preprocess(layer, header):
    # A layer's files see its own folders and those its library links (the layers below).
    order = list(DIRS)
    flags = [f"-I{d}" for below in order[: order.index(layer) + 1] for d in DIRS[below] if d]
    return subprocess.run([COMPILER, "-std=c++20", "-E", *flags, "-x", "c++", "-o", os.devnull, "-"],
                          input=f'#include "{header}"\n', capture_output=True, text=True)


class IncludeWall(unittest.TestCase):
    def test_each_layer_sees_its_own_headers_and_not_the_layer_above(self):
        for layer, own, above in CASES:
            with self.subTest(layer=layer):
                found = preprocess(layer, own)
                self.assertEqual(found.returncode, 0, found.stderr)
                if above:
                    refused = preprocess(layer, above)
                    self.assertNotEqual(refused.returncode, 0, f"the {layer} layer may include {above}")
                    self.assertIn(above, refused.stderr)
                    self.assertIn("No such file", refused.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
