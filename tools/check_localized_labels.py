#!/usr/bin/env python3
"""Fails when a label of the screens shows text that does not come from the string tables.

Every Text in assets/ (scenes and templates) whose text holds a letter must have a
LocalizedLabel beside it whose localizationKey is in both tables of
game/localization/LocalizationTables.cpp (or a LocalizedLabel2 with its own texts). Texts that
code fills at run time (names, counts) stay empty or digits in the data. In the game's code, a
key given to GetStringByKey or SetKeyOn must be in the tables, and no label's text is set to a
literal with words in it.

Each finding names the file and the object path, so a label added without a key can be given one:
in a generated screen, write its text as L("key") in the tools/ script and run it again; add a
new key to both tables.

Usage: check_localized_labels.py [SOURCE_ROOT]   (default: the repository holding this script)
"""
import json
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from l10n import read_tables  # noqa: E402

CODE_KEY = re.compile(r'(?:GetStringByKey|SetKeyOn\([^,;]+,|SetTextByKey)\(?\s*"([^"]+)"')
CODE_TEXT = re.compile(r'(?:->|\.)text\s*=\s*"([^"]*)"')


def has_letter(text):
    return any(ch.isalpha() for ch in text)


def check_tables(tables, where):
    problems = []
    en, ru = tables.get("en", {}), tables.get("ru", {})
    if not en or not ru:
        return [f"{where}: both tables must be there"]
    if list(en) != list(ru):
        only_en = [k for k in en if k not in ru]
        only_ru = [k for k in ru if k not in en]
        problems.append(f"{where}: the tables differ in keys or order (only English: {only_en}, only Russian: {only_ru})")
    for lang, table in tables.items():
        for key, text in table.items():
            if not text:
                problems.append(f"{where}: \"{key}\" is empty in the {lang} table")
    return problems


def walk(node, path, out):
    if isinstance(node, dict):
        name = node.get("name") or node.get("template")
        here = f"{path}/{name}" if name else path
        comps = node.get("components")
        if isinstance(comps, list):
            out.append((here.lstrip("/"), comps))
        for k, v in node.items():
            if k != "components":
                walk(v, here, out)
    elif isinstance(node, list):
        for v in node:
            walk(v, path, out)


def check_assets(root, keys):
    problems = []
    for f in sorted((root / "assets").rglob("*.json")):
        try:
            data = json.loads(f.read_text(encoding="utf-8"))
        except (ValueError, UnicodeDecodeError) as e:
            problems.append(f"{f.relative_to(root)}: not JSON ({e})")
            continue
        found = []
        walk(data, "", found)
        for path, comps in found:
            text = next((c for c in comps if isinstance(c, dict) and c.get("type") == "Text"), None)
            label = next((c for c in comps if isinstance(c, dict) and c.get("type") == "LocalizedLabel"), None)
            label2 = next((c for c in comps if isinstance(c, dict) and c.get("type") == "LocalizedLabel2"), None)
            where = f"{f.relative_to(root)}: {path}"
            key = (label or {}).get("localizationKey", "")
            if key and key not in keys:
                problems.append(f"{where}: key \"{key}\" is in neither table")
            if text is None or not has_letter(text.get("text", "")):
                continue
            if label2 and any(label2.get(k) for k in ("englishText", "russianText")):
                continue
            if not key:
                problems.append(f"{where}: text \"{text['text']}\" has no LocalizedLabel key")
    return problems


def check_code(root, keys):
    problems = []
    for f in sorted((root / "game").rglob("*.cpp")):
        if f.name == "LocalizationTables.cpp":
            continue
        src = f.read_text(errors="replace")
        for n, line in enumerate(src.splitlines(), 1):
            for key in CODE_KEY.findall(line):
                if key not in keys:
                    problems.append(f"{f.relative_to(root)}:{n}: key \"{key}\" is in neither table")
            for literal in CODE_TEXT.findall(line):
                if has_letter(literal):
                    problems.append(f"{f.relative_to(root)}:{n}: a label's text set to \"{literal}\"; "
                                    "give it a key (LocalizedLabel::SetKeyOn) instead")
    return problems


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    tables_file = root / "game" / "localization" / "LocalizationTables.cpp"
    if not tables_file.exists():
        sys.exit(f"{tables_file}: missing")
    tables = read_tables(tables_file)
    keys = set(tables.get("en", {})) & set(tables.get("ru", {}))
    problems = check_tables(tables, tables_file.relative_to(root))
    problems += check_assets(root, keys)
    problems += check_code(root, keys)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} label(s) outside the string tables")
        return 1
    print(f"every label through the tables ({len(keys)} keys)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
