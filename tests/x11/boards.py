"""The twelve boards the game deals, as the tests expect to see them."""

# The twelve boards in menu order, rows from the top: X solved (down), dot up.
BOARDS = [
    ["......"] * 6,
    ["XXXXXX", "X....X", "X....X", "X....X", "X....X", "XXXXXX"],
    ["......", "......", "..XX..", "..XX..", "......", "......"],
    ["..XX..", ".X..X.", "X....X", "X....X", ".X..X.", "..XX.."],
    ["..XX..", "..XX..", "XXXXXX", "XXXXXX", "..XX..", "..XX.."],
    ["X....X", ".X..X.", "..XX..", "..XX..", ".X..X.", "X....X"],
    [".X.X.X", "X.X.X."] * 3,
    ["X.X.X.", ".X.X.X"] * 3,
    [".X.X.X"] * 6,
    ["X.X.X."] * 6,
    ["......", "XXXXXX"] * 3,
    ["XXXXXX", "......"] * 3,
]


def as_angles(rows):
    return [[180 if rows[r][c] == "X" else 0 for r in range(6)] for c in range(6)]
