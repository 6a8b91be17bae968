#!/usr/bin/python3
"""Reads the window as a screen reader does, through AT-SPI: shows each page of its tab list in
turn and lists the focusable controls that show on it without a name, or with a name another
control of that page shows too. Exits 1 when there are more of either than allowed.

    screen_reader_names.py APPLICATION [--allow-unnamed N] [--allow-shared N]
"""
import argparse
import collections
import sys

import pyatspi
from gi.repository import GLib


def wait_for(found):
    """found()'s answer once it has one: tried now and again at each event of the bus, with no
    bound in time but a safety net that ends a run which would never get one."""
    answers = []
    kinds = ["object:children-changed", "object:state-changed", "window:create", "window:activate"]

    def look(event=None):
        if not answers and (answer := found()) is not None:
            answers.append(answer)
            pyatspi.Registry.stop()
        return False

    for kind in kinds:
        pyatspi.Registry.registerEventListener(look, kind)
    # Listening first, then looking: what happened before either is seen by the look.
    GLib.idle_add(look)
    GLib.timeout_add_seconds(150, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(look, kind)
    return answers[0] if answers else None


def main_pages(name):
    """The tab list of the main window of the application of that name, and the pane that holds
    its pages, once the window shows them."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != name:
            continue
        for frame in app:
            if frame is None or not has(frame, pyatspi.STATE_SHOWING):
                continue
            tabs = next((node for node, _ in descendants(frame) if node.getRole() == pyatspi.ROLE_PAGE_TAB_LIST),
                        None)
            stack = tabs.parent[0] if tabs is not None and tabs.parent is not None else None
            if stack is not None and stack.getRole() == pyatspi.ROLE_LAYERED_PANE and has(tabs, pyatspi.STATE_SHOWING):
                return tabs, stack
    return None


def descendants(node, path=()):
    """Every node under node with its place, but what a combo box holds: its items are its own."""
    for index, child in enumerate(node):
        if child is None:
            continue
        yield child, path + (index,)
        if child.getRole() != pyatspi.ROLE_COMBO_BOX:
            yield from descendants(child, path + (index,))


def has(node, state):
    return node.getState().contains(state)


def page_tabs(tab_list):
    return [tab for tab in tab_list if tab is not None and tab.getRole() == pyatspi.ROLE_PAGE_TAB]


def show(tab, stack, index):
    """Shows the page of a tab. The press is a call that the window answers once it has shown
    the page, so the tree is read after it with nothing to wait for."""
    tab.queryAction().doAction(0)
    page = stack[index]
    if page is None or not has(page, pyatspi.STATE_SHOWING):
        sys.exit(f"the page {tab.name!r} does not show once its tab is pressed")
    return page


def showing_controls(page, place):
    """The focusable controls that show on a page, each with its place in the tree. A tab list
    is read through its tabs: its own name is the current tab's."""
    return [(node, place + path) for node, path in descendants(page)
            if node.getRole() != pyatspi.ROLE_PAGE_TAB_LIST
            and has(node, pyatspi.STATE_FOCUSABLE) and has(node, pyatspi.STATE_SHOWING)]


def views(stack, tab_list, title=""):
    """What each page shows, and each page of a tab list inside it, as (title, controls)."""
    for index, tab in enumerate(page_tabs(tab_list)):
        page = show(tab, stack, index)
        name = f"{title} › {tab.name}" if title else tab.name
        inner = next((node for node, _ in descendants(page) if node.getRole() == pyatspi.ROLE_PAGE_TAB_LIST), None)
        inner_stack = inner.parent[0] if inner is not None else None
        if inner_stack is not None and inner_stack.getRole() == pyatspi.ROLE_LAYERED_PANE:
            for inner_title, _ in views(inner_stack, inner, name):
                yield inner_title, showing_controls(page, (index,))
        else:
            yield name, showing_controls(page, (index,))


def place_text(place):
    return ".".join(map(str, place))


def describe(node, place):
    text = f"{node.getRoleName()} at {place_text(place)}"
    if node.description:
        text += f", described as {node.description!r}"
    parent = node.parent
    while parent is not None and not parent.name:
        parent = parent.parent
    if parent is not None and parent.getRole() != pyatspi.ROLE_FRAME:
        text += f", in {parent.getRoleName()} {parent.name!r}"
    return text


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("application")
    arguments.add_argument("--allow-unnamed", type=int, default=0)
    arguments.add_argument("--allow-shared", type=int, default=0)
    options = arguments.parse_args()

    pages = wait_for(lambda: main_pages(options.application))
    if pages is None:
        sys.exit(f"{options.application} showed no window with a tab list and its pages on the accessibility bus")
    tabs, stack = pages

    # A control that shows on several views (beside a tab list of its page) is counted once.
    seen, unnamed, shared = set(), set(), set()
    for title, controls in views(stack, tabs):
        by_name = collections.defaultdict(list)
        for node, place in controls:
            by_name[node.name].append((node, place))
        nameless = by_name.pop("", [])
        doubles = {name: nodes for name, nodes in by_name.items() if len(nodes) > 1}
        print(f"{title}: {len(controls)} focusable controls show, {len(nameless)} without a name, "
              f"{sum(len(nodes) for nodes in doubles.values())} with a name another one has")
        for node, place in nameless:
            print(f"  no name: {describe(node, place)}")
        for name, nodes in sorted(doubles.items()):
            print(f"  {len(nodes)} named {name!r}: "
                  + "; ".join(f"{node.getRoleName()} at {place_text(place)}" for node, place in nodes))
        seen.update(place for _, place in controls)
        unnamed.update(place for _, place in nameless)
        shared.update(place for nodes in doubles.values() for _, place in nodes)

    print(f"In all: {len(seen)} focusable controls, {len(unnamed)} without a name, "
          f"{len(shared)} sharing their name with another of their page")
    if len(unnamed) > options.allow_unnamed or len(shared) > options.allow_shared:
        print(f"More than allowed: {options.allow_unnamed} without a name, {options.allow_shared} sharing one",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
