#!/usr/bin/python3
"""What a screen reader finds on each page of the window.

Starts the window program on an Xvfb server of its own with accessibility always on, finds
it on at-spi2's bus, brings each of the eight pages to the front by pressing its tab through
the accessibility tree, and lists for each page the focusable controls it shows, those
without a name and those whose name another control of the page has too. Exits 1 when any
page has either, unless --report-only is given.

Run with Debian's interpreter, which has at-spi2's bindings (gir1.2-atspi-2.0, python3-gi);
it runs itself again inside a session bus of its own (dbus-run-session):
    /usr/bin/python3 screen_reader.py [--report-only] [--list] [--pictures FOLDER] PROGRAM
"""
import argparse
import collections
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PAGES = ["Kolory", "Ogólne", "Czcionki", "Form Objects", "Szerokość", "Generowanie Skina", "Wygenerowano",
         "Podgląd"]


def end_with_this_run():
    """Run in a child before it starts: the child ends when this run does, however it ends."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


class ProgramEnded(Exception):
    pass


class Waiter:
    """Runs the main loop until a condition holds, looking again at each event named; fails
    at once when the program ends."""

    def __init__(self, program):
        self.program = program
        self.loop = GLib.MainLoop()
        self.check = None
        self.ended = False
        GLib.child_watch_add(GLib.PRIORITY_DEFAULT, program.pid, self._program_ended)

    def _program_ended(self, _pid, _status):
        self.ended = True
        self.loop.quit()

    def _look(self, *_):
        if self.check and self.check():
            self.loop.quit()

    def until(self, check, events):
        if self.ended:
            raise ProgramEnded()
        if check():
            return
        self.check = check
        listener = Atspi.EventListener.new(self._look)
        for event in events:
            listener.register(event)
        # An event may have come between the first look and the listener.
        GLib.idle_add(lambda: self._look() or False)
        self.loop.run()
        for event in events:
            listener.deregister(event)
        self.check = None
        if self.ended:
            raise ProgramEnded()


def start_display():
    """An Xvfb server on a display it chooses itself; its number comes back once it listens."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten",
                               "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL,
                              preexec_fn=end_with_this_run)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise SystemExit("Xvfb did not start")
    return server, ":" + number


