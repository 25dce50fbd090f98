"""Desktop automation's view of the running game over AT-SPI: find the main
window's controls by name and role, press "Jugar" by name, and hear the level
label change. Run by atspi.sh inside a private D-Bus session, with the game's
process id as its argument."""
import subprocess
import sys
import time

import pyatspi

failures = []
# The title is the program's name and version, as it says itself.
TITLE = "Galdrix " + subprocess.run([sys.argv[2], "--version"], capture_output=True, text=True,
                                    check=True).stdout.split()[1]
# Long enough for a sanitizer build on a loaded machine; every wait below
# polls and returns as soon as what it waits for is there.
DEADLINE = 30


def check(ok, what):
    if not ok:
        failures.append(what)


def game(pid):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.05)
    sys.exit(f"atspi: FAIL: process {pid} did not show up on the accessibility bus within {DEADLINE}s")


def nodes(root):
    found = []

    def walk(n):
        found.append(n)
        for i in range(n.childCount):
            child = n.getChildAtIndex(i)
            if child is not None:
                walk(child)

    walk(root)
    return found


app = game(int(sys.argv[1]))
check(app.name == TITLE, f"application named {TITLE!r}, named {app.name!r}")
tree = [(n.getRoleName(), n.name, n) for n in nodes(app)]
named = {}
for role, name, n in tree:
    named.setdefault(name, []).append((role, n))

frames = [n for role, name, n in tree if role == "frame"]
check(len(frames) >= 1 and frames[0].name == TITLE, f"main window frame named {TITLE!r}")
for name, role, count in [
    ("Jugar", "push button", 1), ("X", "push button", 1), ("_", "push button", 1), ("?", "push button", 1),
    ("Tablero", "canvas", 1), ("Nivel 1", "label", 1), ("Puntuación", "label", 1),
    ("Líneas : 0", "label", 2), ("Puntos : 0", "label", 2),
]:
    roles = [r for r, _ in named.get(name, [])]
    check(roles == [role] * count, f"{name!r} as {count} x {role}, found {roles}")
buttons = sorted(name for role, name, _ in tree if role == "push button")
check(buttons == sorted(["Jugar", "X", "_", "?"]), f"only the four working buttons are buttons, found {buttons}")

jugar = named.get("Jugar", [(None, None)])[0][1]
if jugar is not None:
    action = jugar.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(names == ["Press"], f"'Jugar' offers Press, offers {names}")
    action.doAction(0)
    level = None
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        labels = [n.name for role, _, n in tree if role == "label"]
        level = next((name for name in labels if name.startswith("Nivel")), None)
        if level != "Nivel 1":
            break
        time.sleep(0.05)
    check(level is not None and level != "Nivel 1", f"the level label changed after pressing 'Jugar' ({level!r})")

for f in failures:
    print("atspi: FAIL:", f)
print(f"atspi: {0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
