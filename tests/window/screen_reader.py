#!/usr/bin/python3
"""What a screen reader finds on each page of the window.

Starts the window program on an Xvfb server of its own with accessibility always on, finds
it on at-spi2's bus and brings each of the eight pages to the front by pressing its tab
through the accessibility tree; on a page that holds a tab list of its own ("Wygenerowano"),
each of its tabs in turn. For each of these views it lists the focusable controls that show,
those without a name and those whose name another control of the view has, and the rows of
the lists that show, which need a name too. Exits 1 when any view has a control or a row
without a name or a name shared, unless --report-only is given.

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
    at once when the program ends. A run that would wait for ever is ended by ctest's time-out;
    each view's line is printed once read, so the last one tells where it stopped."""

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


def has_state(accessible, state):
    return accessible.get_state_set().contains(state)


def children(accessible):
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield child


def find(accessible, wanted):
    """The first accessible under accessible, depth first, for which wanted holds."""
    if wanted(accessible):
        return accessible
    for child in children(accessible):
        found = find(child, wanted)
        if found is not None:
            return found
    return None


class Pages:
    """A tab list and the pane beside it that holds its pages, one child each, in the tabs' order."""

    def __init__(self, tab_list):
        self.tabs = [tab for tab in children(tab_list) if tab.get_role() == Atspi.Role.PAGE_TAB]
        pane = next((child for child in children(tab_list.get_parent())
                     if child.get_role() != Atspi.Role.PAGE_TAB_LIST and child.get_child_count() == len(self.tabs)),
                    None)
        if pane is None:
            raise SystemExit(f"the pages of the tab list „{tab_list.get_name()}” are not in the accessibility tree")
        self.pages = list(children(pane))

    def show(self, waiter, index):
        """Presses the tab and waits until its page shows and no other one does."""
        Atspi.Action.do_action(self.tabs[index], 0)
        page = self.pages[index]
        waiter.until(lambda: has_state(page, Atspi.StateType.SHOWING) and not any(
            has_state(other, Atspi.StateType.SHOWING) for other in self.pages if other != page),
            ["object:state-changed:showing", "object:children-changed"])
        return page


def window_pages(frame):
    tab_list = find(frame, lambda a: a.get_role() == Atspi.Role.PAGE_TAB_LIST
                    and a.get_child_count() and a.get_child_at_index(0).get_name() == PAGES[0])
    if tab_list is None:
        raise SystemExit("the window shows no tabs")
    pages = Pages(tab_list)
    captions = [tab.get_name() for tab in pages.tabs]
    if captions != PAGES:
        raise SystemExit(f"the window's tabs are {captions}, not {PAGES}")
    return pages


def inner_pages(page):
    """The pages of a tab list that shows on page, if one does."""
    tab_list = find(page, lambda a: a != page and a.get_role() == Atspi.Role.PAGE_TAB_LIST
                    and has_state(a, Atspi.StateType.SHOWING))
    return Pages(tab_list) if tab_list is not None else None


# A list's rows are what it shows, not controls of their own: Tab stops at the list and the
# arrows go through its rows, whose texts come from the data and may well repeat. Each row
# still needs a name, or the reader says nothing as the arrows reach it. A table's or a tree's
# cells are read with their column's header, and an empty one is an empty value.
LISTS = {Atspi.Role.LIST, Atspi.Role.LIST_BOX}
CONTENT_HOLDERS = LISTS | {Atspi.Role.TABLE, Atspi.Role.TREE, Atspi.Role.TREE_TABLE}


# A tab list hands the focus to its selected tab, and Qt names it after that tab: the tabs
# are the controls.
PASSING_ON_FOCUS = {Atspi.Role.PAGE_TAB_LIST}


def focusable_and_showing(accessible):
    return has_state(accessible, Atspi.StateType.SHOWING) and has_state(accessible, Atspi.StateType.FOCUSABLE)


def showing_controls(accessible, controls, rows):
    """The focusable controls under accessible that are on screen, in the tree's order, and
    the rows of the lists among them that are."""
    for child in children(accessible):
        if not has_state(child, Atspi.StateType.SHOWING):
            continue
        if has_state(child, Atspi.StateType.FOCUSABLE) and child.get_role() not in PASSING_ON_FOCUS:
            controls.append(child)
        if child.get_role() in LISTS:
            rows.extend(row for row in children(child) if focusable_and_showing(row))
        if child.get_role() not in CONTENT_HOLDERS:
            showing_controls(child, controls, rows)
    return controls, rows


def name_of(control):
    """What a screen reader calls the control. Qt names a combo box on this platform after
    the item it shows, and tells what it sets by the label it is labelled by, as the reader
    says it: that label is its name here. Without one, only a name that is none of its items
    says what it sets."""
    name = control.get_name().strip()
    if control.get_role() != Atspi.Role.COMBO_BOX:
        return name
    for relation in control.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY and relation.get_n_targets():
            return relation.get_target(0).get_name().strip()
    items = {item.get_name().strip() for holder in children(control) for item in children(holder)}
    return "" if name in items else name


