#!/usr/bin/env python3
"""Tests of the source checks (tools/check.sh): that each one catches the faults it is there for.

usage: test_checks.py   (run by the test suite as Tools.SourceChecks)
"""

import contextlib
import io
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "art")]

import check  # noqa: E402  tools/art/check.py
import check_layers  # noqa: E402
import dress_outlines  # noqa: E402
import dress_tables  # noqa: E402
import dresses  # noqa: E402


class Layers(unittest.TestCase):
    def test_includes_point_down_the_layers_only(self):
        cases = [
            ("scenes/counter_scene.cpp", "game/flow/GameManager.hpp", True),
            ("game/flow/GameManager.cpp", "engine/core/engine.hpp", True),
            ("game/ads/AdsManager.cpp", "platform/adnet/ad_sdk.hpp", True),
            ("app/main.cpp", "scenes/scenes.hpp", True),
            ("game/flow/GameManager.cpp", "scenes/scenes.hpp", False),
            ("engine/core/object.cpp", "game/flow/GameManager.hpp", False),
            ("platform/device/log.cpp", "engine/core/engine.hpp", False),
            ("scenes/stitching.cpp", "app/autoplay/autoplay.hpp", False),
            # a backend is a folder of its own, picked by app
            ("app/web/web_main.cpp", "engine/backend/web/web_services.hpp", True),
            ("engine/backend/web/web_services.cpp", "engine/backend/sdl/art.hpp", True),
            ("engine/core/engine.cpp", "engine/backend/headless/headless.hpp", False),
            ("scenes/main_menu.cpp", "engine/backend/sdl/art.hpp", False),
            # the sounds in assets/ are built with the scenes
            ("assets/sound/game_sounds.cpp", "engine/media/synth.hpp", True),
            ("app/game_clips.cpp", "assets/sound/game_sounds.hpp", True),
            ("game/flow/GameManager.cpp", "assets/sound/game_sounds.hpp", False),
            # tests, benchmarks, fuzz targets and tools may include anything
            ("tests/engine/golden_test.cpp", "app/app_layers.hpp", True),
            ("tools/art/preview.cpp", "engine/backend/sdl/art.hpp", True),
        ]
        for src, inc, allowed in cases:
            with self.subTest(src=src, inc=inc):
                self.assertEqual(check_layers.violation(src, inc) is None, allowed)


class ArtFiles(unittest.TestCase):
    def problems_of(self, body, viewbox='viewBox="0 0 100 100"'):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "kind.svg")
            with open(path, "w", encoding="utf-8") as out:
                out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" {viewbox}>\n'
                          f"{body}</svg>\n")
            problems = []
            check.check_svg(path, problems)
            return problems

    def test_what_the_loader_draws_passes_and_what_it_does_not_is_reported(self):
        cases = [
            ('<circle cx="5" cy="5" r="4" fill="#0000f1"/>\n', 0),
            ("<!-- #0000f1 is the main colour -->\n", 0),  # a comment is not drawn nor substituted
            ('<circle cx="5" cy="5" r="4" fill="#0000F1"/>\n', 1),  # the loader substitutes lower case only
            ('<path d="M0 0" stroke="#0000f1 "/>\n', 1),  # not a whole attribute value
            ("<text>hi</text>\n", 1),
            ('<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"/>\n', 4),  # fractions render flat
            ('<rect style="fill:red" width="1" height="1"/>\n', 1),
        ]
        for body, count in cases:
            with self.subTest(body=body):
                self.assertEqual(len(self.problems_of(body)), count, self.problems_of(body))
        self.assertEqual(len(self.problems_of("", viewbox="")), 1)


class DressGeometry(unittest.TestCase):
    def problems(self):
        found = []
        with contextlib.redirect_stdout(io.StringIO()):
            check.check_dresses(found)
        return found

    def test_the_outlines_and_seams_fit_their_pictures(self):
        self.assertEqual(self.problems(), [])

    def test_an_outline_point_on_the_picture_or_away_from_it_is_reported(self):
        saved = dress_outlines.OUTLINES[2]
        try:
            for point in ((0.0, 0.0), (0.5, -1.0), (3.0, 0.0)):  # the middle, on the skirt, far outside
                with self.subTest(point=point):
                    dress_outlines.OUTLINES[2] = saved[:10] + [point] + saved[11:]
                    self.assertEqual(len(self.problems()), 1)
        finally:
            dress_outlines.OUTLINES[2] = saved

    def test_a_seam_off_the_dress_is_reported(self):
        saved = dresses.SEAMS[4]
        try:
            dresses.SEAMS[4] = lambda: saved() + [((150, 200), [("L", (150, 420))])]  # down past the hem
            self.assertEqual(len(self.problems()), 1)
        finally:
            dresses.SEAMS[4] = saved


class DressTables(unittest.TestCase):
    def test_float_literals_read_back_as_the_same_float(self):
        for v in (267.0, 249.66667, 43.333332061767578, 0.3, -0.0, 1e-3, 372.1, 20.000011):
            with self.subTest(v=v):
                f32 = struct.unpack("<f", struct.pack("<f", v))[0]
                text = dress_tables.cfloat(v)
                self.assertEqual(struct.pack("<f", float(text.rstrip("f"))), struct.pack("<f", f32))

    def test_the_generated_file_holds_every_dress_of_the_drawing_code(self):
        text = dress_tables.cpp_source()
        self.assertIn("do not\n// edit", text)
        for d, dots in dresses.DOTS.items():
            self.assertIn(f"kOutline{d}[]", text)
            self.assertIn(f"kSeams{d}[]", text)
        self.assertIn("inline constexpr int kDots[] = {167, 171, 143, 150};", text)


if __name__ == "__main__":
    unittest.main(verbosity=1)
