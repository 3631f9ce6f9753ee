#!/usr/bin/env python3
"""Carries finished translations between the catalogues, so that a message
which moves from one .ts file to another (its code moved between the shared
library and the program) keeps its translation.

  carry-translations.py save SNAPSHOT TS...   remember every finished translation
  carry-translations.py fill SNAPSHOT TS...   give unfinished messages the one remembered
                                              for the same context, source and comment
'fill' prints how many it filled; the caller reruns lupdate for its formatting.
"""
import json
import sys
import xml.etree.ElementTree as ET


def key(context, message):
    comment = message.find('comment')
    return '\x1f'.join([context.findtext('name', ''), message.findtext('source', ''),
                        comment.text or '' if comment is not None else ''])


def finished(translation):
    return (translation is not None and translation.get('type') is None
            and (translation.text or list(translation)))


def messages(path):
    tree = ET.parse(path)
    for context in tree.getroot().iter('context'):
        for message in context.iter('message'):
            yield tree, key(context, message), message


def save(snapshot, paths):
    known = {}
    for path in paths:
        for _, k, message in messages(path):
            translation = message.find('translation')
            if finished(translation):
                known[k] = {'text': translation.text or '',
                            'forms': [f.text or '' for f in translation.findall('numerusform')]}
    with open(snapshot, 'w', encoding='utf-8') as f:
        json.dump(known, f)


def fill(snapshot, paths):
    with open(snapshot, encoding='utf-8') as f:
        known = json.load(f)
    total = 0
    for path in paths:
        tree, n = None, 0
        for tree, k, message in messages(path):
            translation = message.find('translation')
            if translation is None or finished(translation) or k not in known:
                continue
            old = known[k]
            if message.get('numerus') == 'yes':
                forms = translation.findall('numerusform')
                if len(forms) != len(old['forms']):
                    continue
                for form, text in zip(forms, old['forms']):
                    form.text = text
            else:
                translation.text = old['text']
            del translation.attrib['type']
            n += 1
        if n:
            tree.write(path, encoding='utf-8', xml_declaration=True)
            total += n
    print(total)


if __name__ == '__main__':
    if len(sys.argv) < 4 or sys.argv[1] not in ('save', 'fill'):
        sys.exit(__doc__)
    (save if sys.argv[1] == 'save' else fill)(sys.argv[2], sys.argv[3:])
