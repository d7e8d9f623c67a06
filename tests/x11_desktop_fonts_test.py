#!/usr/bin/env python3
"""On the desktop settings people run, larger fonts and dark and high-contrast themes among them,
the window keeps its size, the board shows whole and plays where it is drawn, the menu bar keeps
its three titles (none folded behind the bar's extension button), the side panel's texts and
those of How to play and the About box show whole, and every text stays readable against what is
behind it."""
import contextlib
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
from arguments import ASSETS, BINARY, main  # noqa: E402
from game import Game, GameAssertions  # noqa: E402
from layout import (ABOUT_FRAME_BOTTOM_RIGHT, ABOUT_FRAME_TOP_LEFT, ABOUT_KEYS, CELL,  # noqa: E402
                    HOW_TO_PLAY_FRAME_BOTTOM_RIGHT, HOW_TO_PLAY_FRAME_TOP_LEFT, HOW_TO_PLAY_LINES,
                    LABEL_BOX, LEVEL_Y, MENU_BAR, cell_point)
from colours import LEAST_CONTRAST, Area, contrast  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import XSession  # noqa: E402

# name: (environment, GTK's font setting, the desktop's Xft.dpi). The GTK platform theme is
# the one Debian installs with Qt, and takes its font and colours from GTK's settings.
GTK = {"XDG_CURRENT_DESKTOP": "GNOME"}
DESKTOPS = {
    "bare Qt": ({}, None, None),
    "GNOME-like platform theme": (GTK, None, None),
    "a Plasma-like 10-point font": (GTK, "DejaVu Sans 10", None),
    "an 11-point font, as GNOME's": (GTK, "DejaVu Sans 11", None),
    "QT_FONT_DPI=120": ({"QT_FONT_DPI": "120"}, None, None),
    "Xft.dpi 120, GNOME's large text": ({}, None, 120),
    # The highest resolution that still rounds to scale 1, with GNOME's font size.
    "Xft.dpi 143 and an 11-point font": (GTK, "DejaVu Sans 11", 143),
    "GTK's dark Adwaita": (dict(GTK, GTK_THEME="Adwaita:dark"), None, None),
    "GTK's dark Adwaita at 120 dpi": (dict(GTK, GTK_THEME="Adwaita:dark", QT_FONT_DPI="120"),
                                      None, None),
    "GTK's HighContrast": (dict(GTK, GTK_THEME="HighContrast"), None, None),
    "GTK's HighContrastInverse": (dict(GTK, GTK_THEME="HighContrastInverse"), None, None),
}

PANEL = (194, 292)  # the side panel's columns
FRAME_TOPS = {" Moves ": 2, " Level ": 40}  # each frame's top row, inner-area coordinates
CAPTIONS = (232, 262)  # the level buttons' columns right of their ten-pixel markers at x 222
# The contrast that tells a glyph's body from frame lines and the faint edges of glyphs.
TEXT_INK = 3.5


def ink_height(ink):
    rows = [y for _, y in ink]
    return max(rows) - min(rows) + 1 if rows else 0


def runs(values, join):
    """Runs [first, last] of the sorted values; a value within join of a run's last joins it."""
    found = []
    for value in values:
        if found and value - found[-1][1] <= join:
            found[-1][1] = value
        else:
            found.append([value, value])
    return found


