#!/usr/bin/env python3
"""The desktop's themes as a low-vision player sets them: under Qt's GTK platform theme (as a
GNOME session has it), GTK's HighContrastInverse turns the window white on black and
HighContrast black on white, and so does GNOME's own high-contrast switch; in those and in GTK's
light and dark Adwaita the level buttons' markers stand out from the panel at least 3:1, the
selected one filled. The board's pictures stay the cell images, whatever the
theme. Every reading is of what the window shows once the game has settled."""
import contextlib
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import Game, GameAssertions  # noqa: E402
from colours import (LEAST_CONTRAST, LEAST_NON_TEXT_CONTRAST, Area, contrast,  # noqa: E402
                     luminance)
from layout import LABEL_BOX, LEVEL_Y, MENU_BAR  # noqa: E402
from rules import default_board  # noqa: E402
from xsession import XSession  # noqa: E402

GTK = {"XDG_CURRENT_DESKTOP": "GNOME"}
PANEL = (194, 292)
MARKER_X = 222  # the markers' left edge, inner-area coordinates; they are ten pixels square
MARKER_SIZE = 10
# A ring drawn round a marker ten pixels across has some thirty pixels; one that the theme's
# colours leave faint has none at 3:1, or only a stray few where a glyph's edge might be.
LEAST_RING_PIXELS = 16

# name: (environment, the panel's colour, the text's colour), the colours None where the theme
# leaves them to Qt's own light or dark palette.
THEMES = {
    "Adwaita": (GTK, None, None),
    "Adwaita:dark": (dict(GTK, GTK_THEME="Adwaita:dark"), None, None),
    "HighContrast": (dict(GTK, GTK_THEME="HighContrast"), (255, 255, 255), (0, 0, 0)),
    "HighContrastInverse": (dict(GTK, GTK_THEME="HighContrastInverse"), (0, 0, 0),
                            (255, 255, 255)),
    "GNOME's high-contrast switch": ("switch", (255, 255, 255), (0, 0, 0)),
}


class Contrast(GameAssertions, unittest.TestCase):
    def start(self, stack, env):
        x = stack.enter_context(XSession(window_manager=True))
        if env == "switch":
            # What the switch writes, read through GSettings' own key file store.
            config = stack.enter_context(tempfile.TemporaryDirectory())
            os.makedirs(os.path.join(config, "glib-2.0", "settings"))
            with open(os.path.join(config, "glib-2.0", "settings", "keyfile"), "w") as out:
                out.write("[org/gnome/desktop/a11y/interface]\nhigh-contrast=true\n")
            env = dict(GTK, GSETTINGS_BACKEND="keyfile", XDG_CONFIG_HOME=config)
        return stack.enter_context(Game(x, BINARY, ASSETS, env=dict(x.env, **env))).show()

    def marker(self, picture, level):
        return Area(picture, MARKER_X, MENU_BAR + LEVEL_Y[level - 1] - MARKER_SIZE // 2,
                    MARKER_SIZE, MARKER_SIZE)

    def check_markers(self, picture, panel):
        """Each marker's ring stands out 3:1 from the panel; the selected one (level 1 at
        start) shows more of that colour, filled."""
        rings = []
        for level in range(1, 9):
            pixels = [p for row in self.marker(picture, level).pixels for p in row]
            rings.append(sum(contrast(p, panel) >= LEAST_NON_TEXT_CONTRAST for p in pixels))
        self.assertGreaterEqual(min(rings), LEAST_RING_PIXELS, "pixels at 3:1 by level: %s"
                                % rings)
        self.assertGreater(rings[0], max(rings[1:]), "the selected marker filled")

    def test_each_theme_colours_the_panel_and_keeps_the_markers_and_the_board_visible(self):
        for name, (env, panel_colour, text_colour) in THEMES.items():
            with self.subTest(theme=name), contextlib.ExitStack() as stack:
                game = self.start(stack, env)
                self.assertBoard(default_board(), game)
                picture = game.settled(game.grab)
                panel = Area(picture, PANEL[0], MENU_BAR, PANEL[1] - PANEL[0], 6 * 32).background
                x, y, width, height = LABEL_BOX
                count = Area(picture, x, MENU_BAR + y, width, height)
                ink = max((p for row in count.pixels for p in row),
                          key=lambda p: contrast(p, panel))
                if panel_colour is not None:
                    self.assertEqual((panel, ink), (panel_colour, text_colour))
                # Dark themes are dark with light text, light ones the other way round.
                dark = name.endswith(":dark") or name.endswith("Inverse")
                self.assertEqual(luminance(ink) > luminance(panel), dark, (panel, ink))
                self.assertGreaterEqual(contrast(ink, panel), LEAST_CONTRAST, "the move count")
                self.check_markers(picture, panel)


if __name__ == "__main__":
    main()
