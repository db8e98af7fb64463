#!/usr/bin/env python3
"""A small client of the game's control protocol (standard library only).

    with Game() as g:                      # starts `dressmaker --headless --control`
        g.step(seconds=1)
        print(g.state()["scene"])

or connect to a running game started with --control-port N:  Game(port=N).
Every method sends one JSON command and returns the decoded answer; an answer with "ok": false raises
ControlError with the game's own message.
"""
import json
import os
import socket
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BINARY = os.path.join(HERE, "..", "build", "debug", "dressmaker")


class ControlError(RuntimeError):
    pass


class Game:
    def __init__(self, binary=None, args=(), port=None):
        self.proc = None
        self.sock = None
        if port is not None:
            self.sock = socket.create_connection(("127.0.0.1", port))
            self.reader = self.sock.makefile("r", encoding="utf-8")
            self.writer = self.sock.makefile("w", encoding="utf-8")
        else:
            exe = binary or os.environ.get("DRESSMAKER", DEFAULT_BINARY)
            self.proc = subprocess.Popen([exe, "--headless", "--control", *args], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            self.reader = self.proc.stdout
            self.writer = self.proc.stdin

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def send(self, **command):
        self.writer.write(json.dumps(command) + "\n")
        self.writer.flush()
        line = self.reader.readline()
        if not line:
            raise ControlError("the game closed the connection")
        answer = json.loads(line)
        if not answer.get("ok"):
            raise ControlError(answer.get("error", "unknown error"))
        return answer

    # Plain verbs over the protocol.
    def step(self, frames=None, seconds=None, dt=None):
        cmd = {"cmd": "step"}
        if frames is not None:
            cmd["frames"] = frames
        if seconds is not None:
            cmd["seconds"] = seconds
        if dt is not None:
            cmd["dt"] = dt
        return self.send(**cmd)

    def press(self, x, y):
        return self.send(cmd="press", x=x, y=y)

    def move(self, x, y):
        return self.send(cmd="move", x=x, y=y)

    def release(self):
        return self.send(cmd="release")

    def drag(self, start, end, steps=10):
        self.press(*start)
        for i in range(1, steps + 1):
            t = i / steps
            self.move(start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t)
        return self.release()

    def back(self, held):
        return self.send(cmd="back", held=held)

    def tap(self, name):
        return self.send(cmd="tap", name=name)

    def find(self, name=None, tag=None):
        return self.send(cmd="find", **({"name": name} if name is not None else {"tag": tag}))["object"]

    def snapshot(self):
        return self.send(cmd="snapshot")

    def state(self):
        return self.send(cmd="state")

    def ads(self):
        return self.send(cmd="ads")["calls"]

    def load(self, scene):
        return self.send(cmd="load", scene=scene)

    def wait_for(self, predicate, seconds=30, step=0.1):
        t = 0.0
        while t < seconds:
            if predicate():
                return True
            self.step(seconds=step)
            t += step
        return predicate()

    def close(self):
        if self.proc:
            try:
                self.send(cmd="quit")
            except (ControlError, BrokenPipeError, OSError):
                pass
            try:
                self.proc.stdin.close()
            except OSError:
                pass
            self.proc.wait(timeout=10)
            self.proc = None
        if self.sock:
            self.sock.close()
            self.sock = None


if __name__ == "__main__":
    # One command per argument, each a JSON object: dressmaker_control.py '{"cmd":"state"}'
    with Game() as game:
        for arg in sys.argv[1:]:
            print(json.dumps(game.send(**json.loads(arg))))
