#!/usr/bin/env python3
# Makes the uu vectors of the codec tests with Python's binascii, one line of
# at most 45 bytes at a time (blanks, not '`', for zero values). Run by hand;
# the tests read the files it writes and never need Python.
import binascii
import random

rng = random.Random(20011004)
cases = {
    "one": b"\x61",
    "two": b"\x61\x62",
    "three": b"abc",
    "zeros": bytes(7),
    "line45": bytes(rng.randrange(256) for _ in range(45)),
    "line46": bytes(rng.randrange(256) for _ in range(46)),
    "random200": bytes(rng.randrange(256) for _ in range(200)),
    "text": b"WINDOW main\n  pos = 100,200\n  TEXT \"Play for fun\"\nEND\n" * 3,
    "all_bytes": bytes(range(256)),
}
for name, data in cases.items():
    with open(name + ".bin", "wb") as f:
        f.write(data)
    with open(name + ".uu", "wb") as f:
        for i in range(0, len(data), 45):
            f.write(binascii.b2a_uu(data[i:i + 45], backtick=False))
