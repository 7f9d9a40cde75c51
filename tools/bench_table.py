#!/usr/bin/env python3
"""One table of every benchmark ratio beside its goal.

Usage: bench_table.py GOALS BENCH_JSON

GOALS is bench/goals.txt (its header says what a row holds); BENCH_JSON is
what glidebar-bench writes with --benchmark_out. Each row's time is the median
CPU time over the repetitions of a benchmark; a row whose benchmarks are
missing or reported an error shows as "not run", never as met.
"""

import json
import statistics
import sys

# Google Benchmark's time units, in nanoseconds, and the times it reports.
UNITS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
TIMES = ("cpu_time", "real_time")


class GoalsError(Exception):
    pass


def parse_goal(text):
    """("<=", 2.0), ("<", 1.0) or None for "report"."""
    text = text.strip()
    if text == "report":
        return None
    for op in ("<=", "<"):
        if text.startswith(op):
            try:
                return op, float(text[len(op):])
            except ValueError:
                break
    raise GoalsError(f"goal {text!r} is not '<= N', '< N' or 'report'")


def read_goals(lines):
    """The rows of a goals file: (what, measured, divided by, goal)."""
    rows = []
    for number, line in enumerate(lines, 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = [f.strip() for f in line.split("|")]
        if len(fields) != 4 or not all(fields):
            raise GoalsError(f"line {number}: expected 'what | measured | divided by | goal'")
        try:
            goal = parse_goal(fields[3])
        except GoalsError as error:
            raise GoalsError(f"line {number}: {error}") from None
        rows.append((fields[0], fields[1], fields[2], goal))
    return rows


def medians(report):
    """Benchmark name -> the medians of its times (in ns) and counters, for
    every benchmark whose runs reported no error. Repetitions are the
    iteration runs of one run_name; with aggregates only, their median."""
    runs = {}
    aggregates = {}
    failed = set()
    for b in report.get("benchmarks", []):
        name = b.get("run_name", b.get("name"))
        if b.get("error_occurred"):
            failed.add(name)
        elif b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                aggregates[name] = b
        else:
            runs.setdefault(name, []).append(b)
    for name, b in aggregates.items():
        runs.setdefault(name, [b])

    def measures(b):
        values = {k: v for k, v in b.items() if isinstance(v, (int, float)) and not isinstance(v, bool)}
        for time in TIMES:
            values[time] = b[time] * UNITS[b.get("time_unit", "ns")]
        return values

    result = {}
    for name, repetitions in runs.items():
        if name in failed:
            continue
        each = [measures(b) for b in repetitions]
        keys = set.intersection(*(set(m) for m in each))
        result[name] = {k: statistics.median(m[k] for m in each) for k in keys}
    return result


def value_of(measures, term):
    """The CPU time of "NAME", or its "NAME[real_time]" or "NAME[counter]";
    None when it did not run."""
    name, _, measure = term.partition("[")
    measured = measures.get(name)
    if measured is None:
        return None
    return measured.get(measure.rstrip("]") if measure else "cpu_time")


def evaluate(rows, measures):
    """Each row with its ratio (None when not run) and status."""
    evaluated = []
    for what, top, bottom, goal in rows:
        a, b = value_of(measures, top), value_of(measures, bottom)
        ratio = a / b if a is not None and b else None
        if ratio is None:
            status = "not run"
        elif goal is None:
            status = "report"
        else:
            op, limit = goal
            status = "ahead" if (ratio <= limit if op == "<=" else ratio < limit) else "behind"
        evaluated.append((what, f"{top} / {bottom}", ratio, goal, status))
    return evaluated


def render(evaluated):
    header = ("status", "what", "value", "goal", "measured / divided by")
    lines = []
    for what, formula, ratio, goal, status in evaluated:
        value = "-" if ratio is None else f"{ratio:.3g}x"
        target = "report" if goal is None else f"{goal[0]} {goal[1]:g}x"
        lines.append((status, what, value, target, formula))
    widths = [max(len(r[i]) for r in lines + [header]) for i in range(len(header))]
    out = []
    for i, line in enumerate([header] + lines):
        out.append("  ".join(cell.ljust(w) for cell, w in zip(line, widths)).rstrip())
        if i == 0:
            out.append("  ".join("-" * w for w in widths))
    counts = {s: sum(1 for e in evaluated if e[4] == s) for s in ("ahead", "behind", "not run", "report")}
    out.append("")
    out.append(", ".join(f"{n} {s}" for s, n in counts.items()))
    return "\n".join(out)


def main(argv):
    if len(argv) != 3:
        print("usage: bench_table.py GOALS BENCH_JSON", file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            rows = read_goals(f)
        with open(argv[2], encoding="utf-8") as f:
            report = json.load(f)
    except (OSError, ValueError, GoalsError) as error:
        print(f"bench_table.py: {error}", file=sys.stderr)
        return 1
    print(render(evaluate(rows, medians(report))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
