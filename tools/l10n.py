"""The interface's string tables for the screen generators and the label check.

The tables live in game/localization/LocalizationTables.cpp, one {"key", "text"} pair a line;
this module reads them from there so the generators and the game never disagree.

A generator writes a label's text as L("key"): a str holding the English text that also
remembers its key. attach_labels() then gives every Text made from one a LocalizedLabel beside
it, which is the one way a label is translated.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "..", "game", "localization", "LocalizationTables.cpp")
ENTRY = re.compile(r'^\s*\{"([^"]+)",\s*"((?:[^"\\]|\\.)*)"\},\s*$')


def _unescape(text):
    return text.replace("\\n", "\n").replace('\\"', '"').replace("\\\\", "\\")


def read_tables(path=TABLES):
    """{"en": {key: text}, "ru": {key: text}} in the order of the file."""
    tables, current = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if "LocalizedStringsEnglish()" in line:
                current = tables.setdefault("en", {})
            elif "LocalizedStringsRussian()" in line:
                current = tables.setdefault("ru", {})
            elif current is not None:
                m = ENTRY.match(line)
                if m:
                    current[m.group(1)] = _unescape(m.group(2))
    return tables


_TABLES = None


def tables():
    global _TABLES
    if _TABLES is None:
        _TABLES = read_tables()
    return _TABLES


class Key(str):
    """A label text that is the English text of a key."""
    key = None


def L(key):
    en = tables()["en"]
    if key not in en:
        raise SystemExit(f"no key \"{key}\" in {os.path.relpath(TABLES)}: add it to both tables")
    k = Key(en[key])
    k.key = key
    return k


def localized(text_component, value):
    """Marks a Text component made from L(...) so attach_labels() can give it its label."""
    if isinstance(value, Key):
        text_component["_key"] = value.key
    return text_component


def attach_labels(tree):
    """Turns every marked Text into a Text with a LocalizedLabel beside it (in place)."""
    if isinstance(tree, dict):
        comps = tree.get("components")
        if isinstance(comps, list):
            for c in list(comps):
                if isinstance(c, dict) and c.get("type") == "Text" and "_key" in c:
                    key = c.pop("_key")
                    if not any(x.get("type") == "LocalizedLabel" for x in comps):
                        comps.append({"type": "LocalizedLabel", "localizationKey": key})
        for v in tree.values():
            attach_labels(v)
    elif isinstance(tree, list):
        for v in tree:
            attach_labels(v)
    return tree


def set_key(obj, key):
    """Gives an existing object's Text a LocalizedLabel with `key` and the English text."""
    comps = obj.setdefault("components", [])
    text = next((c for c in comps if c.get("type") == "Text"), None)
    if text is None:
        raise SystemExit(f"{obj.get('name')}: no Text to localize")
    text["text"] = L(key)
    label = next((c for c in comps if c.get("type") == "LocalizedLabel"), None)
    if label is None:
        comps.append({"type": "LocalizedLabel", "localizationKey": key})
    else:
        label["localizationKey"] = key
