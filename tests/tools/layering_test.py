#!/usr/bin/env python3
"""The layer rules the build checks: the game's own tree keeps them, and each kind of broken
include in a small tree written here is refused with its file and line, a circle of game
folders with the include of each of its steps."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "layering"))
import check_layers  # noqa: E402

SRC = os.path.join(os.path.dirname(__file__), "..", "..", "src")


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)
    return root


def copy_of_the_game(changes):
    """A copy of the game's src/ with `changes` ({path: line}) put first in those files."""
    root = tempfile.mkdtemp()
    shutil.copytree(SRC, root, dirs_exist_ok=True)
    for path, line in changes.items():
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(line + text)
    return root


class Layers(unittest.TestCase):
    def test_every_folder_of_the_game_is_held_to_its_layer(self):
        # The build runs the same check on the tree as it is, so a clean tree says nothing here:
        # instead one real file of every folder includes the layer above its own, and exactly
        # those lines are refused (a folder the check put in the wrong layer, or missed, is not).
        upward = {0: "core/texts.hpp", 1: "income/income_manager.hpp", 2: "game/register_types.hpp",
                  3: check_layers.INTERNAL_JSON}
        changes = {}
        for folder in sorted({check_layers.folder_of(rel) for rel, _, _ in check_layers.includes(SRC)} - {None}):
            sources = sorted(f for f in os.listdir(os.path.join(SRC, folder)) if f.endswith((".cpp", ".hpp")))
            if sources:
                target = upward[check_layers.layer_of(folder)]
                changes[f"{folder}/{sources[0]}"] = f'#include "{target}"\n'
        self.assertGreater(len(changes), 10)
        found = sorted(f.split(": ")[0] for f in check_layers.layer_faults(copy_of_the_game(changes)))
        self.assertEqual(found, sorted(f"{path}:1" for path in changes))

    def test_an_include_upwards_or_of_the_json_library_is_refused(self):
        cases = [
            ("platform/engine/a.cpp", '#include "core/currency.hpp"\n', "the engine may not include"),
            ("core/a.cpp", '#include "income/income_manager.hpp"\n', "vocabulary may not include a subsystem"),
            ("income/a.hpp", '#include "game/register_types.hpp"\n', "may not include the composition root"),
            ("ui/a.cpp", '#include "platform/content/json_internal.hpp"\n', "only the engine's .cpp files"),
            ("platform/content/a.hpp", '#include "platform/content/json_internal.hpp"\n', "only the engine's .cpp"),
        ]
        for path, text, said in cases:
            with self.subTest(path=path):
                faults = list(check_layers.faults(tree({path: "// one\n" + text})))
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(path + ":2: "), faults[0])
                self.assertIn(said, faults[0])

    def test_game_folders_that_include_each_other_in_a_circle_are_refused(self):
        # Every include here keeps the layer rule; only the circle is wrong.
        cases = [
            ("two folders", {
                "income/a.cpp": '#include "core/texts.hpp"\n#include "progress/b.hpp"\n',
                "progress/b.cpp": '#include "income/a.hpp"\n',
            }, "income -> progress -> income",
             ["income/a.cpp:2 includes progress/b.hpp", "progress/b.cpp:1 includes income/a.hpp"]),
            ("three folders, through headers", {
                "boosters/a.hpp": '#include "income/b.hpp"\n',
                "income/b.hpp": '#include "progress/c.hpp"\n',
                "progress/c.hpp": '#include "boosters/a.hpp"\n',
                "game/d.cpp": '#include "boosters/a.hpp"\n',
            }, "boosters -> income -> progress -> boosters",
             ["boosters/a.hpp:1 includes income/b.hpp", "income/b.hpp:1", "progress/c.hpp:1"]),
        ]
        for name, files, circle, steps in cases:
            with self.subTest(name):
                faults = list(check_layers.faults(tree(files)))
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(f"the game folders {circle} include each other in a circle", faults[0])
                for step in steps:
                    self.assertIn(step, faults[0])

    def test_a_circle_inside_the_engine_is_not_a_game_fault(self):
        root = tree({
            "platform/engine/a.cpp": '#include "platform/content/b.hpp"\n',
            "platform/content/b.cpp": '#include "platform/engine/a.hpp"\n',
            "income/c.cpp": '#include "platform/engine/a.hpp"\n',
        })
        self.assertEqual(list(check_layers.faults(root)), [])

    def test_downward_and_own_folder_includes_pass(self):
        root = tree({
            "game/a.cpp": '#include "income/income_manager.hpp"\n#include "core/texts.hpp"\n',
            "income/a.cpp": '#include "core/texts.hpp"\n#include "platform/engine/world.hpp"\n#include "ui/b.hpp"\n',
            "platform/content/a.cpp": '#include "platform/content/json_internal.hpp"\n',
        })
        self.assertEqual(list(check_layers.faults(root)), [])


if __name__ == "__main__":
    unittest.main()
