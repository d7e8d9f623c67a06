"""Where the tests click and read in the game's window: the one place for its geometry."""

MENU_BAR = 20  # the menu bar's height; inner-area coordinates start below it
CELL = 32

# Menu titles as the default font lays them out, in window coordinates (menu bar included).
FILE_MENU, SETTINGS_MENU, HELP_MENU = (20, 10), (70, 10), (122, 10)

# Keys that go from a freshly opened menu to one of its items and choose it. Down goes to the
# first item that can be chosen, skipping greyed ones, and Up to the last: Quit and About are
# reached from the bottom, whatever is greyed above them.
NEW_KEYS = ["Down", "Return"]
QUIT_KEYS = ["Up", "Return"]
HOW_TO_PLAY_KEYS = ["Down", "Return"]
ABOUT_KEYS = ["Up", "Return"]
# With moves to undo, Undo is the item after New; with none, it is greyed and Down passes it by.
UNDO_KEYS = ["Down", "Down", "Return"]


def board_keys(index):
    """From the Settings menu down to "Boards", into the submenu, then down to board index
    (the submenu's separators are skipped by the keys)."""
    return ["Down", "Right"] + ["Down"] * index + ["Return"]


# The level buttons, in inner-area coordinates: on their captions, right of the markers at x 222.
LEVEL_X = 228
LEVEL_Y = [65 + 15 * k for k in range(8)]


def level_button(level):
    return LEVEL_X, LEVEL_Y[level - 1]


# The move count's label, inner-area (x, y, width, height).
LABEL_BOX = (222, 15, 40, 20)

# The About box: its frame's corners and a pixel of its white panel, inner-area coordinates.
ABOUT_FRAME_TOP_LEFT, ABOUT_FRAME_BOTTOM_RIGHT, ABOUT_PANEL = (47, 52), (176, 123), (48, 53)
# How to play, the same way: it covers the board but for a rim of two pixels.
HOW_TO_PLAY_FRAME_TOP_LEFT, HOW_TO_PLAY_FRAME_BOTTOM_RIGHT, HOW_TO_PLAY_PANEL = \
    (2, 2), (189, 189), (3, 3)
HOW_TO_PLAY_LINES = 12

# Places inside a cell far enough apart (more than Qt's double-click distance of 5 pixels)
# that two presses at different ones never pair into a double click, however fast.
SPOTS = [(4, 4), (16, 16), (27, 27), (27, 4), (4, 27)]
# Presses nearer than this to the one before and sooner than DOUBLE_CLICK_SECONDS after it
# would pair: Qt's default double-click distance and interval, with room to spare.
DOUBLE_CLICK_DISTANCE = 6
DOUBLE_CLICK_SECONDS = 0.45


CELL_SPOT = (12, 20)  # where a click on a cell lands unless a test picks a spot


def cell_point(column, row, spot=CELL_SPOT):
    """Inner-area coordinates of a spot in a cell."""
    return CELL * column + spot[0], CELL * row + spot[1]
