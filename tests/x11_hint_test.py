#!/usr/bin/env python3
"""The hint on the running tumblet, by keys alone: H puts the board's cursor on the next move
and Space plays it, again and again, until the game is won, in as many moves as the solver's
record says for that start. Each move is seen through in the window's pixels against the
rules' model before the next key; nothing waits on a fixed pause."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "x11"))
import unittest  # noqa: E402

from arguments import ASSETS, BINARY, main  # noqa: E402
from boards import BOARDS, as_angles  # noqa: E402
from game import GameAssertions, game_session  # noqa: E402
from layout import LABEL_BOX, SETTINGS_MENU, board_keys  # noqa: E402
from record import recorded_win  # noqa: E402
from rules import play  # noqa: E402

# (layout, level): several boards at levels 1, 3, 5 and 8.
STARTS = [(1, 1), (1, 3), (0, 5), (11, 5), (0, 8), (11, 8)]
LABEL_X, LABEL_Y, LABEL_W, LABEL_H = LABEL_BOX


def framed_cells(board):
    """The cells that show none of the resting looks: under the cursor's frame."""
    return [(column, row) for column in range(6) for row in range(6)
            if board[column][row] is None]


def won(board):
    return all(angle == 180 for column in board for angle in column)


class HintOnX(GameAssertions, unittest.TestCase):
    def deal(self, game, layout, level):
        """The board from the Settings menu, then the level from the focused level buttons:
        the arrow keys go round them and Space chooses."""
        game.open_menu(SETTINGS_MENU, board_keys(layout))
        game.key(*(["Down"] * (level - 1) + ["space"]))
        board = as_angles(BOARDS[layout])
        self.assertBoard(board, game)
        return board

    @staticmethod
    def board_and_label(game):
        """The board and the move count's pixels, from one picture."""
        picture = game.grab()
        label = [game.inner_pixel(LABEL_X + i, LABEL_Y + j, picture)
                 for j in range(LABEL_H) for i in range(LABEL_W)]
        return game.board(picture), label

    def win_by_hints(self, game, layout, level):
        """H, then Space with the next H typed at once: each hint after the first comes at
        once, so the pair is seen through as one, the board played as the model says with the
        cursor framed on the next hint, and the count moved on."""
        board = self.deal(game, layout, level)
        expected = len(recorded_win(layout, level).moves)
        game.key("h")
        shown, label = game.settled(lambda: self.board_and_label(game))
        moves = 0
        while not won(board):
            self.assertLess(moves, expected, "won in no more moves than the record's")
            framed = framed_cells(shown)
            self.assertEqual(len(framed), 1, "one cell framed after move %d" % moves)
            self.assertNotEqual(play(board, level, *framed[0]), 0, "the hint turns a cell")
            game.key("space", "h")
            moves += 1
            shown, counted = game.settled(lambda: self.board_and_label(game))
            self.assertNotEqual(counted, label, "the count moved on at move %d" % moves)
            label = counted
            if not won(board):
                readable = [[angle if (column, row) not in framed_cells(shown) else None
                             for row, angle in enumerate(angles)]
                            for column, angles in enumerate(board)]
                self.assertEqual(shown, readable, "the board after move %d" % moves)
        self.assertEqual(moves, expected)
        # The win message lies over the board, and neither a hint nor a press changes it.
        picture = game.settled(game.grab)
        game.key("h", "space")
        self.assertTrue(game.settled(game.grab) == picture, "nothing changes after the win")

    def test_h_and_space_again_and_again_win_each_start_in_the_records_moves(self):
        for layout, level in STARTS:
            with self.subTest(layout=layout, level=level):
                with game_session(BINARY, ASSETS, window_manager=True) as game:
                    self.win_by_hints(game, layout, level)


if __name__ == "__main__":
    main()
