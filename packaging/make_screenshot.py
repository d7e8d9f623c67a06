#!/usr/bin/env python3
"""Makes packaging/screenshot.png, the picture the README shows: the built game on a private
Xvfb at twice the size (QT_SCALE_FACTOR=2, as on a high-density screen), five moves into a game
at level 3, its window's inner area (584 x 424) saved as a PNG.

Usage: make_screenshot.py BINARY [OUTPUT]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "x11"))
sys.path.insert(0, os.path.join(HERE, "icons"))
from game import Game  # noqa: E402
from layout import MENU_BAR, cell_point, level_button  # noqa: E402
from make_icons import png  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import Picture, XSession, looks_of, read_board  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
SCALE = 2
LEVEL = 3
CLICKS = [(0, 2), (0, 1), (1, 2), (1, 1), (2, 4)]  # (column, row): four cells turned green
BOARD_SIDE = 192


def unscaled(picture):
    """The picture at 1:1, taking one pixel of every SCALE x SCALE block (the game draws the
    board pixel for pixel, so each block is one colour)."""
    width, height = picture.width // SCALE, picture.height // SCALE
    pixels = b"".join(bytes(picture.pixel(SCALE * x, SCALE * y))
                      for y in range(height) for x in range(width))
    return Picture(b"P6 %d %d 255\n" % (width, height) + pixels)


def main():
    binary = os.path.abspath(sys.argv[1])  # the game starts in its images' folder
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "screenshot.png")
    looks = looks_of(ASSETS)
    with XSession() as x:
        env = dict(x.env, QT_SCALE_FACTOR=str(SCALE))
        with Game(x, binary, ASSETS, env=env) as game:
            game.show()

            def board():
                side = SCALE * BOARD_SIDE
                area = game.grab().crop(0, SCALE * MENU_BAR, side, side)
                return read_board(looks, unscaled(area), 0)

            def click(x_inner, y_inner):
                left, top = game.origin()
                game.screen_clicks([(left + SCALE * x_inner, top + SCALE * (MENU_BAR + y_inner))])

            expected = default_board()
            click(*level_button(LEVEL))
            if game.settled(board) != expected:
                sys.exit("the new game at level %d does not show the default board" % LEVEL)
            for column, row in CLICKS:
                click(*cell_point(column, row))
                play(expected, LEVEL, column, row)
                if game.settled(board) != expected:
                    sys.exit("the board after the click on %s differs" % ((column, row),))
            # Off the window, so that no cell or button is left looking hovered.
            x.run(["xdotool", "mousemove", "1020", "764"])
            picture = game.settled(game.grab)
    rows = [picture.data[3 * picture.width * y:3 * picture.width * (y + 1)]
            for y in range(picture.height)]
    with open(output, "wb") as f:
        f.write(png(picture.width, picture.height, rows, channels=3))
    print("%s: %d x %d" % (output, picture.width, picture.height))


if __name__ == "__main__":
    main()
