#!/usr/bin/env python3
"""Checks a badge file against the endpoint schema of the badge services.

  badge_check.py FILE   prints "ok", or what is wrong and exits with 1

The schema: one JSON object with "schemaVersion" the number 1, "label" and
"message" strings, and "color" a string; the services know a few optional
keys more, and nothing else. romquarry's message is a share, "12.34%".
"""
import json
import re
import sys

OPTIONAL = {"labelColor", "isError", "namedLogo", "logoSvg", "logoColor", "logoWidth", "style", "cacheSeconds"}


def fail(message):
    print(message)
    sys.exit(1)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    try:
        badge = json.loads(text)
    except ValueError as error:
        fail("not JSON: %s" % error)
    if not isinstance(badge, dict):
        fail("not an object")
    version = badge.get("schemaVersion")
    if type(version) is not int or version != 1:
        fail("schemaVersion %r is not the number 1" % (version,))
    for key in ("label", "message", "color"):
        if not isinstance(badge.get(key), str):
            fail("%s: not a string" % key)
    unknown = set(badge) - {"schemaVersion", "label", "message", "color"} - OPTIONAL
    if unknown:
        fail("keys the schema does not know: %s" % ", ".join(sorted(unknown)))
    if not re.fullmatch(r"\d+\.\d\d%", badge["message"]):
        fail("message %r is not a share" % badge["message"])
    print("ok")


main()