class DesktopFonts(GameAssertions, unittest.TestCase):
    def start(self, stack, env, gtk_font, xft_dpi):
        x = stack.enter_context(XSession(window_manager=True))
        if xft_dpi:  # what a desktop's settings daemon or xrdb leaves on the screen
            x.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                   "RESOURCE_MANAGER", "Xft.dpi:\t%s\n" % xft_dpi])
        env = dict(x.env, **env)
        if gtk_font:
            config = stack.enter_context(tempfile.TemporaryDirectory())
            os.mkdir(os.path.join(config, "gtk-3.0"))
            with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w") as settings:
                settings.write("[Settings]\ngtk-font-name=%s\n" % gtk_font)
            env["XDG_CONFIG_HOME"] = config
        return stack.enter_context(Game(x, BINARY, ASSETS, env=env)).show()

    def check_menu_titles(self, game):
        """Three titles stand on the bar, each wide enough to be a word (a folded bar shows
        only the narrow extension button), each readable, and each opens its menu; gives
        where they stand."""
        picture = game.settled(game.grab)
        bar = Area(picture, 0, 0, picture.width, MENU_BAR)
        titles = runs(sorted({x for x, _ in bar.ink(TEXT_INK)}), join=6)
        self.assertEqual(len(titles), 3, "ink on the menu bar, by columns: %s" % titles)
        widths = [right - left + 1 for left, right in titles]
        self.assertGreater(min(widths), max(widths) / 3, "title widths %s" % widths)
        for left, right in titles:
            area = Area(picture, left, 0, right - left + 1, MENU_BAR)
            self.assertGreaterEqual(area.text_contrast(), LEAST_CONTRAST, "title at %s" % left)
            game.click_title(((left + right) // 2, MENU_BAR // 2))
            game.x.wait_for(lambda: game.popups() == 1, what="the menu at %s to open" % left)
            game.key("Escape")
            game.x.wait_for(lambda: game.popups() == 0, what="the menu at %s to close" % left)
        return [((left + right) // 2, MENU_BAR // 2) for left, right in titles]

    def check_box(self, before, after, frame, line_count, what):
        """A box's text stays on its white panel, in its lines with white between: a character
        cell taller than the lines' spacing would cut into the line above, and a line too wide
        would lay its white band over the frame and run over the board."""
        (left, top), (right, bottom) = frame
        changed = [(x, y) for y in range(6 * CELL) for x in range(6 * CELL)
                   if not (left <= x <= right and top <= y <= bottom)
                   and before.pixel(x, MENU_BAR + y) != after.pixel(x, MENU_BAR + y)]
        self.assertEqual(changed[:5], [], "%s drew outside its frame" % what)
        edges = [(x, y) for x in range(left, right + 1) for y in (top, bottom)] + \
            [(x, y) for y in range(top, bottom + 1) for x in (left, right)]
        self.assertEqual([p for p in edges if after.pixel(p[0], MENU_BAR + p[1]) != (0, 0, 0)][:5],
                         [], "%s's frame is whole" % what)
        panel = Area(after, left + 1, MENU_BAR + top + 1, right - left - 1, bottom - top - 1)
        lines = runs(sorted({y for _, y in panel.ink(TEXT_INK)}), join=1)
        self.assertEqual(len(lines), line_count, "rows of text in %s: %s" % (what, lines))

    def check_about_box(self, game, help_title):
        before = game.settled(game.grab)
        game.open_menu(help_title, ABOUT_KEYS)
        game.x.wait_for(game.about_shown, what="the About box")
        self.check_box(before, game.settled(game.grab),
                       (ABOUT_FRAME_TOP_LEFT, ABOUT_FRAME_BOTTOM_RIGHT), 3, "the About box")

    def check_how_to_play(self, game):
        """How to play as the About box, its longer lines kept on its panel by the same font;
        Escape gives the window back as it was."""
        before = game.settled(game.grab)
        game.key("F1")
        game.x.wait_for(game.how_to_play_shown, what="How to play")
        self.check_box(before, game.settled(game.grab),
                       (HOW_TO_PLAY_FRAME_TOP_LEFT, HOW_TO_PLAY_FRAME_BOTTOM_RIGHT),
                       HOW_TO_PLAY_LINES, "How to play")
        game.key("Escape")
        self.assertTrue(game.settled(game.grab) == before, "the window as it was")

    def check_frame_titles(self, picture):
        """Each frame's title shows, readable, and no shorter than a digit of the move count
        beside it: the frame's top edge would cut a title set too high or too large."""
        digit = ink_height(self.label(picture).ink(TEXT_INK))  # the count reads "0" at start
        for title, top in FRAME_TOPS.items():
            area = Area(picture, PANEL[0], MENU_BAR + top, PANEL[1] - PANEL[0], 13)
            self.assertGreaterEqual(ink_height(area.ink(TEXT_INK)), digit - 1, repr(title))
            self.assertGreaterEqual(area.text_contrast(), LEAST_CONTRAST, repr(title))

    def caption(self, picture, level):
        return Area(picture, CAPTIONS[0], MENU_BAR + LEVEL_Y[level - 1] - 5,
                    CAPTIONS[1] - CAPTIONS[0], 10)

    def label(self, picture):
        x, y, width, height = LABEL_BOX
        return Area(picture, x, MENU_BAR + y, width, height)

    def check_captions(self, game, picture):
        """Each level caption is the very picture of its digit that the move count shows in
        its taller box after as many moves: a caption cut by its ten-pixel box is not. Each
        click lands on the cell drawn under it."""
        board = default_board()
        for moves in range(1, 9):
            column, row = moves % 6, moves // 6 + 2
            game.click(*cell_point(column, row))
            play(board, 1, column, row)
            self.assertBoard(board, game)
            caption = self.caption(picture, moves)
            self.assertGreaterEqual(caption.text_contrast(), LEAST_CONTRAST, "caption %d" % moves)
            label = self.label(game.settled(game.grab))
            self.assertEqual(label.glyphs(), caption.glyphs(), "caption %d" % moves)
            self.assertGreaterEqual(label.text_contrast(), LEAST_CONTRAST, "the count")
            self.assertNotIn(len(label.pixels) - 1, {y for _, y in label.ink()},
                             "the count reaches its box's bottom edge")

    def test_every_desktop_shows_the_whole_window_and_plays_where_it_is_drawn(self):
        for name, (env, gtk_font, xft_dpi) in DESKTOPS.items():
            with self.subTest(desktop=name), contextlib.ExitStack() as stack:
                game = self.start(stack, env, gtk_font, xft_dpi)
                _, _, width, height = game.x.geometry(game.window)
                self.assertEqual((width, height), (292, 212))
                self.assertBoard(default_board(), game)
                # The panel as it shows at start, before a key could make Qt draw the focus.
                picture = game.settled(game.grab)
                self.check_frame_titles(picture)
                self.check_captions(game, picture)
                # Before the menus: a menu closed by Escape leaves its title highlighted, and
                # the next Escape only takes the highlight away.
                self.check_how_to_play(game)
                titles = self.check_menu_titles(game)
                self.check_about_box(game, titles[-1])


if __name__ == "__main__":
    main()
