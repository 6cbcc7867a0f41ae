#!/usr/bin/env python3
"""Makes the user guide (README.md) a web page for the Windows zip and installer.

    guide_page.py CMARK_GFM README.md OUTPUT.html

cmark-gfm turns the Markdown (with its tables) into HTML; the headings get
the ids GitHub gives them, so that the guide's links within itself work.
"""
import html
import re
import subprocess
import sys


def heading_id(text, seen):
    """GitHub's anchor: lower case, punctuation dropped, spaces as hyphens."""
    plain = html.unescape(re.sub(r"<[^>]+>", "", text)).lower()
    anchor = re.sub(r"[^\w\- ]", "", plain).replace(" ", "-")
    count = seen.get(anchor, 0)
    seen[anchor] = count + 1
    return anchor if count == 0 else f"{anchor}-{count}"


def main():
    cmark, source, output = sys.argv[1:4]
    body = subprocess.run([cmark, "--extension", "table", "--to", "html", source],
                          check=True, capture_output=True, text=True, encoding="utf-8").stdout
    seen = {}
    body = re.sub(r"<h([1-6])>(.*?)</h\1>",
                  lambda m: f'<h{m[1]} id="{heading_id(m[2], seen)}">{m[2]}</h{m[1]}>', body)
    title = re.search(r"<h1[^>]*>(.*?)</h1>", body)
    page = ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{re.sub(r'<[^>]+>', '', title[1]) if title else 'Quillmark'}</title>\n"
            "<style>body{max-width:50em;margin:auto;padding:0 1em;font-family:sans-serif;"
            "line-height:1.4}table{border-collapse:collapse}td,th{border:1px solid #999;"
            "padding:.2em .4em}code{background:#eee}img{max-width:100%}</style>\n"
            "</head>\n<body>\n" + body + "</body>\n</html>\n")
    with open(output, "w", encoding="utf-8", newline="\n") as file:
        file.write(page)


if __name__ == "__main__":
    main()
