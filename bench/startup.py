#!/usr/bin/env python3
"""Start-up bench: time from process start to the first painted frame, and resident memory,
of a bare Qt window (bench_BareWindow) and of the client against the local service with the
sample organisation, measured in the same run. The first run of each program is reported as
cold, the others as warm (median, min, max); the client's figures also as ratios against the
bare window's. Run it under Xvfb with a private session bus (scripts/bench-startup does)."""

import argparse
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

GL_PATTERN = re.compile(rb"webengine|libllvm|_dri\.so|libgallium|swrast|llvmpipe", re.I)


def vm_field(pid, name):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith(name + ":"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return float("nan")


def gl_mappings(pid):
    try:
        with open(f"/proc/{pid}/maps", "rb") as maps:
            found = {line.split()[-1] for line in maps if GL_PATTERN.search(line)}
    except OSError:
        return ["(maps unreadable)"]
    return sorted(os.path.basename(path.decode(errors="replace")) for path in found)


def wait_for(process, marker, deadline):
    """Reads the process's output lines until `marker`; the time it came, or None."""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([process.stdout], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            return None
        line = process.stdout.readline()
        if not line:
            return None
        if line.strip() == marker:
            return time.monotonic()
    return None


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run_once(command, env, settle, home_marker):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, bufsize=1, text=True)
    try:
        painted = wait_for(process, "first-paint", start + 30)
        if painted is None:
            return None
        if home_marker and wait_for(process, home_marker, start + 60) is None:
            return None
        time.sleep(settle)
        return {
            "paint_ms": (painted - start) * 1000.0,
            "rss_mb": vm_field(process.pid, "VmRSS"),
            "hwm_mb": vm_field(process.pid, "VmHWM"),
            "gl": gl_mappings(process.pid),
        }
    finally:
        stop(process)


def start_service(build):
    log = tempfile.TemporaryFile(mode="w+")
    service = subprocess.Popen([os.path.join(build, "localservice", "kelvra-localservice"),
                                "--port", "0"], stdout=log, stderr=subprocess.DEVNULL)
    for _ in range(200):
        log.seek(0)
        match = re.search(r"^KELVRA_LOCAL_SERVICE_URL=(\S+)", log.read(), re.M)
        if match:
            return service, match.group(1)
        time.sleep(0.05)
    service.kill()
    sys.exit("the local service did not report its address")


def summary(runs, key):
    values = [run[key] for run in runs]
    warm = values[1:] or values
    return values[0], statistics.median(warm), min(warm), max(warm)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", default=os.path.join(root, "build-bench"))
    parser.add_argument("--runs", type=int, default=8)
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds between the home page and the memory reading")
    args = parser.parse_args()

    home = tempfile.mkdtemp(prefix="kelvra-bench-home-")
    env = dict(os.environ)
    env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
                "XDG_DATA_HOME": os.path.join(home, "data"),
                "XDG_CACHE_HOME": os.path.join(home, "cache"),
                "KELVRA_REPORT_FIRST_PAINT": "1", "QT_QPA_PLATFORM": "xcb"})
    env.pop("KELVRA_DEV_ACCOUNT", None)
    service, url = start_service(args.build)
    try:
        client_env = dict(env, KELVRA_LEGAL_PAGE_URL=url)
        client = [os.path.join(args.build, "src", "app", "kelvra"), "--service-url", url]
        bare = [os.path.join(args.build, "bench", "bench_BareWindow")]

        # One unmeasured run signs in with the sample founder and saves the session; the
        # measured runs start from it, or sign in each time when no keychain keeps it.
        signed = dict(client_env, KELVRA_DEV_ACCOUNT="13800000001",
                      KELVRA_DEV_PASSWORD="local-pass-lin")
        if run_once(client, signed, 1.0, "home-shown") is None:
            sys.exit("the client did not show the home page")
        session = "saved session"
        if run_once(client, client_env, 0.0, "home-shown") is None:
            client_env, session = signed, "development sign-in each run"

        bare_runs, client_runs = [], []
        for _ in range(args.runs):
            result = run_once(bare, env, args.settle, None)
            if result is None:
                sys.exit("the bare window did not paint")
            bare_runs.append(result)
            result = run_once(client, client_env, args.settle, "home-shown")
            if result is None:
                sys.exit("the client did not show the home page")
            client_runs.append(result)
    finally:
        service.kill()
        service.wait()
        shutil.rmtree(home, ignore_errors=True)

    print(f"start-up bench: {args.runs} runs each, alternating; client with {session}; "
          f"memory read {args.settle:.1f} s after the home page (bare: after its first paint)")
    print(f"{'':34}{'cold':>9}{'warm med':>10}{'min':>9}{'max':>9}")
    rows = [("bare window, first paint (ms)", bare_runs, "paint_ms"),
            ("client, first paint (ms)", client_runs, "paint_ms"),
            ("bare window, VmRSS (MB)", bare_runs, "rss_mb"),
            ("client, VmRSS at home (MB)", client_runs, "rss_mb"),
            ("client, VmHWM (MB)", client_runs, "hwm_mb")]
    for label, runs, key in rows:
        cold, median, low, high = summary(runs, key)
        print(f"{label:34}{cold:9.1f}{median:10.1f}{low:9.1f}{high:9.1f}")
    for label, key in (("first paint", "paint_ms"), ("VmRSS", "rss_mb")):
        bare_cold, bare_warm, _, _ = summary(bare_runs, key)
        client_cold, client_warm, _, _ = summary(client_runs, key)
        print(f"ratio client/bare, {label}: cold {client_cold / bare_cold:.2f}, "
              f"warm {client_warm / bare_warm:.2f}")
    loaded = sorted({name for run in client_runs for name in run["gl"]})
    print("web engine / GL driver libraries in the client: " + (", ".join(loaded) or "none"))


if __name__ == "__main__":
    main()
