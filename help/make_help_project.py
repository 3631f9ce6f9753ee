#!/usr/bin/env python3
"""Writes the help project of one language: the page, the .qhp with one
contents entry and one keyword for each anchored heading (chapters h2 hold
their sections h3), further index terms from "<!-- index: ... -->" comments,
the page's pictures among its files, and the .qhcp.
Usage: make_help_project.py PAGE.html TEMPLATE_DIR OUT_DIR MAJOR LANG"""
import html
import re
import shutil
import sys
from pathlib import Path

page, tmpl_dir, out_dir, major, lang = sys.argv[1:6]
text = Path(page).read_text(encoding="utf-8")
title = html.unescape(re.search(r"<title>(.*?)</title>", text).group(1))
base = f"sorvanta-{major}-{lang}"
toc, keys = [], []
open_h2 = False
anchor = None
# Headings, and "<!-- index: term; term -->" comments that add index terms
# leading to the heading above them.
tokens = r'<(h[23]) id="([^"]+)">(.*?)</\1>|<!-- index: (.*?) -->'
for tag, head_id, head, terms in re.findall(tokens, text):
    if terms:
        if anchor is None:
            sys.exit(f"{page}: index terms before the first heading: {terms}")
        for term in filter(None, (t.strip() for t in terms.split(";"))):
            term_attr = html.escape(term, quote=True)
            keys.append(f'      <keyword name="{term_attr}" ref="{base}.html#{anchor}"/>\n')
        continue
    anchor = head_id
    head_attr = html.escape(html.unescape(re.sub(r"<[^>]+>", "", head)), quote=True)
    ref = f"{base}.html#{anchor}"
    if tag == "h2":
        if open_h2:
            toc.append("        </section>\n")
        toc.append(f'        <section title="{head_attr}" ref="{ref}">\n')
        open_h2 = True
    else:
        toc.append(f'          <section title="{head_attr}" ref="{ref}"/>\n')
    keys.append(f'      <keyword name="{head_attr}" id="{anchor}" ref="{ref}"/>\n')
if open_h2:
    toc.append("        </section>\n")
# The index lists keywords as written: two spellings of one term would stand
# there as two entries ("Accidentals", "accidentals").
spellings = {}
for name in re.findall(r'<keyword name="([^"]*)"', "".join(keys)):
    spellings.setdefault(name.casefold(), set()).add(name)
clashes = sorted(" / ".join(sorted(s)) for s in spellings.values() if len(s) > 1)
if clashes:
    sys.exit(f"{page}: index terms that differ only in case: {'; '.join(clashes)}")

out = Path(out_dir)
out.mkdir(parents=True, exist_ok=True)
(out / f"{base}.html").write_text(text, encoding="utf-8")
# The pictures the page shows, beside it as in the source folder.
files = [f"{base}.html"]
for src in sorted(set(re.findall(r'<img [^>]*src="([^"]+)"', text))):
    (out / src).parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(Path(page).parent / src, out / src)
    files.append(src)
subst = {"@HELP_MAJOR@": major, "@HELP_LANG@": lang,
         "@HELP_TITLE@": html.escape(title), "@HELP_TOC@": "".join(toc),
         "@HELP_KEYWORDS@": "".join(keys),
         "@HELP_FILES@": "".join(f"      <file>{f}</file>\n" for f in files)}
for suffix in ("qhp", "qhcp"):
    s = Path(tmpl_dir, f"sorvanta.{suffix}.in").read_text(encoding="utf-8")
    for k, v in subst.items():
        s = s.replace(k, v)
    (out / f"{base}.{suffix}").write_text(s, encoding="utf-8")
