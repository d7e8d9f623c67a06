"""An independent model of a click's chain of quarter turns, to predict what the game shows."""

STEP = {0: (0, -1), 90: (1, 0), 180: (0, 1), 270: (-1, 0)}


def play_turns(board, level, column, row):
    """board[column][row] of angles; returns the quarter turns in the order they happen, each as
    (column, row, the angle it leaves). Row 6 reads as pointing up."""
    angle = board[column][row] if row < 6 else 0
    turns = []
    for _ in range(level):
        dx, dy = STEP[angle]
        column, row = column + dx, row + dy
        if not (0 <= column < 6 and 0 <= row < 6):
            break
        board[column][row] = (board[column][row] + 90) % 360
        angle = board[column][row]
        turns.append((column, row, angle))
    return turns


def play(board, level, column, row):
    """As play_turns, but returns how many quarter turns were made."""
    return len(play_turns(board, level, column, row))


def default_board():
    return [[0] * 6 for _ in range(6)]
