#!/usr/bin/env python3
"""Converts the HTML and CSS data of the npm package @vscode/web-custom-data into the compact
completion table that Velbrook compiles in (resources/web-data/web-data.txt).

Run it by hand when the data is to be refreshed; the build never fetches anything:

    cd /tmp && npm pack @vscode/web-custom-data && tar xzf vscode-web-custom-data-*.tgz
    python3 tools/convert_web_data.py /tmp/package resources/web-data

Output, one entry a line, fields separated by tabs, descriptions cut to their first sentence:
    E name flags description              an element (flags: "v" void, "o" obsolete)
    A name flags value-set description    an attribute of the element above
    G name flags value-set description    an attribute every element has
    S name                                a value set; its values follow as "s" lines
    s name flags description
    P name flags description              a CSS property; its values follow as "p" lines
    p name flags description
"""
import json
import re
import shutil
import sys
from pathlib import Path

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr", "param", "basefont", "frame", "spacer", "keygen", "isindex"}

# Elements and attributes that older pages still use but current HTML no longer lists.
OLD_ELEMENTS = {
    "acronym": "An abbreviation or acronym; use abbr.",
    "applet": "A Java applet; use object.",
    "basefont": "The default font size and colour of the page; use CSS.",
    "big": "Text one size bigger; use CSS font-size.",
    "blink": "Blinking text; never part of any standard.",
    "center": "Centred content; use CSS text-align or margins.",
    "dir": "A directory list; use ul.",
    "font": "Text in a given face, size and colour; use CSS.",
    "frame": "One frame of a frameset.",
    "frameset": "A set of frames that replaces the body.",
    "marquee": "Scrolling text; use CSS animation.",
    "nobr": "Text that does not wrap; use CSS white-space: nowrap.",
    "noframes": "Content for browsers without frames.",
    "spacer": "Blank space of a given size; use CSS.",
    "strike": "Struck-out text; use del or s.",
    "tt": "Typewriter text; use code, kbd, samp or CSS.",
    "xmp": "Preformatted example text; use pre.",
}
OLD_ATTRIBUTES = {
    "font": [("color", "The text colour."), ("face", "The font families, in order of preference."),
             ("size", "The size, 1 to 7 or relative as +1 or -2.")],
    "basefont": [("color", "The default text colour."), ("face", "The default font families."),
                 ("size", "The default size, 1 to 7.")],
    "table": [("bgcolor", "The background colour."), ("cellpadding", "Space inside each cell."),
              ("cellspacing", "Space between the cells."), ("width", "The width of the table."),
              ("bordercolor", "The colour of the border.")],
    "tr": [("bgcolor", "The background colour of the row."), ("valign", "The vertical alignment of the cells.")],
    "th": [("bgcolor", "The background colour of the cell."), ("valign", "The vertical alignment."),
           ("width", "The width of the cell."), ("nowrap", "The cell's text does not wrap.")],
    "td": [("valign", "The vertical alignment."), ("width", "The width of the cell."),
           ("nowrap", "The cell's text does not wrap.")],
    "frameset": [("rows", "The heights of the rows of frames."), ("cols", "The widths of the columns of frames."),
                 ("border", "The width of the borders."), ("bordercolor", "The colour of the borders."),
                 ("frameborder", "Whether the borders are drawn.")],
    "frame": [("src", "The page shown in the frame."), ("name", "The frame's name, a link target."),
              ("scrolling", "Whether the frame scrolls."), ("noresize", "The frame cannot be resized."),
              ("frameborder", "Whether the border is drawn."), ("bordercolor", "The colour of the border."),
              ("marginwidth", "The left and right margins."), ("marginheight", "The top and bottom margins.")],
    "spacer": [("type", "horizontal, vertical or block."), ("size", "The size in pixels."),
               ("width", "The width."), ("height", "The height."), ("align", "The alignment.")],
}

OBSOLETE_TEXT = re.compile(r"has been deprecated|(attribute|element) is obsolete|\[Deprecated|Do not use this (attribute|element)",
                           re.IGNORECASE)


def text_of(description):
    if isinstance(description, dict):
        description = description.get("value", "")
    return description or ""


def one_line(description):
    text = text_of(description)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)  # markdown links keep their text
    text = text.replace("`", "").replace("**", "").replace("\\", "")
    text = " ".join(text.split())
    match = re.match(r"(.+?[.!?])(\s|$)", text)
    if match:
        text = match.group(1)
    if len(text) > 160:
        text = text[:157].rstrip() + "..."
    return text


def obsolete(entry):
    status = entry.get("status")
    if status == "obsolete":
        return True
    return bool(OBSOLETE_TEXT.search(text_of(entry.get("description"))))


def flags(entry, void=False):
    return ("v" if void else "") + ("o" if obsolete(entry) else "")


def convert(package, out):
    html = json.loads((package / "data/browsers.html-data.json").read_text(encoding="utf-8"))
    css = json.loads((package / "data/browsers.css-data.json").read_text(encoding="utf-8"))
    lines = ["# Converted by tools/convert_web_data.py from @vscode/web-custom-data "
             + json.loads((package / "package.json").read_text())["version"] + " (MIT, see LICENSE.md)"]

    known = set()
    for tag in html["tags"]:
        name = tag["name"]
        known.add(name)
        lines.append("\t".join(["E", name, flags(tag, name in VOID), one_line(tag.get("description"))]))
        names = set()
        for attr in tag.get("attributes", []):
            names.add(attr["name"])
            lines.append("\t".join(["A", attr["name"], flags(attr), attr.get("valueSet", ""),
                                    one_line(attr.get("description"))]))
        for attr, description in OLD_ATTRIBUTES.get(name, []):
            if attr not in names:
                lines.append("\t".join(["A", attr, "o", "", description]))
    for name, description in sorted(OLD_ELEMENTS.items()):
        if name in known:
            continue
        lines.append("\t".join(["E", name, ("v" if name in VOID else "") + "o", description]))
        for attr, attr_description in OLD_ATTRIBUTES.get(name, []):
            lines.append("\t".join(["A", attr, "o", "", attr_description]))
    for attr in html["globalAttributes"]:
        lines.append("\t".join(["G", attr["name"], flags(attr), attr.get("valueSet", ""),
                                one_line(attr.get("description"))]))
    for value_set in html["valueSets"]:
        lines.append("\t".join(["S", value_set["name"]]))
        for value in value_set["values"]:
            lines.append("\t".join(["s", value["name"], flags(value), one_line(value.get("description"))]))

    for prop in css["properties"]:
        lines.append("\t".join(["P", prop["name"], flags(prop), one_line(prop.get("description"))]))
        for value in prop.get("values", []):
            lines.append("\t".join(["p", value["name"], flags(value), one_line(value.get("description"))]))

    out.mkdir(parents=True, exist_ok=True)
    (out / "web-data.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")
    shutil.copyfile(package / "LICENSE.md", out / "LICENSE.md")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: convert_web_data.py <unpacked package folder> <output folder>")
    convert(Path(sys.argv[1]), Path(sys.argv[2]))
