#!/usr/bin/env python3
"""Writes the HTML user manual from its template, filling in what kvrbatch derives from
the program itself: the command table (--commands), the module libraries with their
menu captions and hints (--functions) and kvrbatch's own usage (--help). So the manual
never lists a command or a function the program does not have.

usage: make_help.py KVRBATCH APP_DIR TEMPLATE OUTPUT VERSION
"""
import html
import json
import subprocess
import sys


def kvrbatch(program, app_dir, *args):
    done = subprocess.run([program, "--app-dir", app_dir, *args], check=True,
                          capture_output=True, text=True, encoding="utf-8")
    return done.stdout


def commands_table(commands):
    rows = ["<table>", "<tr><th>№</th><th>Строка макроса</th></tr>"]
    for number, c in enumerate(commands, 1):
        line = c["name"] + "(" + ",".join(c["args"]) + ")"
        rows.append(f"<tr><td>{number}</td><td><code>{html.escape(line)}</code></td></tr>")
    rows.append("</table>")
    return "\n".join(rows)


def functions_tables(modules):
    if not modules:
        return "<p>В папке Modules нет библиотек.</p>"
    parts = []
    for m in modules:
        parts.append(f"<h3><code>{html.escape(m['module'])}</code> — {html.escape(m['caption'])}</h3>")
        if m["hint"] and m["hint"] != m["caption"]:
            parts.append(f"<p>{html.escape(m['hint'])}</p>")
        parts.append("<table>")
        parts.append("<tr><th>Функция</th><th>Пункт меню</th><th>Описание</th></tr>")
        for f in m["functions"]:
            caption = "(не показывается в меню)" if f["hidden"] else f["caption"]
            hint = "" if f["hint"] == f["caption"] else f["hint"]
            parts.append(f"<tr><td><code>{html.escape(f['name'])}</code></td>"
                         f"<td>{html.escape(caption)}</td><td>{html.escape(hint)}</td></tr>")
        parts.append("</table>")
    return "\n".join(parts)


def main():
    program, app_dir, template, output, version = sys.argv[1:6]
    commands = json.loads(kvrbatch(program, app_dir, "--commands", "--json"))
    modules = json.loads(kvrbatch(program, app_dir, "--functions", "--json"))
    usage = kvrbatch(program, app_dir, "--help")
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for key, value in (("@VERSION@", html.escape(version)), ("@COMMANDS@", commands_table(commands)),
                       ("@FUNCTIONS@", functions_tables(modules)),
                       ("@KVRBATCH_USAGE@", html.escape(usage.rstrip("\n")))):
        text = text.replace(key, value)
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
