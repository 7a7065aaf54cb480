"""A play-testing session driven line by line: `lumo --script -` with its standard input
fed as the session goes, so what comes next can depend on what the game shows (which
sign-in day is today, whether a level was won). Used by scripts/soak and
scripts/kill-test.

Every command line is sent as it would stand in a script; `query(PATH)` sends `dump PATH`
and a frame (the harness prints between frames) and waits for the dump, which also tells
that every line before it has run. `Player` is what a player does from the main menu
(rewards, shops, a level won by the bot), shared by both.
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


class Player:
    """What a player does from the main menu, line by line: the rewards, the shops, a
    level played by the bot. Each action starts and ends on the menu's main panel."""

    def __init__(self, game):
        self.g = game
        self.days = 0  # the clock moved on by a day for each sign-in

    def menu(self):
        self.g.do("wait scene MenuScene 120", "wait active MainPanel 60", "wait 1.4")

    def close_tips(self):
        if self.g.active("TipsPanel/getBtn"):
            self.g.do("click TipsPanel/getBtn", "wait 0.6")

    def coins(self):
        self.g.do("click MainPanel/coinsBtn", "wait 1.2", "click GetCoinsPanel/freeBtn", "wait 3")

    def brawns(self):
        self.g.do("click MainPanel/brawnBtn", "wait 1.2")
        if self.g.active("BrawnPanel/freeBtn"):
            self.g.do("click BrawnPanel/freeBtn", "wait 3")
        if self.g.active("BrawnPanel/closeBtn"):
            self.g.do("click BrawnPanel/closeBtn", "wait 1")

    def sign_in(self):
        """Signs in on the next day (the clock moves a day first)."""
        self.days += 1
        self.g.do("clock +86400", "click MainPanel/signBtn", "wait 1.2")
        for i in range(7):
            if self.g.active("SignPanel/checkInButtons%d/today" % i):
                self.g.do("click SignPanel/checkInButtons%d" % i, "wait 0.6")
                break
        self.close_tips()
        self.g.do("click SignPanel/closeBtn", "wait 1")

    def wheel(self):
        self.g.do("click MainPanel/turnBtn", "wait 1.2", "click TurnPanel/coinDrawBtn", "wait 1.2")
        if not self.short_of_coins():
            self.g.do("wait 4")
            self.close_tips()
        if self.g.active("TurnPanel/closeBtn"):
            self.g.do("click TurnPanel/closeBtn", "wait 1")

    def pack(self):
        self.g.do("click MainPanel/packBtn", "wait 1.2")
        if self.g.active("PackPanel/getPackBtn"):
            self.g.do("click PackPanel/getPackBtn", "wait 3")
        self.close_tips()
        if self.g.active("PackPanel/closeBtn"):
            self.g.do("click PackPanel/closeBtn", "wait 1")

    def lucky_bags(self):
        start = len(self.g.lines)
        self.g.do("reply callAcceptOperate Lucky bag rain", "wait 1")
        if not self.g.active("FDYPanel"):
            return
        self.g.do("wait 0.6", "click FDYPanel/openBtn", "wait 1.2")
        # The bags fall (and come again) until enough were caught; then the video plays
        # and the prize is shown.
        for _ in range(120):
            if any("获得道具" in l for l in self.g.lines[start:]) or not self.g.active("FDYPanel"):
                break
            self.g.do("click FDBtn" if self.g.active("FDBtn") else "frames 1", "frames 6")
        self.g.do("wait 1")
        self.close_tips()
        self.g.do("wait 1")

    def focus(self):
        self.g.do("focus lost", "wait 2", "focus gained", "wait 1")

    # ---- the shops, from the menu's shop hub ----
    def hub(self, entrance, panel):
        self.g.do("click MainPanel/shopBtn", "wait active ShopHubPanel 5", "wait 1.2",
                  "click ShopHubPanel/" + entrance, "wait active %s 5" % panel, "wait 1.2")

    def leave(self, *closers):
        for closer in closers + ("ShopHubPanel/closeBtn",):
            if self.g.active(closer):
                self.g.do("click " + closer, "wait 1.2")

    def short_of_coins(self):
        """The coin dialog a purchase opens when the coins do not reach: its video pays."""
        if self.g.active("GetCoinsPanel/freeBtn"):
            self.g.do("click GetCoinsPanel/freeBtn", "wait 3")
            return True
        return False

    def garage(self):
        self.hub("garageBtn", "GaragePanel")
        for _ in range(6):
            self.g.do("click GaragePanel/nextBtn", "wait 0.3")
            if self.g.active("GaragePanel/buyBtn"):
                self.g.do("click GaragePanel/buyBtn", "wait 0.6")
                if not self.short_of_coins() and self.g.active("GaragePanel/useBtn"):
                    self.g.do("click GaragePanel/useBtn", "wait 0.3")
                break
        self.leave("GaragePanel/backBtn")

    def skins(self):
        self.hub("shopPanelBtn", "ShopPanel")
        for i in range(1, 8):
            if self.g.active("ShopPanel/skinItems%d/buyBtn" % i):
                self.g.do("click ShopPanel/skinItems%d/buyBtn" % i, "wait 0.6")
                if not self.short_of_coins() and self.g.active("ShopPanel/skinItems%d/UseBtn" % i):
                    self.g.do("click ShopPanel/skinItems%d/UseBtn" % i, "wait 0.3")
                break
        self.leave("ShopPanel/CloseBtn")

    def lucky_draw(self):
        self.hub("luckyDrawBtn", "DrawPanel")
        if self.g.active("DrawPanel/getCountBtn"):
            self.g.do("click DrawPanel/getCountBtn", "wait 3")
        self.g.do("click DrawPanel/drawBtn", "wait 3.5")
        self.close_tips()
        self.leave("DrawPanel/closeBtn")

    def nine_grid(self):
        self.hub("nineGridBtn", "GirdPanel")
        for button in ("GirdPanel/freeBtn", "GirdPanel/openBtn"):
            if self.g.active(button):
                self.g.do("click " + button, "wait 3")
                break
        self.close_tips()
        self.leave("GirdPanel/closeBtn")

    def level(self, tile):
        """Plays level tile (0-based on the selection) with the bot; True when won."""
        self.g.do("click MainPanel/playBtn", "wait 1")
        if not self.g.active("LevelPanel"):
            raise ScriptFailed("the level selection did not open:\n" + self.g.tail())
        for _ in range(tile // 3):  # the selection opens on its first page
            self.g.do("click LevelPanel/PageNext", "wait 0.5")
        self.g.do("click LevelPanel/levelButtons%d" % tile, "wait 2")
        if self.g.query()["scene"] == "MenuScene" and self.g.active("BrawnPanel/freeBtn"):
            # Out of brawns: the video refills them.
            self.g.do("click BrawnPanel/freeBtn", "wait 2.5", "click LevelPanel/levelButtons%d" % tile)
        self.g.do("wait scene GameScene 60", "wait active MsgPanel 30", "autoplay on")
        for _ in range(200):  # up to 1000 s of the level's time
            self.g.do("wait 5")
            if self.g.active("WinPanel"):
                self.g.do("wait 1.5", "click WinPanel/homeBtn")
                return True
            if self.g.active("LostPanel"):
                self.g.do("wait 1.5", "click LostPanel/homeBtn")
                return False
        raise ScriptFailed("level %d neither won nor lost in 1000 s" % (tile + 1))
