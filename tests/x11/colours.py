"""Colours as a reader of the screen judges them: WCAG's relative luminance and contrast ratio,
and an area of a screenshot with its background and ink."""
from collections import Counter

# WCAG's least contrast for ordinary text, and for the parts of a control that show what it is
# and its state.
LEAST_CONTRAST = 4.5
LEAST_NON_TEXT_CONTRAST = 3.0


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    light, dark = sorted((luminance(a), luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


class Area:
    """A rectangle of a picture, with the colour most of it shows taken as its background."""

    def __init__(self, picture, left, top, width, height):
        self.pixels = [[picture.pixel(left + x, top + y) for x in range(width)]
                       for y in range(height)]
        self.background = Counter(p for row in self.pixels for p in row).most_common(1)[0][0]

    def ink(self, least=1.0):
        """(x, y) of the pixels that differ from the background by more than that contrast."""
        return [(x, y) for y, row in enumerate(self.pixels) for x, p in enumerate(row)
                if p != self.background and contrast(p, self.background) > least]

    def glyphs(self):
        """The inked pixels cut to their bounding box, every colour kept."""
        ink = self.ink()
        if not ink:
            return None
        xs, ys = [x for x, _ in ink], [y for _, y in ink]
        return [row[min(xs):max(xs) + 1] for row in self.pixels[min(ys):max(ys) + 1]]

    def text_contrast(self):
        """The contrast of the text's colour, its most distinct pixel, to the background."""
        return max(contrast(p, self.background) for row in self.pixels for p in row)
