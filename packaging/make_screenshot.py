#!/usr/bin/env python3
"""Makes packaging/screenshot.png for the AppStream data: the built game on a private Xvfb,
a few moves into a game at level 3, its window's inner area saved as a PNG.

Usage: make_screenshot.py BINARY [OUTPUT]
"""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "x11"))
sys.path.insert(0, os.path.join(HERE, "icons"))
from make_icons import png  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import CELL, CellLooks, XSession, read_board  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
LEVEL = 3
LEVEL_BUTTON = (228, 65 + 15 * (LEVEL - 1))  # inner-area spot on the level's radio caption
CLICKS = [(1, 5), (5, 5), (3, 4)]
APART = 0.5  # clicks closer than this at one spot would make a double click


def main():
    binary = sys.argv[1]
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "screenshot.png")
    x = XSession()
    game = None
    try:
        looks = CellLooks(ASSETS)
        game, window = x.start_game(binary, ASSETS)
        board = default_board()
        shows = lambda: read_board(looks, x.grab(window)) == board
        x.wait_for(shows, 10)
        x.click_inner(window, *LEVEL_BUTTON, settle=0.05)
        for column, row in CLICKS:
            time.sleep(APART)
            x.click_inner(window, CELL * column + 12, CELL * row + 20, settle=0.05)
            play(board, LEVEL, column, row)
            x.wait_for(shows, 10)
        # Off the window, so no cell is left looking hovered or pressed.
        x.run(["xdotool", "mousemove", "1000", "700"])
        time.sleep(0.3)
        picture = x.grab(window)
        rows = [picture.data[3 * picture.width * y:3 * picture.width * (y + 1)]
                for y in range(picture.height)]
        with open(output, "wb") as f:
            f.write(png(picture.width, picture.height, rows, channels=3))
        print("%s: %d x %d" % (output, picture.width, picture.height))
    finally:
        if game is not None:
            game.kill()
            game.wait()
            game.stderr.close()
        x.close()


if __name__ == "__main__":
    main()