def where(control, page):
    """The control's role, and the names of what holds it inside the page, so it can be found."""
    holders = []
    holder = control.get_parent()
    while holder is not None and holder != page:
        if holder.get_name():
            holders.append(f"„{holder.get_name()}”")
        holder = holder.get_parent()
    return " in ".join([control.get_role_name()] + holders)


class View:
    """What a page shows at one time: its focusable controls and its lists' rows, read afresh."""

    def __init__(self, title, page):
        self.title = title
        # What the page made when first shown is read afresh, not from what was known before.
        page.clear_cache()
        self.controls, self.rows = showing_controls(page, [], [])
        self.unnamed = [found for found in self.controls + self.rows if not name_of(found)]
        by_name = collections.defaultdict(list)
        for control in self.controls:
            if name_of(control):
                by_name[name_of(control)].append(control)
        self.shared = {name: found for name, found in by_name.items() if len(found) > 1}

    def sharing(self):
        return [control for found in self.shared.values() for control in found]


def views_of(waiter, pages, index, title, number):
    """Shows the page and yields (title, number) for it, or for each page of a tab list inside it
    in turn, and so on down."""
    inner = inner_pages(pages.show(waiter, index))
    if inner is None:
        yield title, number
        return
    for inner_index, tab in enumerate(inner.tabs):
        yield from views_of(waiter, inner, inner_index, f"{title} › {tab.get_name()}", f"{number}.{inner_index + 1}")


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


def start_program(path, display, home):
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                       XDG_RUNTIME_DIR=home, QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu")
    if os.geteuid() == 0:
        # The browser's sandbox cannot start as root.
        environment["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
    environment.pop("WAYLAND_DISPLAY", None)
    return subprocess.Popen([path], env=environment, preexec_fn=end_with_this_run)


def shown_window(waiter, program):
    found = {}

    def application_with_window():
        app = found.get("app") or application_of(program.pid)
        found["app"] = app
        return app is not None and any(
            child.get_role() == Atspi.Role.FRAME and has_state(child, Atspi.StateType.SHOWING)
            for child in children(app))

    waiter.until(application_with_window, ["object:children-changed", "object:state-changed:showing",
                                           "window:create", "window:activate"])
    return find(found["app"], lambda a: a.get_role() == Atspi.Role.FRAME and has_state(a, Atspi.StateType.SHOWING))


def main():
    status = in_session_bus_of_its_own()
    if status is not None:
        return status
    parser = argparse.ArgumentParser()
    parser.add_argument("--report-only", action="store_true", help="list the faults, but exit 0")
    parser.add_argument("--list", action="store_true", help="list every control and row found, with its name")
    parser.add_argument("--pictures", metavar="FOLDER", help="also take a picture of the screen at each view")
    parser.add_argument("program")
    arguments = parser.parse_args()

    server, display = start_display()
    home = tempfile.TemporaryDirectory(prefix="screen-reader.")
    program = start_program(arguments.program, display, home.name)
    width = 36
    print(f"{'view':{width}}{'focusable':>10}{'rows':>6}{'unnamed':>9}{'shared':>8}", flush=True)
    try:
        waiter = Waiter(program)
        pages = window_pages(shown_window(waiter, program))
        # A control that shows in several views of a page is counted once in all.
        seen, rows, unnamed, sharing = set(), set(), set(), set()
        details = []
        for index, caption in enumerate(PAGES):
            for title, number in views_of(waiter, pages, index, caption, str(index + 1)):
                page = pages.pages[index]
                view = View(title, page)
                if arguments.pictures:
                    picture = f"{number}-{title.replace(' › ', '-').replace(' ', '_')}.png"
                    subprocess.run(["import", "-display", display, "-window", "root",
                                    os.path.join(arguments.pictures, picture)], check=True)
                print(f"{title:{width}}{len(view.controls):10}{len(view.rows):6}{len(view.unnamed):9}"
                      f"{len(view.sharing()):8}", flush=True)
                if arguments.list:
                    for found in view.controls + view.rows:
                        details.append(f"{title}: {where(found, page)}: „{name_of(found)}”"
                                       f" ({found.get_description()})")
                for found in view.unnamed:
                    if found not in unnamed:
                        details.append(f"{title}: no name: {where(found, page)}")
                for name, found in view.shared.items():
                    if not set(found) <= sharing:
                        roles = "; ".join(where(control, page) for control in found)
                        details.append(f"{title}: {len(found)} controls named „{name}”: {roles}")
                seen.update(view.controls)
                rows.update(view.rows)
                unnamed.update(view.unnamed)
                sharing.update(view.sharing())
        print(f"{'all, each once':{width}}{len(seen):10}{len(rows):6}{len(unnamed):9}{len(sharing):8}")
        for line in details:
            print(line, file=sys.stderr)
        faults = len(unnamed) + len(sharing)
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
