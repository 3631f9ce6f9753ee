#!/usr/bin/env python3
"""The processor time of each CTest entry: user and system seconds of the
entry's process and every process it waited for (death-test children,
helpers it started), with the wall time beside them, and the sums per label.

Usage: scripts/test-cpu.py [-b BUILD_DIR] [-j JOBS] [-L LABEL] [-LE LABEL] [-E REGEX] [-R REGEX] [--cases]
-L, -LE, -E and -R choose entries as ctest's options of the same names do
(`-LE e2e`: the unit entries). Entries run as ctest would run them
(command, folder, environment), JOBS at a time (1 by default: the figures
of entries side by side include what they take from each other). With
--cases, each GoogleTest case of the entries runs on its own and the cases
are listed by their processor time, the costliest first (each case's figure
includes its process's start-up). A failed entry's or case's failure
messages follow its line. Exit status 1 when an entry failed.
"""
import argparse
import json
import os
import re
import resource
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor


def entries(build, labels, exclude_labels, exclude, include):
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
    for test in json.loads(out)["tests"]:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        tlabels = props.get("LABELS", [])
        if props.get("DISABLED"):
            continue
        if labels and not any(re.search(l, x) for l in labels for x in tlabels):
            continue
        if any(re.search(l, x) for l in exclude_labels for x in tlabels):
            continue
        if exclude and re.search(exclude, test["name"]):
            continue
        if include and not re.search(include, test["name"]):
            continue
        yield test["name"], test["command"], props.get("WORKING_DIRECTORY", build), \
            props.get("ENVIRONMENT", []), tlabels, props


def run(entry):
    name, cmd, cwd, env_list, labels, props = entry
    env = dict(os.environ)
    for item in env_list:
        key, _, value = item.partition("=")
        env[key] = value
    start = time.monotonic()
    with tempfile.TemporaryFile() as log:
        proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=log, stderr=subprocess.STDOUT,
                                start_new_session=True)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        wall = time.monotonic() - start
        log.seek(0)
        text = log.read().decode(errors="replace")
    # Judged as ctest judges: the expressions of a pass or a failure, the
    # return code of a skip.
    rc = proc.returncode
    verdict = "passed" if rc == 0 else f"FAILED ({rc})"
    if str(rc) == str(props.get("SKIP_RETURN_CODE", "")):
        verdict = "skipped"
    if props.get("PASS_REGULAR_EXPRESSION"):
        verdict = "passed" if any(re.search(x, text, re.S) for x in props["PASS_REGULAR_EXPRESSION"]) \
            else "FAILED (output)"
    if props.get("FAIL_REGULAR_EXPRESSION") and \
            any(re.search(x, text, re.S) for x in props["FAIL_REGULAR_EXPRESSION"]):
        verdict = "FAILED (output)"
    if props.get("WILL_FAIL"):
        verdict = "passed" if verdict.startswith("FAILED") else "FAILED (passed)"
    # What a failure said, so that one seen once under load is not lost.
    said = [l for l in text.splitlines() if re.search(r"Failure$|^Expected|^  Actual|Which is|actual:|\[  FAILED  \]", l)]
    return name, labels, usage.ru_utime, usage.ru_stime, wall, verdict, said[:12]


def cases_of(entry):
    """One entry per GoogleTest case of a GoogleTest entry, each with its own filter."""
    name, cmd, cwd, env_list, labels, props = entry
    base = [a for a in cmd if not a.startswith("--gtest_filter=")]
    filt = [a for a in cmd if a.startswith("--gtest_filter=")]
    env = dict(os.environ)
    for item in env_list:
        key, _, value = item.partition("=")
        env[key] = value
    out = subprocess.run(base + filt + ["--gtest_list_tests"], cwd=cwd, env=env, capture_output=True,
                         text=True).stdout
    suite = None
    for line in out.splitlines():
        if not line.strip() or line.startswith(("Note:", "[")):
            continue
        if not line.startswith(" "):
            suite = line.split()[0]
            continue
        case = suite + line.split()[0]
        case_props = {k: v for k, v in props.items() if k in ("SKIP_RETURN_CODE", "WILL_FAIL")}
        yield f"{name}:{case}", base + [f"--gtest_filter={case}"], cwd, env_list, labels, case_props


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("-b", default="build")
    ap.add_argument("-j", type=int, default=1)
    ap.add_argument("-L", action="append", default=[])
    ap.add_argument("-LE", action="append", default=[])
    ap.add_argument("-E")
    ap.add_argument("-R")
    ap.add_argument("--cases", action="store_true")
    args = ap.parse_args()
    build = os.path.abspath(args.b)
    todo = list(entries(build, args.L, args.LE, args.E, args.R))
    if args.cases:
        todo = [c for e in todo for c in cases_of(e)]
    results = []
    with ThreadPoolExecutor(max_workers=max(1, args.j)) as pool:
        for r in pool.map(run, todo):
            name, labels, user, sys_, wall, rc, said = r
            print(f"{name:28} {user:8.2f} user {sys_:7.2f} sys {user + sys_:8.2f} cpu {wall:8.2f} wall"
                  f"  {rc:8}  [{','.join(labels)}]", flush=True)
            if rc.startswith("FAILED"):
                for line in said:
                    print(f"    {line}", flush=True)
            results.append(r[:6])
    if args.cases:
        print("-- cases by processor time:")
        for name, labels, user, sys_, wall, rc in sorted(results, key=lambda r: -(r[2] + r[3])):
            print(f"{name:70} {user + sys_:8.2f} cpu {wall:8.2f} wall  {rc}")
    per_label = {}
    for name, labels, user, sys_, wall, rc in results:
        for label in labels or ["(none)"]:
            per_label[label] = per_label.get(label, 0.0) + user + sys_
    print("-- cpu seconds per label: " + ", ".join(f"{k} {v:.1f}" for k, v in sorted(per_label.items())))
    total = sum(u + s for _, _, u, s, _, _ in results)
    print(f"-- all {len(results)} entries: {total:.1f} s cpu")
    return 0 if not any(r[5].startswith("FAILED") for r in results) else 1


if __name__ == "__main__":
    sys.exit(main())
