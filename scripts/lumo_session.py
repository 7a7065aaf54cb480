"""A play-testing session driven line by line: `lumo --script -` with its standard input
fed as the session goes, so what comes next can depend on what the game shows (which
sign-in day is today, whether a level was won). Used by scripts/soak and
scripts/kill-test.

Every command line is sent as it would stand in a script; `query(PATH)` sends `dump PATH`
and a frame (the harness prints between frames) and waits for the dump, which also tells
that every line before it has run.
"""
import json
import queue
import subprocess
import threading


class ScriptFailed(Exception):
    pass


class Session:
    def __init__(self, lumo, args, env=None, on_line=None):
        self.proc = subprocess.Popen(
            [lumo, "--script", "-"] + list(args),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            env=env, encoding="utf-8", errors="replace", bufsize=1)
        self.lines = []           # everything the run printed, in order
        self._dumps = queue.Queue()
        self._on_line = on_line
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            self.lines.append(line)
            if self._on_line:
                self._on_line(line)
            if line.startswith("dump: "):
                self._dumps.put(json.loads(line[6:]))
            elif line.startswith("FAIL line") or line.startswith("script passed"):
                self._dumps.put(None)
        self._dumps.put(None)

    def send(self, *lines):
        try:
            self.proc.stdin.write("".join(l + "\n" for l in lines))
            self.proc.stdin.flush()
        except (BrokenPipeError, ValueError):
            raise ScriptFailed("the game is gone:\n" + self.tail())

    def query(self, path="(nothing)", timeout=3600):
        """Runs what was sent, then returns the dump of PATH (objects empty when none)."""
        self.send("dump " + path, "frames 1")
        try:
            d = self._dumps.get(timeout=timeout)
        except queue.Empty:
            raise ScriptFailed("no answer from the game in %d s" % timeout)
        if d is None:
            raise ScriptFailed("the script stopped:\n" + self.tail())
        return d

    def do(self, *lines):
        self.send(*lines)
        return self.query()

    def active(self, path):
        d = self.query(path)
        return bool(d["objects"]) and d["objects"][0]["active"]

    def find_child(self, path, predicate):
        """Index of the first child of PATH whose dump satisfies predicate, or None."""
        d = self.query(path)
        if not d["objects"]:
            return None
        for i, child in enumerate(d["objects"][0].get("children", [])):
            if predicate(child):
                return i
        return None

    def prefs(self):
        return self.query()["prefs"]

    def close(self, timeout=600):
        """Ends the script (its standard input) and waits; the exit status."""
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        rc = self.proc.wait(timeout=timeout)
        self._reader.join(timeout=10)
        return rc

    def kill(self):
        self.proc.kill()
        self.proc.wait()
        self._reader.join(timeout=10)

    def tail(self, n=30):
        return "\n".join(self.lines[-n:])


def child_active(name):
    """A predicate: the child has a child called name that is active (a tile's marker)."""
    def check(node):
        return any(c["name"] == name and c["active"] for c in node.get("children", []))
    return check
