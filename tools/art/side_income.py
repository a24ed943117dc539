"""Side income sprites: the piggy bank's pop, the viewer donations and the patron bubble.
Run: python3 tools/art/side_income.py"""
from common import *
from ui import disc, piggy

OUT = []
W = "#ffffff"


def out(name, w, h, body, note):
    OUT.append(write("side_income/" + name, svg(w, h, "".join(body), note)))


def pig_pop():
    """The pig that pops next to the gold pill when gold drops into the bank: a coin on its way in."""
    out("pig_pop", 96, 96, [shadow(48, 86, 30, 5), piggy(46, 60, 34), coin(50, 20, 13)], "Piggy bank: a drop of gold")


if __name__ == "__main__":
    pig_pop()
    print(len(OUT), "side income sprites")