def application_of(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def states_of(accessible):
    return accessible.get_state_set()


def has_state(accessible, state):
    return states_of(accessible).contains(state)


def find(accessible, wanted):
    """The first accessible under accessible, depth first, for which wanted holds."""
    if wanted(accessible):
        return accessible
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            found = find(child, wanted)
            if found is not None:
                return found
    return None


def page_tabs(frame):
    tab_list = find(frame, lambda a: a.get_role() == Atspi.Role.PAGE_TAB_LIST
                    and a.get_child_count() and a.get_child_at_index(0).get_name() == PAGES[0])
    if tab_list is None:
        raise SystemExit("the window shows no tabs")
    tabs = {}
    for index in range(tab_list.get_child_count()):
        tab = tab_list.get_child_at_index(index)
        if tab.get_role() == Atspi.Role.PAGE_TAB:
            tabs[tab.get_name()] = tab
    return tab_list, tabs


def pages_pane(tab_list):
    """The pane beside the tab list that holds the pages, one child each, in the tabs' order."""
    parent = tab_list.get_parent()
    for index in range(parent.get_child_count()):
        child = parent.get_child_at_index(index)
        if child.get_role() != Atspi.Role.PAGE_TAB_LIST and child.get_child_count() == len(PAGES):
            return child
    raise SystemExit("the window's pages are not in the accessibility tree")


# The rows of a list or a table are what it shows, not controls of their own: the list is
# the control, and its rows come and go with the data.
CONTENT_HOLDERS = {Atspi.Role.LIST, Atspi.Role.LIST_BOX, Atspi.Role.TABLE, Atspi.Role.TREE, Atspi.Role.TREE_TABLE}


# A tab list hands the focus to its selected tab, and Qt names it after that tab: the tabs
# are the controls.
PASSING_ON_FOCUS = {Atspi.Role.PAGE_TAB_LIST}


def showing_controls(accessible, found):
    """The focusable controls under accessible that are on screen, in the tree's order."""
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is None or not has_state(child, Atspi.StateType.SHOWING):
            continue
        if has_state(child, Atspi.StateType.FOCUSABLE) and child.get_role() not in PASSING_ON_FOCUS:
            found.append(child)
        if child.get_role() not in CONTENT_HOLDERS:
            showing_controls(child, found)
    return found


def name_of(control):
    """What a screen reader calls the control. Qt names a combo box on this platform after
    the item it shows, and tells what it sets by the label it is labelled by, as the reader
    says it: that label is its name here."""
    if control.get_role() == Atspi.Role.COMBO_BOX:
        for relation in control.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY and relation.get_n_targets():
                return relation.get_target(0).get_name().strip()
    return control.get_name().strip()


def where(control, page):
    """The control's role, and the names of what holds it inside the page, so it can be found."""
    holders = []
    holder = control.get_parent()
    while holder is not None and holder != page:
        if holder.get_name():
            holders.append(f"„{holder.get_name()}”")
        holder = holder.get_parent()
    return " in ".join([control.get_role_name()] + holders)


def look_at_page(waiter, tab, page):
    Atspi.Action.do_action(tab, 0)
    waiter.until(lambda: has_state(page, Atspi.StateType.SHOWING),
                 ["object:state-changed:showing", "object:children-changed"])
    # What the page made when first shown is read afresh, not from what was known before.
    page.clear_cache()
    controls = showing_controls(page, [])
    unnamed = [control for control in controls if not name_of(control)]
    by_name = collections.defaultdict(list)
    for control in controls:
        if name_of(control):
            by_name[name_of(control)].append(control)
    shared = {name: found for name, found in by_name.items() if len(found) > 1}
    return controls, unnamed, shared


def in_session_bus_of_its_own():
    """Runs this script again inside a session bus of its own and gives its exit status; None
    when this is that run. The accessibility bus the session bus starts keeps its socket in
    XDG_RUNTIME_DIR: a folder of this run's own, so that runs side by side never share one."""
    if os.environ.get("SCREEN_READER_TEST_BUS") == "own":
        return None
    runtime = tempfile.mkdtemp(prefix="screen-reader-bus.")
    try:
        environment = dict(os.environ, XDG_RUNTIME_DIR=runtime, SCREEN_READER_TEST_BUS="own")
        return subprocess.call(["dbus-run-session", "--", sys.executable] + sys.argv, env=environment)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def main():
    status = in_session_bus_of_its_own()
    if status is not None:
        return status
    parser = argparse.ArgumentParser()
    parser.add_argument("--report-only", action="store_true", help="list the faults, but exit 0")
    parser.add_argument("--list", action="store_true", help="list every control found, with its name")
    parser.add_argument("--pictures", metavar="FOLDER", help="also take a picture of the screen at each page")
    parser.add_argument("program")
    arguments = parser.parse_args()

    server, display = start_display()
    home = tempfile.TemporaryDirectory(prefix="screen-reader.")
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       HOME=home.name, XDG_CONFIG_HOME=os.path.join(home.name, "config"),
                       XDG_RUNTIME_DIR=home.name, QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu")
    if os.geteuid() == 0:
        # The browser's sandbox cannot start as root.
        environment["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    environment.pop("WAYLAND_DISPLAY", None)
    program = subprocess.Popen([arguments.program], env=environment, preexec_fn=end_with_this_run)
    faults = 0
    try:
        waiter = Waiter(program)
        found = {}

        def application_with_window():
            app = found.get("app") or application_of(program.pid)
            found["app"] = app
            return app is not None and any(
                app.get_child_at_index(i).get_role() == Atspi.Role.FRAME and
                has_state(app.get_child_at_index(i), Atspi.StateType.SHOWING)
                for i in range(app.get_child_count()))

        waiter.until(application_with_window, ["object:children-changed", "object:state-changed:showing",
                                               "window:create", "window:activate"])
        frame = find(found["app"], lambda a: a.get_role() == Atspi.Role.FRAME
                     and has_state(a, Atspi.StateType.SHOWING))
        tab_list, tabs = page_tabs(frame)
        pane = pages_pane(tab_list)
        totals = [0, 0, 0]
        print(f"{'page':20}{'focusable':>10}{'unnamed':>9}{'shared':>8}")
        details = []
        for index, caption in enumerate(PAGES):
            if caption not in tabs:
                raise SystemExit(f"no tab „{caption}”")
            page = pane.get_child_at_index(index)
            controls, unnamed, shared = look_at_page(waiter, tabs[caption], page)
            if arguments.pictures:
                picture = os.path.join(arguments.pictures, f"{index + 1}-{caption.replace(' ', '_')}.png")
                subprocess.run(["import", "-display", display, "-window", "root", picture], check=True)
            sharing = sum(len(found) for found in shared.values())
            print(f"{caption:20}{len(controls):10}{len(unnamed):9}{sharing:8}")
            totals = [totals[0] + len(controls), totals[1] + len(unnamed), totals[2] + sharing]
            if arguments.list:
                for control in controls:
                    details.append(f"{caption}: {where(control, page)}: „{name_of(control)}”"
                                   f" ({control.get_description()})")
            for control in unnamed:
                details.append(f"{caption}: no name: {where(control, page)}")
            for name, found_controls in shared.items():
                roles = "; ".join(where(control, page) for control in found_controls)
                details.append(f"{caption}: {len(found_controls)} controls named „{name}”: {roles}")
        print(f"{'all pages':20}{totals[0]:10}{totals[1]:9}{totals[2]:8}")
        for line in details:
            print(line, file=sys.stderr)
        faults = totals[1] + totals[2]
    except ProgramEnded:
        print(f"the program ended with status {program.wait()}", file=sys.stderr)
        return 1
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait()
        server.terminate()
        server.wait()
    if faults and not arguments.report_only:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
