#!/usr/bin/env python3
"""Plays the order counter and the shop through the control protocol, then checks the game state.

    python3 tools/examples/play_counter_and_shop.py [path/to/dressmaker]

Starts the game headless in the order counter, waits for the shopping list, goes to the shop, finds the
nine ordered supplies from the game state, scrolls the aisle to each, drags it into the cart, and taps the
next button. Exits non-zero with a message when anything is not as a player would see it.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from dressmaker_control import Game  # noqa: E402


def centre(obj):
    if obj.get("collider"):
        x0, y0, x1, y1 = obj["collider"]["bounds"]
        return (x0 + x1) / 2, (y0 + y1) / 2
    return obj["position"][0], obj["position"][1]


def fail(msg):
    print("FAILED: " + msg)
    sys.exit(1)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else None
    with Game(binary=binary, args=["--scene", "1CounterScene", "--seed", "11"]) as g:
        # The counter reveals the list, then the next button drops in at y = 1.
        if not g.wait_for(lambda: abs(g.find("nextButton")["position"][1] - 1.0) < 0.01, seconds=15):
            fail("the counter's next button never arrived")
        order = g.state()["game"]
        g.tap("nextButton")
        if not g.wait_for(lambda: g.state()["scene"] == "2shopping", seconds=10):
            fail("the loading screen did not lead to the shop")
        g.step(frames=2)
        wanted = ["thread (%d)" % order["thread_color"], "button (%d)" % order["button"],
                  "needlebottle (%d)" % order["needle"], "chalk (%d)" % order["chalk"],
                  "towel (%d)" % order["Dress_Color"], "inchitap (%d)" % order["inchitap"],
                  "sissor (%d)" % order["sissor"], "iron (%d)" % order["iron"],
                  "shower (%d)" % order["shower"]]
        catcher = centre(g.find("objectCollider"))
        for name in wanted:
            # Hold an arrow until the item is well inside the view.
            for _ in range(100):
                x = centre(g.find(name))[0]
                if -4.5 < x < 4.5:
                    break
                arrow = g.find("next" if x > 0 else "back")
                g.press(*centre(arrow))
                g.step(seconds=0.15)
                g.release()
            else:
                fail("could not scroll to " + name)
            g.drag(centre(g.find(name)), catcher, steps=20)
            g.step(frames=2)
            if g.find(name)["parent"] != "cart":
                fail(name + " did not land in the cart")
            print("bought", name)
        if g.find("Grid_not_Destroy") is not None:
            fail("the shopping list is still there after nine purchases")
        if not g.wait_for(lambda: abs(g.find("nextButton")["position"][1] + 1.0) < 0.01, seconds=5):
            fail("the shop's next button never arrived")
        g.tap("nextButton")
        if not g.wait_for(lambda: g.state()["stage"] == 3, seconds=2):
            fail("the next button did not store stage 3")
        print("OK: counter and shop played through the protocol")


if __name__ == "__main__":
    main()
