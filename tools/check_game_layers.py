#!/usr/bin/env python3
"""Fails when the includes between the game's subsystems form a cycle, point upwards, or differ
from the table of uses in game/README.md, and when the engine or the room service (engine/,
netservice/) includes anything of the game.

The subsystems are the folders under game/ (ui/match is one of its own), in the order that
game/CMakeLists.txt lists them in GAME_SUBSYSTEMS, from the bottom up. A file may include
its own subsystem and the ones listed before it; a lower subsystem tells a higher one
through the game's events instead. The table of uses in game/README.md must say the same.

Usage: check_game_layers.py [SOURCE_ROOT]   (default: the repository holding this script)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"game/([^"]+)"', re.M)


def subsystem_order(root):
    text = (root / "game" / "CMakeLists.txt").read_text()
    m = re.search(r"set\(GAME_SUBSYSTEMS([^)]*)\)", text)
    if not m:
        sys.exit("game/CMakeLists.txt: no set(GAME_SUBSYSTEMS ...)")
    return m.group(1).split()


def subsystem_of(path, subsystems):
    """The longest listed folder that holds `path` (relative to game/)."""
    best = None
    for s in subsystems:
        if path == s or path.startswith(s + "/"):
            if best is None or len(s) > len(best):
                best = s
    return best


def include_edges(root, subsystems):
    """{(from, to): first 'file: include' line} for includes between different subsystems."""
    edges, unknown = {}, []
    game = root / "game"
    for f in sorted(game.rglob("*")):
        if f.suffix not in (".h", ".cpp") or not f.is_file():
            continue
        rel = f.relative_to(game).as_posix()
        here = subsystem_of(rel, subsystems)
        if here is None:
            unknown.append(f"game/{rel}: its folder is not in GAME_SUBSYSTEMS")
            continue
        for target in INCLUDE.findall(f.read_text(errors="replace")):
            there = subsystem_of(target, subsystems)
            if there is None:
                unknown.append(f"game/{rel}: includes game/{target}, outside every subsystem")
            elif there != here:
                edges.setdefault((here, there), f"game/{rel} includes game/{target}")
    return edges, unknown


def below_the_game(root):
    """'file: include' lines of engine/ and netservice/ that include a file of game/."""
    found = []
    for folder in ("engine", "netservice"):
        base = root / folder
        if not base.is_dir():
            continue
        for f in sorted(base.rglob("*")):
            if f.suffix not in (".h", ".cpp") or not f.is_file():
                continue
            for target in INCLUDE.findall(f.read_text(errors="replace")):
                found.append(f"{f.relative_to(root).as_posix()} includes game/{target}, "
                             "but the engine and the room service know nothing of the game")
    return found


def find_cycle(nodes, edges):
    """One cycle as a list of nodes (first == last), or None."""
    out = {n: sorted(t for (f, t) in edges if f == n) for n in nodes}
    state, stack = {}, []

    def visit(n):
        state[n] = 1
        stack.append(n)
        for m in out.get(n, []):
            if state.get(m) == 1:
                return stack[stack.index(m):] + [m]
            if m not in state:
                found = visit(m)
                if found:
                    return found
        stack.pop()
        state[n] = 2
        return None

    for n in nodes:
        if n not in state:
            found = visit(n)
            if found:
                return found
    return None


def readme_table(root, subsystems):
    """{subsystem: set of game subsystems} from the "uses (directly)" table of game/README.md."""
    readme = root / "game" / "README.md"
    if not readme.exists():
        return None
    table = {}
    for line in readme.read_text().splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 2 and cells[0] in subsystems:
            table[cells[0]] = {u.strip() for u in cells[1].split(",") if u.strip() in subsystems}
    return table


def check(root):
    subsystems = subsystem_order(root)
    rank = {s: i for i, s in enumerate(subsystems)}
    edges, problems = include_edges(root, subsystems)
    problems += below_the_game(root)
    cycle = find_cycle(subsystems, edges)
    if cycle:
        steps = [edges[(a, b)] for a, b in zip(cycle, cycle[1:])]
        problems.append("include cycle " + " -> ".join(cycle) + ":\n    " + "\n    ".join(steps))
    for (a, b), where in sorted(edges.items()):
        if rank[b] > rank[a]:
            problems.append(f"{a} uses {b}, which GAME_SUBSYSTEMS lists above it: {where}")
    table = readme_table(root, subsystems)
    if table is not None:
        for s in subsystems:
            uses = {b for (a, b) in edges if a == s}
            if s not in table:
                if uses or (root / "game" / s).is_dir():
                    problems.append(f"game/README.md: no row for {s} in the table of uses")
            elif table[s] != uses:
                problems.append(f"game/README.md: {s} uses {', '.join(sorted(uses)) or 'no subsystem'}, "
                                f"the table says {', '.join(sorted(table[s])) or 'none'}")
    return problems, edges


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    problems, edges = check(root)
    if problems:
        print("\n".join(problems))
        return 1
    print(f"{len(edges)} include edges between the game's subsystems, all pointing down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
