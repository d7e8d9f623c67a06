#!/usr/bin/python3
"""What a screen reader learns of the running tumblet through the accessibility bus: the
window, the level buttons, the move count, the board as a table named with how the game stands,
its 36 cells where they lie and what they show, the About box and the win message while they
are drawn, the menu items' shortcuts, and the notices that tell each move wherever the focus
is.

Runs with Debian's own Python, whose pyatspi is the client library screen readers use. The
script starts itself again inside a private session bus, with the accessibility bus launched
there, so that nothing of the desktop it runs on is read or changed. Set TUMBLET_READER_DUMP to
print the tree a reader sees at the start and after a win."""
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BUS_MARK = "TUMBLET_READER_BUS"

# The accessibility bus's socket lies in the runtime folder, so each run gets a folder of its
# own: runs side by side would otherwise take over each other's bus. No display is named
# either, so that no reader's bus of a desktop around is found in its place.
if __name__ == "__main__" and os.environ.get(BUS_MARK) is None:
    runtime = tempfile.mkdtemp(prefix="tumblet-reader-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **{BUS_MARK: runtime})
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    os.execvpe("dbus-run-session",
               ["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__)]
               + sys.argv[1:], env)

sys.path.insert(0, os.path.join(HERE, "x11"))
import unittest  # noqa: E402

import reader  # noqa: E402
from reader import (GLib, applications, checked, children, extents, pump, pyatspi,  # noqa: E402
                    role, start_accessibility_bus, text_of, tree)

from arguments import unittest_argv  # noqa: E402
from boards import BOARDS, as_angles  # noqa: E402
from game_case import GameCase  # noqa: E402
from layout import ABOUT_KEYS, CELL, HELP_MENU, MENU_BAR, SETTINGS_MENU, SPOTS  # noqa: E402
from layout import board_keys, cell_point  # noqa: E402
from rules import default_board, play  # noqa: E402
from xsession import DEADLINE  # noqa: E402

TITLE = "Tumblet v0.6a (Linux)"
DIRECTIONS = {0: "up", 90: "right", 180: "down", 270: "left"}
ABOUT_TEXT = "Tumblet\nVersion 0.6a\nNorvik"
WIN_TEXT = "You have won!"
EVENTS = ["object:state-changed:checked", "object:text-changed:insert",
          "object:property-change:accessible-name",
          "object:property-change:accessible-description", "object:state-changed:showing"]
GOAL = "Turn every arrow down to win."


def cell_name(board, column, row):
    angle = board[column][row]
    return "Row %d, column %d: arrow %s, %s" % (row + 1, column + 1, DIRECTIONS[angle],
                                                 "green" if angle == 180 else "red")


def names_of(board):
    """The 36 names a reader should find, row by row."""
    return [cell_name(board, column, row) for row in range(6) for column in range(6)]


class Reader(GameCase):
    """The game under a window manager, with a reader's view of it."""
    env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def setUp(self):
        reader.quiet()
        self.events = []
        super().setUp()
        try:
            self.app = self.wait(self.find_app, "the game on the accessibility bus")
        except TimeoutError:
            raise AssertionError("the game (pid %d) is not among the applications %s; its "
                                 "stderr: %s" % (self.game.pid, applications(),
                                                 self.game.errors())) from None
        reader.read_afresh(self.app)
        self.frame = self.wait(lambda: next((kid for kid in children(self.app)
                                             if role(kid) == "frame"), None), "the frame")
        parts = children(self.frame)
        self.board = next(kid for kid in parts if role(kid) == "table"
                          and kid.name.startswith("Board: "))
        self.buttons = [kid for kid in parts if role(kid) == "radio button"]
        self.count = next(kid for kid in parts if role(kid) == "label"
                          and kid.name == "Moves")
        self.plain_description = self.board.description
        pyatspi.Registry.registerEventListener(self.heard, *EVENTS)
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.heard, *EVENTS)

    def find_app(self):
        return next((app for app, pid in applications() if pid == self.game.pid), None)

    def heard(self, event):
        try:
            if event.source.get_process_id() == self.game.pid:
                self.events.append((event.type, event.source.name, event.detail1))
        except GLib.Error:
            pass  # the source went while the event travelled

    def wait(self, condition, what, seconds=DEADLINE):
        def check():
            pump()
            return condition()
        return self.x.wait_for(check, seconds, what)

    def heard_of(self, kind, name=""):
        """The events of a kind heard so far, from sources whose name starts with name."""
        return [e for e in self.events if e[0].startswith(kind) and e[1].startswith(name)]

    def cells(self):
        return children(self.board)

    def notices(self):
        """The words of every notice that has shown so far, in order."""
        return [e[1] for e in self.heard_of("object:state-changed:showing") if e[2] == 1]

    def cell_names(self):
        return [cell.name for cell in self.cells()]

    def assertCells(self, board):
        """Once the game has settled, every cell is named as the rules say, and placed where
        it is drawn in the window."""
        def names():
            pump()
            return self.cell_names()
        self.assertEqual(self.game.settled(names), names_of(board))
        left, top = self.game.origin()
        cells = self.cells()
        for row in range(6):
            for column in range(6):
                self.assertEqual(extents(cells[6 * row + column]),
                                 (left + CELL * column, top + MENU_BAR + CELL * row, CELL, CELL),
                                 cell_name(board, column, row))

    def dump(self, when):
        if os.environ.get("TUMBLET_READER_DUMP"):
            print("\n--- what a reader sees %s ---\n%s" % (when, "\n".join(tree(self.app))),
                  file=sys.stderr)

    def test_the_window_is_a_frame_with_eight_radio_buttons_and_a_count_to_read(self):
        self.assertEqual(self.frame.name, TITLE)
        self.assertEqual([b.name for b in self.buttons],
                         ["Level %d" % n for n in range(1, 9)])
        self.assertEqual([checked(b) for b in self.buttons], [True] + [False] * 7)
        self.assertEqual(text_of(self.count), "0")
        self.dump("at the start")
        for level in (3, 8, 2):
            self.game.choose_level(level)
            expected = [n == level for n in range(1, 9)]
            self.wait(lambda: [checked(b) for b in self.buttons] == expected,
                      "level %d alone checked" % level)
            self.wait(lambda: ("object:state-changed:checked", "Level %d" % level, 1)
                      in self.events, "the event that level %d is checked" % level)
        # A press is played where the pointer is when the game takes it, so each click is
        # seen through before the pointer moves on.
        board = default_board()
        for n, (column, row) in enumerate([(1, 5), (4, 2), (0, 0)]):
            play(board, 2, column, row)
            self.game.click_cell(column, row, SPOTS[n])
            self.wait(lambda: text_of(self.count) == str(n + 1), "the count to read %d" % n)
            self.assertCells(board)
        self.wait(lambda: len(self.heard_of("object:text-changed:insert", "Moves")) >= 3,
                  "the count's change events")

    def test_the_board_is_a_table_named_with_how_the_game_stands(self):
        self.assertEqual(self.board.name, "Board: Default, level 1, 0 moves, 0 of 36 arrows "
                                          "down. " + GOAL)
        self.assertTrue(self.board.description.startswith(GOAL), self.board.description)
        table = self.board.queryTable()
        self.assertEqual((table.nRows, table.nColumns), (6, 6))
        self.game.open_menu(SETTINGS_MENU, board_keys(1))  # Border: 20 cells down
        self.game.choose_level(3)
        self.game.click_cell(2, 1)
        board = as_angles(BOARDS[1])
        play(board, 3, 2, 1)
        self.assertCells(board)
        down = sum(angle == 180 for column in board for angle in column)
        self.wait(lambda: self.board.name == "Board: Border, level 3, 1 move, %d of 36 arrows "
                                             "down. %s" % (down, GOAL), "the board's new name")

    def test_menu_items_offer_their_shortcuts_as_readers_take_them(self):
        def items(node):
            for kid in children(node):
                if role(kid) == "menu item" and kid.name in ("New", "Quit", "About..."):
                    yield kid
                yield from items(kid)
        found = {item.name: item.queryAction().getKeyBinding(0) for item in items(self.app)}
        # Mnemonic, the path through the menus, and the shortcut, as GTK writes it.
        self.assertEqual(found, {"New": ";;<Control>n", "Quit": ";;<Control>q",
                                 "About...": ""})

    def test_a_move_made_with_the_pointer_is_told_wherever_the_focus_is(self):
        self.game.choose_level(2)  # the focus stays on the level buttons
        self.wait(lambda: "New game: Default, level 2." in self.notices(), "the new game")
        self.game.click_cell(3, 4)
        board = default_board()
        play(board, 2, 3, 4)
        self.assertCells(board)
        self.wait(lambda: any(words.startswith("Move 1, ") for words in self.notices()),
                  "the move's notice")
        told = [words for words in self.notices() if words.startswith("Move")]
        self.assertEqual(told, ["Move 1, 2 cells turned: Row 4, column 4: arrow right, red; "
                                "Row 4, column 5: arrow right, red."])

    def test_every_cell_reads_as_the_rules_say_after_clicks_at_level_four(self):
        self.assertCells(default_board())
        self.game.choose_level(4)
        board = default_board()
        for n, (column, row) in enumerate([(2, 5), (0, 3), (5, 5), (3, 4), (2, 5)]):
            play(board, 4, column, row)
            self.game.click_cell(column, row, SPOTS[n % len(SPOTS)])
            self.assertCells(board)
        self.assertBoard(board)  # and the pixels agree
        # Every cell that reads differently now told a listener so.
        heard = {e[1] for e in self.heard_of("object:property-change:accessible-name")}
        changed = set(names_of(board)) - set(names_of(default_board()))
        self.assertTrue(changed)
        self.assertEqual(changed - heard, set())

    def test_a_pointer_click_at_a_cells_centre_plays_that_cell(self):
        self.game.choose_level(2)
        board = default_board()
        for column, row in [(3, 4), (0, 5), (5, 1), (3, 4)]:
            cell = next(c for c in self.cells()
                        if c.name.startswith("Row %d, column %d:" % (row + 1, column + 1)))
            x, y, width, height = extents(cell)
            self.game.screen_clicks([(x + width // 2, y + height // 2)])
            play(board, 2, column, row)
            self.assertCells(board)

    def test_the_about_box_is_read_while_it_shows_and_goes_with_the_next_press(self):
        self.game.open_menu(HELP_MENU, ABOUT_KEYS)
        self.wait(lambda: self.board.description == ABOUT_TEXT, "the About text")
        self.x.wait_for(self.game.about_shown, what="the About box")
        self.wait(lambda: self.heard_of("object:property-change:accessible-description"),
                  "the description's change event")
        self.game.click(100, 100)
        self.wait(lambda: self.board.description == self.plain_description,
                  "the board's own description again")
        self.assertCells(default_board())  # the press played no turn

    def test_the_win_message_is_read_after_a_win_until_the_board_is_drawn_over_it(self):
        self.game.open_menu(SETTINGS_MENU, board_keys(11))
        board = as_angles(BOARDS[11])
        self.assertCells(board)
        # Rows 0, 2 and 4 point down: two clicks on each turns the cell below it down too.
        for column in range(6):
            for row in (0, 2, 4):
                self.assertEqual(self.board.description, self.plain_description)
                play(board, 1, column, row)
                play(board, 1, column, row)
                self.game.clicks([cell_point(column, row, SPOTS[0]),
                                  cell_point(column, row, SPOTS[2])])
                self.assertCells(board)
        self.assertTrue(all(a == 180 for c in board for a in c))
        self.wait(lambda: self.board.description == WIN_TEXT, "the win message")
        self.dump("after a win")
        # The About box is drawn over the message, and the press that clears it redraws the
        # board over both.
        self.game.open_menu(HELP_MENU, ABOUT_KEYS)
        self.wait(lambda: self.board.description == ABOUT_TEXT, "the About text")
        self.game.click(100, 100)
        self.wait(lambda: self.board.description == self.plain_description,
                  "the board's own description again")
        self.assertCells(board)


def main():
    launcher = start_accessibility_bus()
    try:
        program = unittest.main(argv=unittest_argv(), verbosity=2, exit=False)
    finally:
        launcher.terminate()
        launcher.wait()
        shutil.rmtree(os.environ[BUS_MARK], ignore_errors=True)
    sys.exit(not program.result.wasSuccessful())


if __name__ == "__main__":
    main()
