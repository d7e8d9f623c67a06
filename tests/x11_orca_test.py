#!/usr/bin/python3
"""A blind player's game, heard through a real screen reader: Orca on the game's X server.

The board is reached, moved over and played by keys alone, and each kind of step is checked in
what Orca said (its debug output), and the board in the window's pixels against the rules'
model: quick bursts of presses too, which Orca hears in order up to the real count however it
thins out speech that queues up; the board entered as a table with its goal; new games, the
board's edge, the level buttons' arrows, the menus' shortcuts, and moves made with the mouse.
The boxes over the board, an undo and a hint are heard from a level button's focus as well.
Every wait is on what Orca writes or the window shows, up to a generous deadline.

Runs with Debian's own Python, which has Orca and pyatspi. The script starts itself again
inside a private session bus, with a runtime folder and a home of its own, so that nothing of
the desktop it runs on is read or changed."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BUS_MARK = "TUMBLET_ORCA_BUS"

if __name__ == "__main__" and os.environ.get(BUS_MARK) is None:
    runtime = tempfile.mkdtemp(prefix="tumblet-orca-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **{BUS_MARK: runtime})
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS",
                 "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
        env.pop(name, None)
    os.execvpe("dbus-run-session",
               ["dbus-run-session", "--", "/usr/bin/python3", os.path.abspath(__file__)]
               + sys.argv[1:], env)

sys.path.insert(0, os.path.join(HERE, "x11"))
import unittest  # noqa: E402

from arguments import ASSETS, BINARY, unittest_argv  # noqa: E402
from boards import BOARDS, as_angles  # noqa: E402
from game import Game, GameAssertions  # noqa: E402
from record import recorded_win  # noqa: E402
from rules import default_board, play_turns  # noqa: E402
from screen_reader import Orca, start_accessibility_bus  # noqa: E402
from xsession import DEADLINE, XSession  # noqa: E402

DIRECTIONS = {0: "up", 90: "right", 180: "down", 270: "left"}
LINES_HORIZONTAL_II = 11
# From the menu bar that Alt opens: Settings, its Boards submenu, then down to the board.
BOARD_STEPS = [(["Right"], "Settings"), (["Down"], "Boards"), (["Right"], "Default"),
               (["Down"] * LINES_HORIZONTAL_II, "Lines horizontal II")]
ABOUT_STEPS = [(["Right", "Right"], "Help"), (["Down"], "How to play"), (["Down"], "About")]
ARROWS = {(0, -1): "Up", (0, 1): "Down", (-1, 0): "Left", (1, 0): "Right"}
GOAL = "Turn every arrow down to win."
# A move's report, "Move 7, ..." alone or "Moves 3 to 10, ..." for a burst told together.
REPORT = re.compile(r"\bMoves? (\d+)(?: to (\d+))?, ")


def arrow_words(angle):
    return "arrow %s, %s" % (DIRECTIONS[angle], "green" if angle == 180 else "red")


def cell_name(board, column, row):
    return "Row %d, column %d: %s" % (row + 1, column + 1, arrow_words(board[column][row]))


def step_words(step, move, before, after):
    """What the game tells a reader an undo or a redo did: the cells whose arrows differ,
    row by row, with their arrows now."""
    cells = ["Row %d, column %d: %s" % (row + 1, column + 1, arrow_words(after[column][row]))
             for row in range(6) for column in range(6)
             if before[column][row] != after[column][row]]
    words = "%s: move %d, " % (step, move)
    if not cells:
        return words + "no cell changed."
    return words + "%d %s changed: %s." % (len(cells), "cell" if len(cells) == 1 else "cells",
                                           "; ".join(cells))


def turn_words(turns, after, move):
    """What the game tells a reader a move did: its turns in the order they happened, a cell
    the chain comes back to told again at each of its turns."""
    told, cells = set(), []
    for column, row, angle in turns:
        cells.append("Row %d, column %d%s: %s" % (row + 1, column + 1,
                                                  " again" if (column, row) in told else "",
                                                  arrow_words(angle)))
        told.add((column, row))
    if not turns:
        words = "Move %d, no cell turned." % move
    elif len(told) == len(turns):
        words = "Move %d, %d %s turned: %s." % (move, len(turns),
                                              "cell" if len(turns) == 1 else "cells",
                                              "; ".join(cells))
    else:
        words = "Move %d, %d turns of %d cells: %s." % (move, len(turns), len(told),
                                                       "; ".join(cells))
    if all(angle == 180 for column in after for angle in column):
        words += " You have won!"
    return words


def reported_moves(said):
    """The moves the reports in what was said account for, in the order they were told."""
    moves = []
    for match in REPORT.finditer(said):
        first = int(match.group(1))
        moves += range(first, int(match.group(2) or first) + 1)
    return moves


# Read by a reader's client of its own, as an assistive tool that cannot move the pointer
# would: the board as a table, and a press of one cell through its action.
TABLE_AND_PRESS = """
import sys
import pyatspi
pid, row, column = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
app = next(a for a in pyatspi.Registry.getDesktop(0) if a.get_process_id() == pid)
frame = next(k for k in app if k.getRoleName() == "frame")
board = next(k for k in frame if k.name.startswith("Board: "))
table = board.queryTable()
cell = table.getAccessibleAt(row, column)
action = cell.queryAction()
print(table.nRows, table.nColumns, cell.name, action.getName(0), sep="|")
action.doAction(0)
"""


class OrcaCase(GameAssertions, unittest.TestCase):
    """A session of its own with Orca's accessibility bus; Orca and the game are started by
    each test, in the order it needs."""

    def setUp(self):
        home = tempfile.mkdtemp(prefix="home-", dir=os.environ[BUS_MARK])
        self.addCleanup(shutil.rmtree, home, ignore_errors=True)
        self.x = self.enterContext(XSession(window_manager=True))
        self.orca = Orca(self.x, home)
        launcher = start_accessibility_bus(self.orca.env)
        self.addCleanup(launcher.wait)
        self.addCleanup(launcher.terminate)
        self.addCleanup(self.orca.stop)
        self.game = None

    def start_game(self):
        # No variable tells the game to join the accessibility bus: it finds it by itself.
        self.game = self.enterContext(Game(self.x, BINARY, ASSETS, env=self.orca.env))
        self.game.show()
        return self.game

    def say_after(self, keys, words, what, seconds=DEADLINE):
        """Types the keys and waits for Orca to have said the words since."""
        self.orca.mark()
        self.game.key(*keys)
        return self.orca.wait_said(lambda said: words in said, what, seconds)

    def open_menu_bar(self):
        """Alt alone opens the menu bar. Qt forgets a pressed Alt at any event that comes between
        its press and its release (the window's activation finishing, the pointer), so an Alt
        that went unheeded is pressed again, after an Escape that leaves any menu half open.
        Each try waits long enough that a busy machine's late "File" is not taken for the next
        try's: the Escape would have shut the bar it speaks of."""
        for attempt in range(3):
            try:
                return self.say_after(["Escape", "alt"] if attempt else ["alt"], "File",
                                      "the menu bar", seconds=30)
            except AssertionError:
                if attempt == 2:
                    raise
        return None

    def move_cursor(self, board, cursor, to):
        """Walks the cursor along the arrows, hearing each cell it reaches."""
        while cursor != to:
            step = (0, (to[1] > cursor[1]) - (to[1] < cursor[1])) if cursor[1] != to[1] \
                else ((to[0] > cursor[0]) - (to[0] < cursor[0]), 0)
            cursor = (cursor[0] + step[0], cursor[1] + step[1])
            self.say_after([ARROWS[step]], cell_name(board, *cursor),
                           "the cell the cursor reached, %s" % (cursor,))
        return cursor

    def assertBoardWithTheFocusAway(self, board, cursor):
        """The pixels of the board against the model, read with the focus on Level 1 so that no
        cursor frame is drawn; the focus then comes back to the cursor, where it was."""
        self.say_after(["Tab"], "Level 1", "the focus on Level 1")
        self.assertBoard(board)
        self.say_after(["shift+Tab"], cell_name(board, *cursor), "the cursor's cell again")


class ScreenReader(OrcaCase):
    def test_keys_alone_win_a_game_that_orca_speaks_step_by_step(self):
        self.orca.start()
        game = self.start_game()
        self.orca.wait_said(lambda said: "Level 1" in said, "the level button that has the focus")
        # The board through the menus, by keys, each step heard before the next.
        self.open_menu_bar()
        for keys, words in BOARD_STEPS:
            self.say_after(keys, words, "the menu entry %r" % words)
        game.key("Return")
        board = as_angles(BOARDS[LINES_HORIZONTAL_II])
        self.assertBoard(board)
        # The board is the tab stop before Level 1; its cursor starts on the first cell.
        self.say_after(["shift+Tab"], cell_name(board, 0, 0), "the first cell, focused")
        # The About box, opened from the menus and cleared by the next press, which plays nothing.
        self.open_menu_bar()
        for keys, words in ABOUT_STEPS:
            self.say_after(keys, words, "the menu entry %r" % words)
        self.say_after(["Return"], "About: Tumblet, Version 0.6a, Norvik", "the About box's words")
        self.x.wait_for(game.about_shown, what="the About box")
        self.say_after(["space"], "About box closed", "the About box going")
        # Rows 0, 2 and 4 point down: two presses on each of their cells turn the cell below
        # it down too. Column by column, down one and up the next.
        cursor, move = (0, 0), 0
        for column in range(6):
            rows = (0, 2, 4) if column % 2 == 0 else (4, 2, 0)
            for row in rows:
                cursor = self.move_cursor(board, cursor, (column, row))
                for _ in range(2):
                    if move in (18, 35):
                        self.assertBoardWithTheFocusAway(board, cursor)
                    turns = play_turns(board, 1, column, row)
                    move += 1
                    self.say_after(["space"], turn_words(turns, board, move),
                                   "what move %d did" % move)
        self.assertTrue(all(angle == 180 for c in board for angle in c))
        # The win holds: a press plays nothing more, and the count stays.
        label = game.label()
        self.orca.mark()
        game.key("space", "Left")
        self.orca.wait_said(lambda said: cell_name(board, 4, 0) in said, "the cell to the left")
        self.assertNotIn("Move", "\n".join(self.orca.since_mark()))
        self.assertEqual(game.label(), label)
        # Orca's speech went through speech-dispatcher to its module.
        self.assertTrue(any("You have won!" in line for line in self.orca.utterances()),
                        self.orca.utterances()[-5:])

    def test_a_reader_started_after_the_game_hears_it_and_presses_a_cell(self):
        game = self.start_game()
        self.assertBoard(default_board(), game)
        self.orca.start()
        board = default_board()
        self.say_after(["shift+Tab"], cell_name(board, 0, 0), "the first cell, focused")
        self.say_after(["Down"], cell_name(board, 0, 1), "the cell below")
        turns = play_turns(board, 1, 0, 1)
        self.say_after(["Return"], turn_words(turns, board, 1), "what the move did")
        # A press through the cell's action plays it as a click would, and the cursor goes
        # there.
        self.orca.mark()
        before = [list(c) for c in board]
        turns = play_turns(board, 1, 3, 4)
        read = subprocess.run(["/usr/bin/python3", "-c", TABLE_AND_PRESS, str(game.pid), "4", "3"],
                              env=self.orca.env, capture_output=True, text=True, timeout=DEADLINE)
        self.assertEqual(read.returncode, 0, read.stderr)
        self.assertEqual(read.stdout.strip().split("|"),
                         ["6", "6", cell_name(before, 3, 4), "Press"])
        self.orca.wait_said(lambda said: turn_words(turns, board, 2) in said,
                            "what the pressed cell's move did")
        # Keys typed in one go, most of them while a turn is still being drawn, are played
        # afterwards in the order they came.
        third = [list(c) for c in board]
        third_turns = play_turns(third, 1, 2, 4)
        fourth = [list(c) for c in third]
        fourth_turns = play_turns(fourth, 1, 2, 3)
        self.orca.mark()
        game.key("Left", "space", "Up", "space")
        said = self.orca.wait_said(lambda said: turn_words(fourth_turns, fourth, 4) in said,
                                   "what the fourth move did")
        self.assertLess(said.index(turn_words(third_turns, third, 3)),
                        said.index(turn_words(fourth_turns, fourth, 4)))
        self.assertBoardWithTheFocusAway(fourth, (2, 3))

    def test_the_boxes_and_an_undo_are_heard_wherever_the_focus_is(self):
        self.orca.start()
        game = self.start_game()
        self.orca.wait_said(lambda said: "Level 1" in said, "the level button that has the focus")
        # The About box from the menus: once they close the focus is back on Level 1, and the
        # box's words are heard all the same. Escape, from there, clears it.
        self.open_menu_bar()
        for keys, words in ABOUT_STEPS:
            self.say_after(keys, words, "the menu entry %r" % words)
        self.say_after(["Return"], "About: Tumblet, Version 0.6a, Norvik", "the About box's words")
        self.x.wait_for(game.about_shown, what="the About box")
        self.say_after(["Escape"], "About box closed", "the About box going")
        self.assertBoard(default_board())
        # How to play by its key, from the same focus.
        self.say_after(["F1"], "How to play: A click follows the cell's arrow",
                       "How to play's words")
        self.x.wait_for(game.how_to_play_shown, what="How to play")
        self.say_after(["Escape"], "How to play closed", "How to play going")
        # A move played on the board, then undone and redone from Level 1.
        board = default_board()
        self.say_after(["shift+Tab"], cell_name(board, 0, 0), "the first cell, focused")
        self.say_after(["Down"], cell_name(board, 0, 1), "the cell below")
        before = [list(c) for c in board]
        turns = play_turns(board, 1, 0, 1)
        self.say_after(["space"], turn_words(turns, board, 1), "what the move did")
        self.say_after(["Tab"], "Level 1", "the focus on Level 1")
        self.say_after(["ctrl+z"], step_words("Undone", 1, board, before), "the undo")
        self.assertBoard(before)
        self.say_after(["ctrl+shift+z"], step_words("Redone", 1, before, board), "the redo")
        self.assertBoard(board)


class QuickPlay(OrcaCase):
    """Orca first, then the game, with the board's cursor on column 1, row 2, whose arrow points
    up into the first cell: every press there turns that one cell a quarter."""

    def setUp(self):
        super().setUp()
        self.orca.start()
        self.start_game()
        self.orca.wait_said(lambda said: "Level 1" in said, "the focused level button")
        self.say_after(["shift+Tab"], cell_name(default_board(), 0, 0), "the first cell")
        self.say_after(["Down"], cell_name(default_board(), 0, 1), "the cell below it")

    def burst(self, presses):
        """Presses typed 40 ms apart, far faster than their turns are drawn: what Orca said of
        them once the last was told and the game has settled, and the board they left."""
        self.orca.mark()
        self.game.key(*["space"] * presses)
        self.orca.wait_said(lambda said: presses in reported_moves(said),
                            "the report of move %d" % presses)
        said = self.game.settled(lambda: "\n".join(self.orca.since_mark()))
        board = default_board()
        for _ in range(presses):
            play_turns(board, 1, 0, 1)
        self.assertBoardWithTheFocusAway(board, (0, 1))
        return said, board

    def test_ten_quick_presses_are_heard_in_order_ending_at_the_real_count(self):
        said, _ = self.burst(10)
        self.assertEqual(reported_moves(said), list(range(1, 11)), said)

    def test_fifty_quick_presses_end_with_a_report_of_the_real_count(self):
        said, board = self.burst(50)
        self.assertEqual(reported_moves(said), list(range(1, 51)), said)
        last = list(REPORT.finditer(said))[-1]
        self.assertEqual(int(last.group(2) or last.group(1)), 50)
        self.assertIn(cell_name(board, 0, 0), said[last.start():], "the first cell as it is")

    def test_cursor_keys_typed_during_a_turn_are_heard_where_the_cursor_ends(self):
        board = default_board()
        turns = play_turns(board, 1, 0, 1)
        self.orca.mark()
        self.game.key("space", "Right", "Right")
        self.orca.wait_said(lambda said: turn_words(turns, board, 1)[:-1] in said
                            and cell_name(board, 2, 1) in said, "the move and the cursor's cell")


class Furniture(OrcaCase):
    """What the player hears of the board's table, new games, the level buttons, the menus and
    the mouse, with Orca started first."""

    def setUp(self):
        super().setUp()
        self.orca.start()
        self.start_game()
        self.orca.wait_said(lambda said: "Level 1" in said, "the focused level button")

    def test_the_board_is_entered_as_a_table_with_its_goal_and_its_edges_are_heard(self):
        board = default_board()
        said = self.say_after(["shift+Tab"], cell_name(board, 0, 0), "the first cell")
        self.assertIn("table with 6 rows 6 columns", said)
        self.assertIn("Board: Default, level 1, 0 moves, 0 of 36 arrows down. " + GOAL, said)
        self.say_after(["Up"], "Top edge.", "the top edge")
        self.say_after(["Home"], "Left edge.", "the left edge")
        turns = play_turns(board, 1, 0, 0)  # its arrow points off the board
        self.say_after(["space"], turn_words(turns, board, 1), "the move")
        self.say_after(["s"], "Default, level 1, 1 move, 0 of 36 arrows down.", "the status")

    def test_new_games_are_confirmed_and_the_level_buttons_keep_the_arrow_keys(self):
        # Up on Level 1 goes round to Level 8, never into the board.
        said = self.say_after(["Up"], "Level 8", "the last level button")
        self.assertNotIn("Row ", said)
        self.say_after(["space"], "New game: Default, level 8.", "the new game at level 8")
        self.say_after(["Down"], "Level 1", "round to the first level button")
        self.say_after(["ctrl+n"], "New game: Default, level 8.", "Control+N's new game")
        # The menu item says its shortcut, and the item deals a new game too.
        self.open_menu_bar()
        self.say_after(["Down"], "New Ctrl+N", "the New item with its shortcut")
        self.say_after(["Return"], "New game: Default, level 8.", "the New item's new game")
        self.open_menu_bar()
        for keys, words in BOARD_STEPS[:3]:
            self.say_after(keys, words, "the menu entry %r" % words)
        self.say_after(["Down", "Return"], "New game: Border, level 8.", "the board's new game")

    def test_a_hint_is_heard_from_a_level_button_after_the_cell_it_focuses(self):
        board = default_board()
        moves = recorded_win(0, 1).moves

        def hint(step):
            column, row = moves[step]
            return "Hint: row %d, column %d, %d moves to win." % (row + 1, column + 1,
                                                               len(moves) - step)
        said = self.say_after(["h"], hint(0), "the hint")
        cell = cell_name(board, *moves[0])
        self.assertIn(cell, said, "the board's focus on the hinted cell")
        self.assertLess(said.index(cell), said.index(hint(0)), "the cell, then the hint")
        # Space plays the hinted cell, and the next hint is one move nearer the win.
        turns = play_turns(board, 1, *moves[0])
        self.say_after(["space"], turn_words(turns, board, 1), "the hinted move")
        self.say_after(["h"], hint(1), "the next hint")

    def test_a_move_made_with_the_mouse_is_heard_with_the_focus_on_a_level_button(self):
        board = default_board()
        turns = play_turns(board, 1, 3, 4)
        self.orca.mark()
        self.game.click_cell(3, 4)
        self.orca.wait_said(lambda said: turn_words(turns, board, 1) in said, "the mouse's move")
        self.assertBoard(board)


def main():
    try:
        program = unittest.main(argv=unittest_argv(), verbosity=2, exit=False)
    finally:
        shutil.rmtree(os.environ[BUS_MARK], ignore_errors=True)
    sys.exit(not program.result.wasSuccessful())


if __name__ == "__main__":
    main()
