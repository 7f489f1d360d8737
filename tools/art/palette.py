"""The palette of the wizard's artwork. Every picture takes its colours from here."""

# Theme blue and its tints.
BLUE = "#2AA9D1"
BLUE_HI = "#45B9DE"      # lighter, hover
BLUE_LO = "#1F8FB5"      # darker, pressed
BLUE_DEEP = "#17799A"    # shading on blue shapes
BLUE_SOFT = "#7CCBE4"    # secondary blue (sleeves, screens)
BLUE_PALE = "#D4EEF7"    # large soft shapes
STAGE = "#F2F9FC"        # the light panel behind pictures

# Greys of the pages' texts and frames.
TEXT_GREY = "#636566"
TEXT_DARK = "#484848"
NOTE_GREY = "#E6E6E6"
FRAME_GREY = "#C0C0C0"
DOT_GREY = "#C4C4C4"
MUTED_GREY = "#7F7F7F"

# Objects.
WHITE = "#FFFFFF"
OUTLINE = "#A9B4BA"      # outline of light objects
SHELL_TOP = "#FFFFFF"
SHELL_FRONT = "#EEF1F3"
SHELL_SIDE = "#D6DDE1"
PANEL = "#353D42"        # dark front panel
SLOT = "#1F2529"         # empty openings, ports
METAL_HI = "#E1E6E9"
METAL = "#C3CBD0"
METAL_LO = "#9EA8AE"
GRAPHITE = "#3E464C"     # power cable, adapters
GLYPH = "#7A8186"        # small grey glyphs

# Signals.
GREEN = "#3DB46D"
RED = "#E5484D"          # the red LED, close-button hover
RED_UI = "#DF040F"       # error marks, as the pages' red marker
AMBER = "#F2A93B"
SKIN = "#F2C4A0"
SKIN_SHADE = "#D99E78"

# Disabled controls.
DISABLED = "#C9CED1"
DISABLED_GLYPH = "#D3D8DB"
