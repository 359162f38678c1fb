#!/usr/bin/python3
"""The desktop program as a screen reader on Linux reads it: through AT-SPI.

Starts the program given, then, reading its accessible tree and the events
it sends, as Orca would:
- the worksheet is a window ("frame") from its first activation on, its
  panels no windows, every control a screen reader stops at named: each score field by its
  label and described by its range, the description box, Clear Data
  without the blank of its caption, the notes, the option groups;
- four scores typed and Compute pressed (its action, as a screen reader's
  command does), the results window;
- the profile chart opened from the keyboard: the window that activates
  carries the chart in words as its description (what a screen reader reads
  as it opens), its picture is a named image with the same description, the
  focus is on "Save Image..." and Tab goes to "Close" and back.

Usage: accessible_tree.py PROGRAM. Runs on the display, session bus and
accessibility bus of its environment; types with xdotool. Exit status 0
when everything holds, 1 with the reason otherwise.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

TITLE = "Korvessa.EXE: Analysis of WISC-IV Index Scores"
SCORES = ["100", "95", "110", "87"]

# What the worksheet's controls read as: role, name, description.
WORKSHEET_CONTROLS = [
    ("text", "Verbal Comprehension Index score:", "45 to 155"),
    ("text", "Perceptual Reasoning Index score:", "45 to 155"),
    ("text", "Working Memory Index score:", "50 to 150"),
    ("text", "Processing Speed Index score:", "50 to 150"),
    ("text", "User's Notes:", ""),
    ("text", "Description", ""),
    ("panel", "Base analysis of differences on...", ""),
    (
        "panel",
        "An abnormally low score (and abnormally large score difference) is defined as being "
        "exhibited by less than...",
        "",
    ),
    ("push button", "Compute", ""),
    ("push button", "Clear Data", ""),
    ("push button", "Exit", ""),
]

# The roles of the controls a screen reader's Tab or review stops at.
CONTROL_ROLES = {"text", "push button", "radio button"}


class Failed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failed(message)


class Events:
    """The window:activate events and focus changes seen so far."""

    def __init__(self):
        self.activated = []
        self.focused = []
        pyatspi.Registry.registerEventListener(self.on_activate, "window:activate")
        pyatspi.Registry.registerEventListener(self.on_focus, "object:state-changed:focused")

    def on_activate(self, event):
        source = event.source
        self.activated.append((source.getRoleName(), source.name, source.description, source))

    def on_focus(self, event):
        if event.detail1:
            self.focused.append((event.source.getRoleName(), event.source.name))


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, found, seconds=20):
    """Dispatches events until found() gives something, which it returns."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        result = found()
        if result:
            return result
        time.sleep(0.05)
    raise Failed(f"waited {seconds} s in vain for {what}")


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def activation(events, name_start):
    for seen in events.activated:
        if seen[1].startswith(name_start):
            return seen
    return None


def key(*keys):
    for k in keys:
        subprocess.run(["xdotool", "key", k], check=True)
        time.sleep(0.2)


def check_worksheet(window):
    controls = [c for c in descendants(window) if showing(c)]
    seen = [(c.getRoleName(), c.name, c.description) for c in controls]
    for expected in WORKSHEET_CONTROLS:
        check(expected in seen, f"the worksheet has no {expected}; it has {seen}")
    for role, name, _ in seen:
        # The window is the only frame: its panels are no windows.
        check(role != "frame", "the worksheet holds a frame (a window to assistive tools)")
        if role in CONTROL_ROLES:
            check(name != "", f"a {role} of the worksheet has no name")
            check(name == name.strip(), f"the {role} '{name}' is named with blanks around it")
    description = next(c for c in controls if c.name == "Description")
    text = description.queryText()
    check(
        text.getText(0, text.characterCount).startswith("This program accompanies the paper by "),
        "the description box does not hold the description",
    )


def check_chart_window(events):
    role, name, description, window = wait_for(
        "the profile chart's window to activate",
        lambda: activation(events, "Profile chart: "),
    )
    check(role == "dialog", f"the chart window activates as a {role}")
    check(name == "Profile chart: " + TITLE, f"the chart window is named '{name}'")
    lines = description.split("\n")
    check(len(lines) == 5 and lines[4] == "", f"the chart window's description: {description!r}")
    check(
        lines[0].startswith("Index scores (% of population scoring lower): VC 100, 50.00%; PR 95, "),
        f"the description's scores: {lines[0]!r}",
    )
    check(
        lines[1] == "5% cut-off score (75.33). Scores 85 to 115 shaded.",
        f"the description's cut-off line: {lines[1]!r}",
    )
    check(
        lines[2].startswith("Deviations from the case's mean (Index points): VC \u2212 mean 2.00, ")
        and lines[2].count(", critical size ") == 4,
        f"the description's differences: {lines[2]!r}",
    )
    check(lines[3].startswith("Criterion 5%, deviations"), f"the summary: {lines[3]!r}")

    images = [c for c in descendants(window) if c.getRoleName() == "image"]
    check(len(images) == 1, f"the chart window has {len(images)} images")
    check(images[0].name == "Korvessa profile chart", f"the chart is named '{images[0].name}'")
    check(images[0].description == description, "the picture's description is not the window's")

    buttons = {c.name: c for c in descendants(window) if c.getRoleName() == "push button"}
    check(set(buttons) == {"Save Image...", "Close"}, f"the chart window's buttons: {set(buttons)}")

    def has_focus(button):
        return lambda: buttons[button].getState().contains(pyatspi.STATE_FOCUSED)

    wait_for("the focus on Save Image...", has_focus("Save Image..."))
    key("Tab")
    wait_for("Tab to reach Close", has_focus("Close"))
    key("Tab")
    wait_for("Tab to come back to Save Image...", has_focus("Save Image..."))
    key("Escape")


def run(program):
    events = Events()
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with open(os.path.join(os.path.dirname(program), "korvessa.log"), "wb") as log:
        process = subprocess.Popen([program], env=environment, stdout=log, stderr=log)
    try:
        role, name, _, worksheet = wait_for(
            "the worksheet to activate", lambda: activation(events, TITLE)
        )
        check(role == "frame", f"the worksheet activates as a {role}, not as a window (frame)")
        check(name == TITLE, f"the worksheet is named '{name}'")
        check_worksheet(worksheet)

        # The caret is in the first score field.
        for i, score in enumerate(SCORES):
            if i:
                key("Tab")
            subprocess.run(["xdotool", "type", "--delay", "30", score], check=True)
        compute = next(c for c in descendants(worksheet) if c.name == "Compute")
        compute.queryAction().doAction(0)
        wait_for("the results window to activate", lambda: activation(events, "Results viewer: "))

        # Its menu bar from the keyboard: F10, Right to "Chart", Down opens it
        # on "Profile chart...", Return chooses it.
        key("F10", "Right", "Down", "Return")
        check_chart_window(events)
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    try:
        run(sys.argv[1])
    except Failed as failure:
        print(f"FAIL: {failure}")
        return 1
    print("the worksheet, the results and the profile chart read through AT-SPI as they should")
    return 0


if __name__ == "__main__":
    sys.exit(main())
