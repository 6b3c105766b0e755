#!/usr/bin/env python3
"""Exec to first presented frame: the game against the SDL floor program.

Both run in the same Xvfb, one after the other, N times each; the time is
from the exec to the line "window: first frame presented" on stderr. Prints
the medians and the ratios to the floor. There are two floors: with SDL's
first-choice renderer (OpenGL, on Mesa's llvmpipe under Xvfb), and with the
software renderer the game's window uses ("floor sw"). The game gets a data directory and a cache
directory of its own, in a temporary folder made here: "cold" runs start
each time without the game's sample cache, "warm" runs keep it (the rest of
the cache directory, fontconfig's and Mesa's, is kept for both, as on a
player's machine).

  tests/bench/first_frame.py build/release/glimwarden build/release/tests/glim_first_frame_floor [-n 15]
      [--before OLD_GLIMWARDEN]

--before adds an older build of the game to the same run (it must already
log the first frame).
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import tempfile
import time

LINE = b"window: first frame presented"


def time_to_first_frame(argv, env, timeout=20.0):
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        deadline = start + timeout
        while time.perf_counter() < deadline:
            line = proc.stderr.readline()
            if not line:
                raise RuntimeError(f"{argv[0]} ended before its first frame")
            if LINE in line:
                return (time.perf_counter() - start) * 1000.0
        raise RuntimeError(f"{argv[0]}: no first frame in {timeout} s")
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("floor")
    ap.add_argument("-n", type=int, default=15)
    ap.add_argument("--before", help="an older build of the game, measured in the same run")
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="glim-first-frame-")
    display = ":%d" % (90 + os.getpid() % 800)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        env = dict(os.environ, DISPLAY=display)
        env.pop("SDL_AUDIODRIVER", None)  # as a player's machine: the game finds what audio there is
        data = os.path.join(work, "data")
        cache = os.path.join(work, "cache")
        game = [args.game, "--data-dir", data]
        times = {"floor": [], "floor sw": [], "game cold": [], "game warm": []}
        if args.before:
            times["before"] = []
        for _ in range(args.n):
            if args.before:
                times["before"].append(time_to_first_frame([args.before, "--data-dir", data],
                                                           dict(env, XDG_CACHE_HOME=cache)))
            times["floor"].append(time_to_first_frame([args.floor], env))
            times["floor sw"].append(time_to_first_frame([args.floor, "--software"], env))
            shutil.rmtree(os.path.join(cache, "glimwarden"), ignore_errors=True)
            times["game cold"].append(time_to_first_frame(game, dict(env, XDG_CACHE_HOME=cache)))
            times["game warm"].append(time_to_first_frame(game, dict(env, XDG_CACHE_HOME=cache)))
        floor = statistics.median(times["floor"])
        floor_sw = statistics.median(times["floor sw"])
        for name, t in times.items():
            med = statistics.median(t)
            print(f"{name:10s} median {med:7.1f} ms  min {min(t):7.1f}  max {max(t):7.1f}  "
                  f"{med / floor:4.2f} x floor  {med / floor_sw:4.2f} x floor sw")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
