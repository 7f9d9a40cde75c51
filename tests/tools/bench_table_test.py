"""The benchmark table's arithmetic on a small report, and the goals file."""

import os
import re
import sys
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(SOURCE, "tools"))

import bench_table  # noqa: E402


def run(name, cpu, unit="ms", **extra):
    return dict(name=name, run_name=name, run_type="iteration", cpu_time=cpu, real_time=cpu, time_unit=unit, **extra)


# Ours three times (the median is not the mean), the peer in another unit,
# a size pair for growth, a counter pair, a failed benchmark and a median
# reported without its repetitions.
REPORT = {
    "benchmarks": [
        run("BM_Ours", 1.0), run("BM_Ours", 2.0), run("BM_Ours", 10.0),
        run("BM_Peer", 500.0, "us"),
        dict(run("BM_Ours_median", 2.0), run_name="BM_Ours", run_type="aggregate", aggregate_name="median"),
        run("BM_Grow/1000", 3.0, "us"), run("BM_Grow/100000", 0.45, "ms"),
        run("BM_Svg", 1.0, per_icon=30.0, peer_per_icon=60.0),
        run("BM_Svg", 1.0, per_icon=50.0, peer_per_icon=60.0),
        run("BM_Broken", 1.0), dict(run("BM_Broken", 1.0), error_occurred=True, error_message="lost"),
        run("BM_Zero", 0.0),
        dict(run("BM_Wait", 0.01), real_time=1500.0, time_unit="us"),
        dict(run("BM_OnlyMedian_mean", 9.0), run_name="BM_OnlyMedian", run_type="aggregate", aggregate_name="mean"),
        dict(run("BM_OnlyMedian_median", 8.0), run_name="BM_OnlyMedian", run_type="aggregate",
             aggregate_name="median"),
        dict(run("BM_OnlyMedian_BigO", 99.0), run_name="BM_OnlyMedian", run_type="aggregate", aggregate_name="BigO"),
    ]
}


class Table(unittest.TestCase):
    def evaluate(self, goals):
        rows = bench_table.read_goals(goals.splitlines())
        return {e[0]: (e[2], e[4]) for e in bench_table.evaluate(rows, bench_table.medians(REPORT))}

    def test_ratios_growth_and_counters_use_medians_in_one_unit(self):
        result = self.evaluate(
            """
            # a comment
            ours vs peer | BM_Ours | BM_Peer | <= 4
            strict | BM_Ours | BM_Peer | < 4
            growth | BM_Grow/100000 | BM_Grow/1000 | <= 120
            counters | BM_Svg[per_icon] | BM_Svg[peer_per_icon] | < 1
            aggregates only | BM_OnlyMedian | BM_Ours | report
            on the clock | BM_Wait[real_time] | BM_Peer[real_time] | <= 3
            """
        )
        self.assertAlmostEqual(result["ours vs peer"][0], 4.0)  # 2 ms over 0.5 ms
        self.assertEqual(result["ours vs peer"][1], "ahead")  # the limit itself meets "<="
        self.assertEqual(result["strict"][1], "behind")
        self.assertAlmostEqual(result["growth"][0], 150.0)
        self.assertEqual(result["growth"][1], "behind")
        self.assertAlmostEqual(result["counters"][0], 40.0 / 60.0)
        self.assertEqual(result["counters"][1], "ahead")
        self.assertEqual(result["aggregates only"], (4.0, "report"))
        self.assertAlmostEqual(result["on the clock"][0], 3.0)  # 1.5 ms on the clock, 0.5 ms
        self.assertEqual(result["on the clock"][1], "ahead")

    def test_what_did_not_run_never_meets_its_goal(self):
        result = self.evaluate(
            """
            missing | BM_Ours | BM_NoSuchPeer | report
            missing ours | BM_NoSuch | BM_Peer | <= 1000
            failed | BM_Broken | BM_Peer | <= 1000
            zero peer | BM_Ours | BM_Zero | <= 1000
            no counter | BM_Svg[nothing] | BM_Svg[per_icon] | <= 1000
            """
        )
        for what, (ratio, status) in result.items():
            self.assertEqual((ratio, status), (None, "not run"), what)
        self.assertIn("not run", bench_table.render(bench_table.evaluate(
            bench_table.read_goals(["missing | BM_Ours | BM_NoSuchPeer | <= 2"]), {})))

    def test_malformed_rows_name_their_line(self):
        for line in ("a | BM_A | BM_B", "a | BM_A | BM_B | about 2", "a | | BM_B | <= 2", "a | BM_A | BM_B | <= x"):
            with self.assertRaisesRegex(bench_table.GoalsError, "line 2", msg=line):
                bench_table.read_goals(["# header", line])

    def test_every_benchmark_the_goals_name_is_defined_in_bench(self):
        defined = set()
        bench = os.path.join(SOURCE, "bench")
        for name in os.listdir(bench):
            if name.endswith(".cpp"):
                with open(os.path.join(bench, name), encoding="utf-8") as f:
                    defined.update(re.findall(r"^BENCHMARK\((BM_\w+)\)", f.read(), re.M))
        with open(os.path.join(SOURCE, "bench", "goals.txt"), encoding="utf-8") as f:
            rows = bench_table.read_goals(f)
        self.assertTrue(rows)
        for what, top, bottom, _ in rows:
            for term in (top, bottom):
                self.assertIn(re.match(r"BM_\w+", term).group(0), defined, what)


if __name__ == "__main__":
    unittest.main()
