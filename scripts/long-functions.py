#!/usr/bin/env python3
"""Lists the functions in C++ sources that are longer than a number of lines.

    scripts/long-functions.py [--max N] [FOLDER...]     (default: --max 120 and every folder of the house)

Simple brace matching over the text with comments, strings and characters blanked: a brace
that follows a closing parenthesis (with const, override, noexcept, a trailing return type or
a constructor's initialisers between) outside any function opens a function; lambdas and
blocks inside count towards the function around them. A function's length runs from the line
of its name to its closing brace. Exits 1 when any function is longer than the limit.
The same rules guard the whole house in tests/tools/HouseFloorsTest.cpp.
"""
import argparse
import os
import re
import sys

HEADER = re.compile(
    r"\)\s*(?:const\b|override\b|final\b|noexcept\b|mutable\b|->[^;{}]*|\s)*$"
    r"|\)\s*(?:noexcept\s*)?:[^;]*[)}]\s*$", re.S)
NOT_FUNCTION = re.compile(r"^\s*(?:if|for|while|switch|catch|return)\b|=\s*$")


def blank(text):
    """Comments, strings and character literals become spaces; line breaks stay."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            k = text.find("(", i + 2)
            delim = ")" + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def functions(text):
    """(name, first line, length) of every function defined outside a function, leaving out
    tables: a function whose body is at most two statements (a constant and its return)."""
    code = blank(text)
    found = []
    stack = []  # open braces: "scope", "other" or [name, first line, statements] of a function
    segment_start = 0
    for i, c in enumerate(code):
        inside = next((s for s in stack if isinstance(s, list)), None)
        if c == ";":
            if inside is None:
                segment_start = i + 1
            elif stack[-1] is inside:
                inside[2] += 1
        elif c == "{":
            if inside is not None:
                stack.append("other")
                continue
            segment = code[segment_start:i]
            header = segment.strip()
            if (re.search(r"\b(namespace|class|struct|union|enum)\b", header) and "(" not in header) \
                    or header.startswith("extern"):
                stack.append("scope")
                segment_start = i + 1
            elif HEADER.search(segment) and not NOT_FUNCTION.search(header):
                paren = segment.find("(")
                start = segment_start + len(segment) - len(segment.lstrip())
                names = re.findall(r"[~\w:]+", segment[:paren])
                stack.append([names[-1] if names else "?", code.count("\n", 0, start) + 1, 0])
            else:
                stack.append("other")  # an initialiser: the header goes on
        elif c == "}" and stack:
            top = stack.pop()
            if isinstance(top, list):
                name, first, statements = top
                if statements > 2:
                    found.append((name, first, code.count("\n", 0, i) + 1 - first + 1))
                segment_start = i + 1
            elif top == "scope":
                segment_start = i + 1
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--max", type=int, default=120)
    parser.add_argument("folders", nargs="*",
                        default=["core", "backend", "i18n", "output", "tools", "app", "documents", "screens", "program"])
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    long_ones = []
    for folder in args.folders:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for file in sorted(files):
                if not file.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(dirpath, file)
                with open(path, encoding="utf-8") as f:
                    for name, line, length in functions(f.read()):
                        if length > args.max:
                            long_ones.append((length, os.path.relpath(path, root), line, name))
    for length, path, line, name in sorted(long_ones, reverse=True):
        print(f"{length:5d}  {path}:{line}  {name}")
    return 1 if long_ones else 0


if __name__ == "__main__":
    sys.exit(main())
