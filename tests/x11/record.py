"""The solver's record of the 96 starts, as the game is built with it (game/hint_record.inc):
for each layout and level, the clicks of the shortest win known from its start."""
import collections
import os
import re

RECORD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "game",
                      "hint_record.inc")
# {layout, level, length, bound, optimal, "clicks"}, each click a column digit and a row digit.
ENTRY = re.compile(r'\{(\d+), (\d+), (\d+), (\d+), (true|false), "(\d*)"\}')

RecordedWin = collections.namedtuple("RecordedWin", "layout level moves")


def recorded_win(layout, level):
    """The recorded win from the start of the layout at the level: its clicks as (column, row)."""
    with open(RECORD) as source:
        for match in ENTRY.finditer(source.read()):
            if (int(match.group(1)), int(match.group(2))) != (layout, level):
                continue
            clicks = match.group(6)
            moves = [(int(clicks[i]), int(clicks[i + 1])) for i in range(0, len(clicks), 2)]
            if len(moves) != int(match.group(3)):
                raise AssertionError("the record's entry %s does not hold its length" % (
                    match.group(0)[:40],))
            return RecordedWin(layout, level, moves)
    raise AssertionError("no recorded win for layout %d at level %d" % (layout, level))
