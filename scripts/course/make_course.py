#!/usr/bin/env python3
"""Builds the sight-singing course from its melody notation.

    make_course.py            writes the course into resources/
    make_course.py --check    checks that the files in resources/ are what
                              the notation gives, and reads every score back

Writes resources/courses/courseVarrel/: the course descriptions
courseVarrel_de.xml, courseVarrel_en.xml, courseVarrel_nl.xml and one
compressed score per exercise, ex_01_01.mirx .. ex_21_06.mirx; and the
resource collection resources/courses.qrc that compiles them into the
program under ":/courses/courseVarrel". Standard library only.
"""

import argparse
import os
import sys
import zipfile

sys.dont_write_bytecode = True    # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from course_notation import NotationError, parse_course  # noqa: E402
from course_musicxml import mirx_bytes, mirx_entries  # noqa: E402
from course_check import check_score  # noqa: E402

COURSE_ID = "courseVarrel"
LANGUAGES = ("de", "en", "nl")
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE = os.path.join(REPO, "resources", "courses", "source", "course.txt")
OUT_DIR = os.path.join(REPO, "resources", "courses", COURSE_ID)
QRC = os.path.join(REPO, "resources", "courses.qrc")

CLEF_NAME = {
    "de": {"treble": "Violinschlüssel", "bass": "Bassschlüssel"},
    "en": {"treble": "Treble clef", "bass": "Bass clef"},
    "nl": {"treble": "Vioolsleutel", "bass": "Bassleutel"},
}
# Tonic names per language, from the names of the notation.
TONIC_NAME = {
    "de": {"c": "C", "d": "D", "e": "E", "f": "F", "g": "G", "a": "A", "b": "H",
           "bes": "B", "es": "Es", "as": "As", "fis": "Fis"},
    "en": {"c": "C", "d": "D", "e": "E", "f": "F", "g": "G", "a": "A", "b": "B",
           "bes": "B-flat", "es": "E-flat", "as": "A-flat", "fis": "F-sharp"},
    "nl": {"c": "C", "d": "D", "e": "E", "f": "F", "g": "G", "a": "A", "b": "B",
           "bes": "Bes", "es": "Es", "as": "As", "fis": "Fis"},
}


def key_name(lang, tonic, mode):
    name = TONIC_NAME[lang][tonic]
    if lang == "de":
        return name + "-Dur" if mode == "major" else name.lower() + "-Moll"
    if lang == "en":
        return name + (" major" if mode == "major" else " minor")
    return name + " majeur" if mode == "major" else name.lower() + " mineur"


def exercise_name(lang, ex):
    return "%s, %s" % (CLEF_NAME[lang][ex.clef], key_name(lang, ex.tonic, ex.mode))


def _attr(text):
    return (text.replace("&", "&amp;").replace('"', "&quot;")
            .replace("<", "&lt;").replace(">", "&gt;"))


def course_xml(chapters, lang):
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<course>"]
    for ch in chapters:
        out.append('  <chapter desc="%s" info="%s">' % (_attr(ch.desc[lang]), _attr(ch.page)))
        for ex in ch.exercises:
            out.append('    <exercise name="%s" file="%s.mirx"/>'
                       % (_attr(exercise_name(lang, ex)), ex.base_name))
        out.append("  </chapter>")
    out += ["</course>", ""]
    return "\n".join(out).encode("utf-8")


def qrc_text(chapters):
    names = ["%s_%s.xml" % (COURSE_ID, lang) for lang in LANGUAGES]
    names += ["%s.mirx" % ex.base_name for ch in chapters for ex in ch.exercises]
    out = ["<!DOCTYPE RCC>", '<RCC version="1.0">',
           '  <qresource prefix="/courses/%s">' % COURSE_ID]
    for n in names:
        out.append('    <file alias="%s">courses/%s/%s</file>' % (n, COURSE_ID, n))
    out += ["  </qresource>", "</RCC>", ""]
    return "\n".join(out).encode("utf-8")


def build(chapters):
    """Every file of the course: path -> bytes, or -> the exercise for a
    score (zipped when written; compared by its entries, so that a check
    does not depend on the zlib version)."""
    files = {}
    for lang in LANGUAGES:
        files[os.path.join(OUT_DIR, "%s_%s.xml" % (COURSE_ID, lang))] = course_xml(chapters, lang)
    for ch in chapters:
        for ex in ch.exercises:
            files[os.path.join(OUT_DIR, ex.base_name + ".mirx")] = ex
    files[QRC] = qrc_text(chapters)
    return files


def write(files):
    os.makedirs(OUT_DIR, exist_ok=True)
    for path, content in files.items():
        data = content if isinstance(content, bytes) else mirx_bytes(content)
        with open(path, "wb") as f:
            f.write(data)
    stale = set(os.listdir(OUT_DIR)) - {os.path.basename(p) for p in files}
    for name in sorted(stale):
        os.remove(os.path.join(OUT_DIR, name))


def check(files):
    """Problems of the committed files, as texts."""
    problems = []
    for path, content in files.items():
        rel = os.path.relpath(path, REPO)
        if not os.path.exists(path):
            problems.append("%s: missing" % rel)
            continue
        if isinstance(content, bytes):
            with open(path, "rb") as f:
                if f.read() != content:
                    problems.append("%s: differs from the notation" % rel)
            continue
        try:
            with zipfile.ZipFile(path) as z:
                stored = {n: z.read(n) for n in z.namelist()}
        except zipfile.BadZipFile:
            problems.append("%s: not a zip file" % rel)
            continue
        if stored != mirx_entries(content):
            problems.append("%s: differs from the notation" % rel)
        problems += ["%s: %s" % (rel, p) for p in check_score(path, content.clef)]
    extra = set(os.listdir(OUT_DIR)) - {os.path.basename(p) for p in files}
    problems += ["%s: not made from the notation" % os.path.join(os.path.relpath(OUT_DIR, REPO), n)
                 for n in sorted(extra)]
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the files in resources/ with the notation")
    args = parser.parse_args()
    try:
        chapters = parse_course(SOURCE)
    except NotationError as e:
        print("error: %s" % e, file=sys.stderr)
        return 1
    files = build(chapters)
    if args.check:
        problems = check(files)
        for p in problems:
            print(p, file=sys.stderr)
        if problems:
            print("The course is out of date: run scripts/course/make_course.py", file=sys.stderr)
            return 1
        count = sum(len(ch.exercises) for ch in chapters)
        print("course up to date: %d chapters, %d exercises" % (len(chapters), count))
        return 0
    write(files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
